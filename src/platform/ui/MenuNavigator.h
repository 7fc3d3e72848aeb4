#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiSystem.h"

namespace platform {

class Button;
class GameObject;

/// Menus without a pointer: the arrow keys (or the gamepad's left stick) move a focus frame
/// between the buttons that a press could reach now (shown, clickable and not covered by a
/// dialog), to the nearest one in that direction, and Enter (the gamepad's South button)
/// clicks the focused one. A pointer press hides the frame until the keys are used again.
/// Put one in a menu scene; it looks only at the input of frames where a key or the stick moved,
/// so a steady frame costs nothing.
class MenuNavigator : public Component {
 public:
  /// The frame drawn around the focused button: a UI element on the topmost canvas whose
  /// images let clicks through; hidden while nothing is focused. Optional.
  GameObject* focusFrame = nullptr;
  /// Reference units the frame stands out of the button on each side.
  float frameMargin = 6.0f;
  /// Stick deflection that counts as a push (0..1).
  float stickThreshold = 0.5f;

  Button* focused() const { return focused_; }
  /// Moves the focus one step in `direction` (x right, y up); focuses the first button (top
  /// left) when none is focused.
  void move(glm::vec2 direction);
  /// Clicks the focused button; false when there is none or it refused.
  bool clickFocused();

 protected:
  void onFrame() override;
  void onLateFrame() override;

 private:
  UiSystem* ui() const;
  bool reachable(const Button& button) const;
  void focus(Button* button);
  glm::vec2 direction();

  /// move()'s copy of the layout: reachable() lays out again into the system's own buffer.
  std::vector<UiElement> candidates_;
  Button* focused_ = nullptr;
  bool stickHeld_ = false;
  bool usingKeys_ = false;
};

}  // namespace platform
