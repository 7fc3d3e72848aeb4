#pragma once
#include "platform/core/Component.h"
#include "platform/kits/PathMover.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform
class CarDoorAnimation;

/// The finish zone of an escort. The player arriving on foot starts the drop-off: 3 s later
/// the president stands beside his car, 1.5 s after that he walks away and the level is
/// completed 2 s later. The player leaving during the first 3 s cancels it for good.
class FinishPointScript : public platform::Component {
 public:
  /// The president's animator; its object carries PresidentControllerScript.
  platform::Animator* PresidentAnimator = nullptr;
  /// A drop-off was triggered and no "Player" has left the zone since.
  bool isstarted = false;
  /// Set once the president stands beside the car; nothing reads it.
  bool ispresidentmoving = false;
  /// Where the president stands when he gets out.
  platform::GameObject* pposition = nullptr;
  /// The president's walk away from the car.
  platform::WaypointPath path;
  /// The door of the president's car.
  CarDoorAnimation* cardooranimation = nullptr;

  void onTriggerEnter(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

  platform::Sequence StartPresident();

  void listRequiredReferences(platform::RequiredReferences& out) const override;
};
