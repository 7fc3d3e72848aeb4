#pragma once
#include <functional>

#include "platform/core/Component.h"

namespace platform {
class RequiredReferences;
class Text;
}

/// Counts "3", "2", "1" on screen while the game stays paused, in real time (the time scale is
/// 0), then calls its handler once: a player coming back from a pause gets a moment before play
/// goes on. Its text's object is shown only while it counts.
class ResumeCountdown : public platform::Component {
 public:
  static constexpr float kSeconds = 3.0f;  ///< of unscaled time

  platform::Text* count_Text = nullptr;

  /// Starts counting anew (a count already running is replaced, its handler never called).
  void begin(std::function<void()> then);
  /// Stops a running count without calling its handler.
  void cancel();
  bool counting() const { return counting_; }

  /// Every reference above that the scene must set.
  void listRequiredReferences(platform::RequiredReferences& out) const override;

 protected:
  void onFrame() override;

 private:
  void show(bool shown);

  std::function<void()> then_;
  float left_ = 0.0f;
  bool counting_ = false;
};
