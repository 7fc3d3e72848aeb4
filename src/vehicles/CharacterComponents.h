#pragma once

class GamePlayScript;

namespace platform {
class Collider;
class NavigationObstacle;
class RigidBody;
class ThirdPersonLocomotion;
}  // namespace platform

/// The hero's own parts that boarding switches off and on; filled in by the scene.
struct CharacterComponents {
  platform::RigidBody* myPhysicsBody = nullptr;        ///< kinematic while in or boarding a vehicle
  platform::Collider* myCollider = nullptr;            ///< disabled while in or boarding a vehicle
  platform::NavigationObstacle* myObstacle = nullptr;  ///< lets pedestrians steer around him
  GamePlayScript* gamePlayScript = nullptr;            ///< not read by boarding
  platform::ThirdPersonLocomotion* myLocomotion = nullptr;  ///< may be left unset
};
