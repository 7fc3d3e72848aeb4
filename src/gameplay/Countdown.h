#pragma once
#include <string>

#include "platform/core/Component.h"

namespace platform {
class RequiredReferences;
class Text;
}
class GameOverScript;
class SoundManagerScript;

/// The level's countdown: counts down in scaled time while the level is played, shows
/// minutes:seconds five times a second, warns with colour and a beep every second in the last
/// ten seconds, and hands over to the level end when the time has run out.
class Countdown : public platform::Component {
 public:
  GameOverScript* gameOverScript = nullptr;
  SoundManagerScript* soundManager_Script = nullptr;
  float timeLeft = 300.0f;  ///< seconds
  /// The time has run out; halted until the next startTimer.
  bool stop = false;
  /// The time display. The first child of its parent carries the warning animation.
  platform::Text* text = nullptr;
  /// Master switch: while false the countdown never moves.
  bool stratCountDown = false;

  /// Counts again from `from` seconds: one tick at once, then a new display loop.
  void startTimer(float from);

  /// "{minutes}:{seconds}" with both rounded to the nearest whole number, halves away from
  /// zero, and the seconds in at least two digits: 4:59, 0:10.
  static std::string formatTime(float minutes, float seconds);

  /// Every reference above that the scene must set.
  void listRequiredReferences(platform::RequiredReferences& out) const override;

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void tick();
  void setWarningLook(bool on);
  platform::Sequence displayLoop();
  platform::Sequence TimerWarningSound();

  float minutes = 0.0f;
  float seconds = 0.0f;
  bool timerWarning = false;
};
