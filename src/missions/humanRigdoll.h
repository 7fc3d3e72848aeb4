#pragma once
#include "platform/core/Component.h"

namespace platform {
class Animator;
}

/// A figure that walks its path with its animation and, 3 s of scaled time after it first
/// runs, stops and collapses as a ragdoll: its rigid bodies stop being kinematic.
class humanRigdoll : public platform::Component {
 public:
  /// The animator of this object, taken when the component first runs.
  platform::Animator* myAnimator = nullptr;

  /// Sets the kinematic flag of every rigid body on this object and its active descendants.
  void setKinematic(bool newValue);
  platform::Sequence DelaySetKinematic();

 protected:
  void onStart() override;
};
