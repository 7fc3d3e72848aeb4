#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

class Animator;
class GameObject;
class RigidBody;

/// Tuning of walking on foot. Speeds in metres per second, turning in degrees per second.
struct LocomotionSettings {
  float walkSpeed = 2.2f;
  float runSpeed = 5.5f;   ///< with a run key held (Left Shift) or the stick pushed to the rim
  float turnSpeed = 720.0f;
  float acceleration = 20.0f;  ///< m/s² toward the wanted speed, and back to standing
  /// Stick deflection (0..1) at and above which the hero runs; 1.1 never.
  float runDeflection = 0.95f;
};

/// A character on foot, moved by the axes "Horizontal" and "Vertical" relative to `camera`'s
/// view (Vertical away from the camera, Horizontal to its right) and turning toward the way he
/// walks. It sets the velocity of the character's non-kinematic rigid body on every physics
/// step, so that the body's collider stops him at buildings and parked cars; while the body
/// is kinematic (boarding a vehicle) it does nothing. The animator, when there is one, gets the
/// float "Speed" (m/s on the ground) and the bool "Running".
///
/// Settings are checked when it starts; a zero or negative speed is refused with a log line and
/// the default used.
class ThirdPersonLocomotion : public Component {
 public:
  LocomotionSettings settings;
  GameObject* camera = nullptr;  ///< whose yaw the input is taken relative to; null: world axes

  /// m/s on the ground in the last step.
  float speed() const { return speed_; }

 protected:
  void onStart() override;
  void onPhysicsStep() override;
  void onDisable() override;

 private:
  glm::vec3 wantedDirection(float& deflection) const;
  void animate(bool running);

  RigidBody* body_ = nullptr;
  Animator* animator_ = nullptr;
  glm::vec3 velocity_{0.0f};
  float speed_ = 0.0f;
};

}  // namespace platform
