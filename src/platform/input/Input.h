#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace platform {

/// Keys the game and the apps know by name.
enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Up, Down, Left, Right, Space, Enter, Escape, Tab, Backspace, LeftShift, RightShift,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

/// Keys held and pressed this frame, and the virtual axes "Horizontal", "Vertical" and
/// "Mouse X". The apps (or a scripted driver) feed it between frames; the engine ends the
/// "pressed this frame" window at the start of the next frame.
class Input {
 public:
  static constexpr int kControlKeyboard = 1;
  static constexpr int kControlTouch = 2;

  bool keyHeld(Key key) const { return held_.count(key) > 0; }
  /// True only in the frame after the key went down.
  bool keyPressed(Key key) const { return pressed_.count(key) > 0; }
  bool keyReleased(Key key) const { return released_.count(key) > 0; }

  /// -1..1; keyboard keys, then the strongest virtual source (gamepad, touch stick, drag).
  float axis(std::string_view name) const;

  int controlMode() const { return controlMode_; }
  void setControlMode(int mode) { controlMode_ = mode; }

  // Fed by the apps and by scripted drivers.
  void setKey(Key key, bool down);
  /// Sets one virtual source of an axis, e.g. ("Horizontal", "touch", 0.5).
  void setAxisSource(const std::string& axis, const std::string& source, float value);
  void clearAxisSources();

  /// Called by the engine at the start of each frame.
  void beginFrame();

 private:
  float keyboardAxis(std::string_view name) const;

  std::set<Key> held_;
  std::set<Key> pressed_, released_;            // visible during the current frame
  std::set<Key> pressedNext_, releasedNext_;    // gathered since the last frame began
  std::map<std::string, std::map<std::string, float>, std::less<>> sources_;
  int controlMode_ = kControlKeyboard;
};

}  // namespace platform
