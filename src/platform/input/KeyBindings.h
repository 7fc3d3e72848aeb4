#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace platform {

/// One thing the player does with a key (and perhaps a gamepad button) that he may move to
/// another key or button. The game goes on reading the default key; the input layer makes the
/// chosen key stand for it.
struct ActionBinding {
  std::string id;                            ///< stable, for saved settings ("get-in-out")
  std::string name;                          ///< shown on the settings page
  Key key;                                   ///< the default key, which the game reads
  std::optional<GamepadButton> button;       ///< the default button, if the action has one
  /// The default key keeps working beside the chosen one (a key with other meanings, such as
  /// Escape, which also leaves menus).
  bool defaultStays = false;
};

/// The player's keys and buttons for a fixed list of actions. Two actions never share a key or
/// a button: binding one that another action has gives that action the old one in exchange.
class KeyBindings {
 public:
  explicit KeyBindings(std::vector<ActionBinding> defaults);

  const std::vector<ActionBinding>& actions() const { return defaults_; }
  /// The action's index, or nullopt for an unknown id.
  std::optional<size_t> find(std::string_view id) const;
  Key key(size_t action) const { return keys_.at(action); }
  std::optional<GamepadButton> button(size_t action) const { return buttons_.at(action); }

  void bindKey(size_t action, Key key);
  /// Only for actions that have a default button.
  void bindButton(size_t action, GamepadButton button);
  void resetToDefaults();
  bool isDefault() const;

  /// Makes the input take the chosen keys and buttons for the defaults. A default key that no
  /// action uses any more does nothing; keys of no action keep their own meaning.
  void applyTo(Input& input) const;

 private:
  std::vector<ActionBinding> defaults_;
  std::vector<Key> keys_;
  std::vector<std::optional<GamepadButton>> buttons_;
};

}  // namespace platform
