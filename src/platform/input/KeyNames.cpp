/*
 * Translates keys and gamepad buttons to text and back. Letters and digits are computed from their
 * place in the enum, while the rest come from two tables searched in both directions, so one entry
 * serves writing and reading alike.
 */
#include "platform/input/KeyNames.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// The size must match the entries: with too few, the remaining names would be null pointers, which
// keyFromName would then compare with.
constexpr std::array<std::pair<Key, const char*>, 23> kNamedKeys = {{
    {Key::Up, "Up"}, {Key::Down, "Down"}, {Key::Left, "Left"}, {Key::Right, "Right"},
    {Key::Space, "Space"}, {Key::Enter, "Enter"}, {Key::Escape, "Escape"}, {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"}, {Key::LeftShift, "LeftShift"}, {Key::RightShift, "RightShift"},
    {Key::F1, "F1"}, {Key::F2, "F2"}, {Key::F3, "F3"}, {Key::F4, "F4"}, {Key::F5, "F5"}, {Key::F6, "F6"},
    {Key::F7, "F7"}, {Key::F8, "F8"}, {Key::F9, "F9"}, {Key::F10, "F10"}, {Key::F11, "F11"}, {Key::F12, "F12"},
}};

constexpr std::array<std::pair<GamepadButton, const char*>, 8> kButtons = {{
    {GamepadButton::South, "South"}, {GamepadButton::East, "East"}, {GamepadButton::West, "West"},
    {GamepadButton::North, "North"}, {GamepadButton::Start, "Start"}, {GamepadButton::Back, "Back"},
    {GamepadButton::LeftShoulder, "LeftShoulder"}, {GamepadButton::RightShoulder, "RightShoulder"},
}};

}  // namespace

// Relies on A to Z and Num0 to Num9 each being consecutive in Key, as keyFromName does: "C" is
// Key::A + 2.
std::string keyName(Key key) {
  const int k = int(key);
  if (k >= int(Key::A) && k <= int(Key::Z)) return std::string(1, char('A' + (k - int(Key::A))));
  if (k >= int(Key::Num0) && k <= int(Key::Num9)) return std::string(1, char('0' + (k - int(Key::Num0))));
  for (const auto& [named, name] : kNamedKeys)
    if (named == key) return name;
  // A key without a name gives "?", which keyFromName does not read back.
  return "?";
}

std::optional<Key> keyFromName(std::string_view name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return Key(int(Key::A) + (name[0] - 'A'));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return Key(int(Key::Num0) + (name[0] - '0'));
  for (const auto& [key, keyText] : kNamedKeys)
    if (name == keyText) return key;
  return std::nullopt;
}

std::string buttonName(GamepadButton button) {
  for (const auto& [b, name] : kButtons)
    if (b == button) return name;
  return "?";
}

// An unknown name, including the "?" from buttonName, gives nullopt.
std::optional<GamepadButton> buttonFromName(std::string_view name) {
  for (const auto& [button, text] : kButtons)
    if (name == text) return button;
  return std::nullopt;
}

}  // namespace platform
