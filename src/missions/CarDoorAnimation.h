#pragma once
#include "platform/core/Component.h"

namespace platform {
class ClipAnimation;
}

/// The president's car door: opens, and closes again 2 s of scaled time later.
class CarDoorAnimation : public platform::Component {
 public:
  /// Holds the clip "CarDoorAnimation" (the door opening when played forwards).
  platform::ClipAnimation* doorOpeningAnimation = nullptr;

  /// Opens the door from closed now; each call schedules its own closing.
  void PlayAnimation();
  /// Waits 2 s, then plays the door clip backwards from its end.
  platform::Sequence PlayReverse();

  void listRequiredReferences(platform::RequiredReferences& out) const override;
};
