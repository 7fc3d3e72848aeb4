#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"

namespace platform {
class Engine;
class Log;
class Preferences;
}

/// The player's accessibility and control settings. Every default keeps the game exactly as it
/// plays without them. Saved under keys of their own ("opt." and a name), which the game's
/// progress keys never start with. Class-level, like GameConstants: every scene reads them.
class PlayerSettings {
 public:
  enum class TouchHand { Right, Left };
  enum class Boarding { Hold, Toggle };

  struct Values {
    int textSizePercent = 100;       ///< 100, 125 or 150: every UI text and its box
    bool safeMarkers = false;        ///< markers told apart by shape and outline too
    bool reducedMotion = false;      ///< no camera overshoot, slower automatic turns
    Boarding boarding = Boarding::Hold;  ///< get in/out: hold the key, or tap it once
    TouchHand touchHand = TouchHand::Right;  ///< the hand that steers (stick or wheel) on touch
    int touchSizePercent = 100;      ///< 75..150: size of the touch controls
    int touchOpacityPercent = 100;   ///< 30..100
    bool resumeCountdown = false;    ///< 3-2-1 on screen before a paused level goes on
    bool routeGuidance = true;       ///< the way to the target on the minimap and the road
    /// The player's keys and buttons by action id, where they differ from the defaults.
    std::map<std::string, platform::Key> keys;
    std::map<std::string, platform::GamepadButton> buttons;

    bool operator==(const Values&) const = default;
  };

  static Values current;

  static constexpr int kTextSizes[] = {100, 125, 150};
  static constexpr int kMinTouchSize = 75, kMaxTouchSize = 150;
  static constexpr int kMinTouchOpacity = 30, kMaxTouchOpacity = 100;

  /// Reads every setting; a value that is missing keeps its default, one that is damaged or
  /// unknown falls back to it with a log line naming the key. The store is not written.
  static Values Load(const platform::Preferences& prefs, platform::Log& log);
  /// Writes every setting (the engine saves them at the end of the frame).
  static void Save(const Values& values, platform::Preferences& prefs);

  /// Text scale factor of `textSizePercent` (1, 1.25, 1.5).
  static float TextScale(const Values& values) { return float(values.textSizePercent) / 100.0f; }

  /// The actions the player may put on other keys, with the keys and buttons the game reads.
  static platform::KeyBindings DefaultBindings();
  /// The defaults with the player's choices made.
  static platform::KeyBindings Bindings(const Values& values);
  /// Keeps the choices of `bindings` in `values` (only where they differ from the defaults).
  static void KeepBindings(const platform::KeyBindings& bindings, Values& values);

  /// Makes the engine play by the settings: text size, keys, buttons and tap-to-board.
  static void Apply(const Values& values, platform::Engine& engine);

  // The keys, for tests and the settings page.
  static constexpr const char* kTextSizeKey = "opt.textsize";
  static constexpr const char* kSafeMarkersKey = "opt.safemarkers";
  static constexpr const char* kReducedMotionKey = "opt.reducedmotion";
  static constexpr const char* kBoardingKey = "opt.boarding";
  static constexpr const char* kTouchHandKey = "opt.touchhand";
  static constexpr const char* kTouchSizeKey = "opt.touchsize";
  static constexpr const char* kTouchOpacityKey = "opt.touchopacity";
  static constexpr const char* kResumeCountdownKey = "opt.resumecountdown";
  static constexpr const char* kRouteGuidanceKey = "opt.routeguidance";
  /// Followed by an action id: "opt.key.drive", "opt.pad.get-in-out".
  static constexpr const char* kKeyPrefix = "opt.key.";
  static constexpr const char* kButtonPrefix = "opt.pad.";
};
