#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/Input.h"

namespace platform {

/// Names of keys and gamepad buttons as scripts, saved settings and the settings page write
/// them: "A".."Z", "0".."9", "Up", "Down", "Left", "Right", "Space", "Enter", "Escape", "Tab",
/// "Backspace", "LeftShift", "RightShift", "F1".."F12"; buttons "South", "East", "West",
/// "North", "Start", "Back", "LeftShoulder", "RightShoulder". Exact, case-sensitive.
std::string keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);
std::string buttonName(GamepadButton button);
std::optional<GamepadButton> buttonFromName(std::string_view name);

}  // namespace platform
