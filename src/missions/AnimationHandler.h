#pragma once
#include "platform/core/Component.h"

namespace platform {
class ClipAnimation;
}

/// Holds its object's clip animation (the default clip) still for one second when asked, as a
/// revolving door that stops while someone passes.
class AnimationHandler : public platform::Component {
 public:
  /// Taken from the own object when the component first runs.
  platform::ClipAnimation* animationComponent = nullptr;

  /// Speed 0 on the default clip now, back to 1 a second of scaled time later. Each call
  /// schedules its own resume.
  void PauseAnimation();

 protected:
  void onStart() override;

 private:
  platform::Sequence PlayAgain();
};
