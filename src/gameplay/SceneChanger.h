#pragma once
#include <string>

#include "platform/core/Sequence.h"
#include "state/SceneNames.h"

namespace platform {
class Component;
}
class LoadingScript;
class SoundManagerScript;

/// The one way the game leaves a scene from a button (gameplay, level end, level selection,
/// car selection), in this order:
///   1. the "buttonClick" cue on `sound`,
///   2. the loading overlay shown (`StartLoading` on `overlay`),
///   3. a wait of 2 s of scaled game time, run as a timed sequence on `owner`,
///   4. the asynchronous load of `scene` by name (`kGamePlayScene` or `kMainMenuScene`).
///
/// In a button handler, after the handler's own steps (resets, game state, saved preferences):
///
///   SceneChanger::ChangeScene(*this, {.scene = kGamePlayScene,
///                                     .sound = soundManager_Script,
///                                     .overlay = loadingimg});
///
/// An unset `sound` or `overlay` skips its step, as any missing scene reference does. The wait
/// holds while the time scale is 0 (set it to 1 first, or ask for `timeScaleOneBeforeLoad`),
/// and it ends with `owner`: deactivating or destroying its object cancels the load.
class SceneChanger {
 public:
  static constexpr float kDelaySeconds = 2.0f;  ///< scaled game time behind the overlay

  struct Change {
    const char* scene = kMainMenuScene;
    SoundManagerScript* sound = nullptr;
    LoadingScript* overlay = nullptr;
    /// Sets the time scale to 1 once the wait is over, just before the load.
    bool timeScaleOneBeforeLoad = false;
  };

  /// Steps 1 to 4 at once.
  static void ChangeScene(platform::Component& owner, const Change& change);

  /// Steps 3 and 4 alone, for a handler that plays the cue and shows its overlay in an order of
  /// its own (or shows a loading screen that is not a `LoadingScript`); `owner.startSequence` it.
  static platform::Sequence LoadAfterDelay(platform::Component& owner, std::string scene,
                                           bool timeScaleOneBeforeLoad = false);
};
