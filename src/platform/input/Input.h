#pragma once
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

/// Keys the game and the apps know by name.
enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Up, Down, Left, Right, Space, Enter, Escape, Tab, Backspace, LeftShift, RightShift,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

inline constexpr size_t kKeyCount = size_t(Key::F12) + 1;

enum class GamepadAxis { LeftX, LeftY, RightX, RightY };
enum class GamepadButton { South, East, West, North, Start, Back, LeftShoulder, RightShoulder };
inline constexpr size_t kGamepadButtonCount = size_t(GamepadButton::RightShoulder) + 1;

/// A set of keys in one bit a key, so that a press or a release touches no heap; walked in the
/// keys' order, as a sorted set would be.
class KeySet {
 public:
  KeySet() = default;
  KeySet(std::initializer_list<Key> keys) {
    for (Key k : keys) insert(k);
  }
  bool contains(Key key) const { return bits_.test(size_t(key)); }
  size_t count(Key key) const { return contains(key) ? 1 : 0; }
  void insert(Key key) { bits_.set(size_t(key)); }
  void erase(Key key) { bits_.reset(size_t(key)); }
  void clear() { bits_.reset(); }
  bool empty() const { return bits_.none(); }
  size_t size() const { return bits_.count(); }
  KeySet& operator|=(const KeySet& other) {
    bits_ |= other.bits_;
    return *this;
  }
  bool operator==(const KeySet& other) const { return bits_ == other.bits_; }

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Key;
    using difference_type = std::ptrdiff_t;
    using pointer = const Key*;
    using reference = Key;
    iterator() = default;
    iterator(const KeySet* set, size_t at) : set_(set), at_(at) { skip(); }
    Key operator*() const { return Key(at_); }
    iterator& operator++() {
      ++at_;
      skip();
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++*this;
      return was;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }

   private:
    void skip() {
      while (at_ < kKeyCount && !set_->bits_.test(at_)) ++at_;
    }
    const KeySet* set_ = nullptr;
    size_t at_ = kKeyCount;
  };
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, kKeyCount}; }

 private:
  std::bitset<kKeyCount> bits_;
};

/// A mouse button or a finger going down, moving or lifting; screen pixels from the bottom-left.
struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind;
  int id;  ///< 0 the mouse, touches their own ids
  glm::vec2 position;
};

/// The on-screen stick of touch mode: a touch that starts in its zone steers "Horizontal" and
/// "Vertical" by how far it moved from where it went down, one radius giving full deflection.
struct TouchStick {
  bool enabled = false;
  bool hidden = false;  ///< set by menus: neither drawn nor steering, whatever the mode
  glm::vec2 zoneMin{0.0f}, zoneMax{0.0f};  ///< screen pixels from the bottom-left
  float radius = 80.0f;                    ///< pixels
  // State, for drawing.
  bool active = false;
  int pointer = -1;
  glm::vec2 origin{0.0f}, position{0.0f};
  glm::vec2 value{0.0f};  ///< -1..1 per axis, inside the unit circle
};

/// How the player wants the touch controls: on which side the thumb steers, how large and how
/// opaque (1, 1 and the right hand's stick on the left: as laid out).
struct TouchLayout {
  bool leftHanded = false;  ///< the stick moves to the right of the screen
  float scale = 1.0f;       ///< 0.75..1.5
  float opacity = 1.0f;     ///< 0.3..1
};

/// Keys held and pressed this frame, pointers, and the virtual axes "Horizontal", "Vertical"
/// and "Mouse X". The apps (or a scripted driver) feed it between frames; what was fed becomes
/// this frame's when the engine begins the frame.
class Input {
 public:
  static constexpr int kControlKeyboard = 1;
  static constexpr int kControlTouch = 2;

  bool keyHeld(Key key) const { return held_.count(key) > 0; }
  /// True only in the frame after the key went down.
  bool keyPressed(Key key) const { return pressed_.count(key) > 0; }
  bool keyReleased(Key key) const { return released_.count(key) > 0; }
  bool anyKeyPressed() const { return !pressed_.empty(); }
  /// The first keyboard key and gamepad button that went down in this frame, as fed (before the
  /// player's remap): for a settings page waiting for the key to put an action on.
  std::optional<Key> rawKeyPressed() const { return rawKey_; }
  std::optional<GamepadButton> rawButtonPressed() const { return rawButton_; }
  /// This frame's keys as sets, for recording a run.
  const KeySet& heldKeys() const { return held_; }
  const KeySet& pressedKeys() const { return pressed_; }
  const KeySet& releasedKeys() const { return released_; }
  /// Every virtual source of every axis, by axis and source name.
  const std::map<std::string, std::map<std::string, float>, std::less<>>& axisSources() const { return sources_; }

  /// "Horizontal" and "Vertical": -1..1, the keys (WASD, arrows), then the strongest virtual
  /// source (gamepad, touch stick). "Mouse X": this frame's horizontal drag of a press that no
  /// control took, times the drag sensitivity (not clamped), or the strongest virtual source.
  float axis(std::string_view name) const;

  int controlMode() const { return controlMode_; }
  void setControlMode(int mode) { controlMode_ = mode; }

  // Fed by the apps and by scripted drivers.
  /// A key went down or up on the keyboard (repeats while held change nothing). It counts as the
  /// key the player's remap puts it on, and a latched key toggles on each press.
  void setKey(Key key, bool down);

  /// The player's own keys: a key fed in stands for the key it maps to, or for nothing (nullopt);
  /// keys not in the map stand for themselves. Keys held when it changes are let go.
  void setKeyRemap(std::map<Key, std::optional<Key>> remap);
  /// A latched key is held from one press to the next (or to releaseLatch): for players who
  /// would rather tap than hold.
  void setLatched(Key key, bool latched);
  void releaseLatch(Key key);
  /// Sets one virtual source of an axis, e.g. ("Horizontal", "touch", 0.5); clamped to -1..1.
  void setAxisSource(const std::string& axis, const std::string& source, float value);
  void clearAxisSources();

  void pointerDown(int id, glm::vec2 position);
  void pointerMove(int id, glm::vec2 position);
  void pointerUp(int id, glm::vec2 position);
  /// This frame's pointer events, in the order they came.
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
  bool pointerHeld(int id) const;
  /// A control took this press: its drag turns nothing. Lasts until the pointer lifts.
  void claimPointer(int id);
  bool pointerClaimed(int id) const;
  /// "Mouse X" per pixel of drag.
  void setDragSensitivity(float perPixel) { dragSensitivity_ = perPixel; }

  /// Left stick to "Horizontal"/"Vertical", right stick x to "Mouse X"; y is up-positive.
  void setGamepadAxis(GamepadAxis axis, float value);
  void setGamepadButton(GamepadButton button, bool down);
  /// Defaults: North to F (get in and out), South to Enter, Start and Back to Escape.
  void mapGamepadButton(GamepadButton button, Key key) { buttonKeys_[size_t(button)] = key; }
  /// Every button's key at once (buttons left out do nothing); held buttons are let go.
  void setGamepadButtons(std::map<GamepadButton, Key> buttonKeys);
  static std::map<GamepadButton, Key> defaultGamepadButtons();

  /// Zone and radius of the on-screen stick; it works only in touch mode.
  void setTouchStick(glm::vec2 zoneMin, glm::vec2 zoneMax, float radius);
  /// Places the stick for a screen of this many pixels by the touch layout: the lower part of
  /// the screen on the stick's side, under the thumb.
  void layoutTouchControls(int screenWidth, int screenHeight);
  void setTouchLayout(const TouchLayout& layout) { touchLayout_ = layout; }
  const TouchLayout& touchLayout() const { return touchLayout_; }
  const TouchStick& touchStick() const { return stick_; }
  /// Menus and dialogs hide the stick so that their buttons get every touch; hiding lets go of a
  /// held stick. Counted: it shows again once every hide has been matched by a show.
  void setTouchStickHidden(bool hidden);
  /// Enabled, not hidden, and in touch mode.
  bool touchStickShown() const { return stick_.enabled && !stick_.hidden && controlMode_ == kControlTouch; }

  Input();
  Input(const Input&) = delete;  // it keeps places in its own maps
  Input& operator=(const Input&) = delete;

  /// Called by the engine at the start of each frame.
  void beginFrame();
  /// Makes what was fed since beginFrame count for this frame too; for drivers that feed input
  /// from an engine system's beginFrame.
  void publishPending();

 private:
  static constexpr int kKeyboard = 1, kGamepad = 2, kLatch = 4;
  /// Pointers down, claimed or dragged at once: room kept for this many, so that fingers coming
  /// and going allocate nothing (more still work, growing the lists once).
  static constexpr size_t kPointersKept = 16;
  struct PointerDown {
    int id;
    glm::vec2 position;
  };
  struct PointerDrag {
    int id;
    float pixels;
  };
  void letGo(int holder);
  void setHolder(Key key, int holder, bool down);
  void publishPointer(const PointerEvent& e);
  void updateStick(const PointerEvent& e);
  /// The axes the game asks for every frame, by name: 0 "Horizontal", 1 "Vertical", 2 "Mouse X";
  /// -1 for any other name.
  static int namedAxis(std::string_view name) {
    // By length first: no two of the names have the same.
    switch (name.size()) {
      case 10: return name == "Horizontal" ? 0 : -1;
      case 8: return name == "Vertical" ? 1 : -1;
      case 7: return name == "Mouse X" ? 2 : -1;
      default: return -1;
    }
  }
  PointerDown* findDown(int id);

  std::array<uint8_t, kKeyCount> holders_{};   // bit mask of who holds each key
  KeySet held_;
  KeySet pressed_, released_;                  // visible during the current frame
  KeySet pressedNext_, releasedNext_;          // gathered since the last frame began
  std::map<std::string, std::map<std::string, float>, std::less<>> sources_;
  /// The sources of each named axis, once it has any: found once in sources_, whose entries
  /// stay where they are until cleared, instead of on every ask.
  std::array<const std::map<std::string, float>*, 3> namedSources_{};
  int controlMode_ = kControlKeyboard;

  std::vector<PointerEvent> pointerEvents_, pointerEventsNext_;
  std::vector<PointerDown> pointersDown_;      // as published
  std::vector<int> claimed_;
  std::vector<PointerDrag> dragX_;             // this frame's horizontal drag per pointer
  float dragSensitivity_ = 0.1f;
  std::array<std::optional<Key>, kGamepadButtonCount> buttonKeys_{};
  std::map<Key, std::optional<Key>> remap_;
  KeySet latched_;
  KeySet physicalDown_;  // keyboard keys down as fed, before the remap
  std::bitset<kGamepadButtonCount> buttonsDown_;
  std::optional<Key> rawKey_, rawKeyNext_;
  std::optional<GamepadButton> rawButton_, rawButtonNext_;
  TouchStick stick_;
  int stickHides_ = 0;  // menus and dialogs shown that hide the stick
  TouchLayout touchLayout_;
};

}  // namespace platform
