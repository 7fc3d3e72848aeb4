/*
 * Holds the chosen key and button of each action in two lists that share their index with
 * `defaults_`. Binding swaps entries within a list, and applyTo turns the lists into the maps that
 * Input works with.
 */
#include "platform/input/KeyBindings.h"

#include <algorithm>

namespace platform {

KeyBindings::KeyBindings(std::vector<ActionBinding> defaults) : defaults_(std::move(defaults)) { resetToDefaults(); }

void KeyBindings::resetToDefaults() {
  keys_.clear();
  buttons_.clear();
  for (const ActionBinding& a : defaults_) {
    keys_.push_back(a.key);
    buttons_.push_back(a.button);
  }
}

std::optional<size_t> KeyBindings::find(std::string_view id) const {
  for (size_t i = 0; i < defaults_.size(); ++i)
    if (defaults_[i].id == id) return i;
  return std::nullopt;
}

bool KeyBindings::isDefault() const {
  for (size_t i = 0; i < defaults_.size(); ++i)
    if (keys_[i] != defaults_[i].key || buttons_[i] != defaults_[i].button) return false;
  return true;
}

// With actions on W and S, binding the first to S moves the second to W. The old key must be
// handed over before `keys_[action]` is overwritten.
void KeyBindings::bindKey(size_t action, Key key) {
  if (action >= keys_.size()) return;
  for (Key& other : keys_)
    if (other == key) other = keys_[action];
  keys_[action] = key;
}

void KeyBindings::bindButton(size_t action, GamepadButton button) {
  if (action >= buttons_.size() || !buttons_[action]) return;
  for (auto& other : buttons_)
    if (other == button) other = buttons_[action];
  buttons_[action] = button;
}

void KeyBindings::applyTo(Input& input) const {
  // Maps a pressed key to the key the game reads, nullopt meaning none. If W's action moves to T,
  // T gives W and W gives nothing, unless another action has taken W.
  std::map<Key, std::optional<Key>> remap;
  for (const ActionBinding& a : defaults_)
    if (!a.defaultStays) remap[a.key] = std::nullopt;  // unless chosen below
  for (size_t i = 0; i < defaults_.size(); ++i) remap[keys_[i]] = defaults_[i].key;
  // Keys that map to themselves need no entry.
  for (auto it = remap.begin(); it != remap.end();)
    it = it->second == it->first ? remap.erase(it) : std::next(it);
  input.setKeyRemap(std::move(remap));

  std::map<GamepadButton, Key> buttons = Input::defaultGamepadButtons();
  // Erase all defaults before adding the choices, or a swapped button would be lost again.
  for (const ActionBinding& a : defaults_)
    if (a.button) buttons.erase(*a.button);
  for (size_t i = 0; i < defaults_.size(); ++i)
    if (buttons_[i]) buttons[*buttons_[i]] = defaults_[i].key;
  input.setGamepadButtons(std::move(buttons));
}

}  // namespace platform
