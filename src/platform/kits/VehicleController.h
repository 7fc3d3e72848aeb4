#pragma once
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/kits/ArcadeVehicle.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class AudioSource;
class TrafficAgent;

/// Drives its vehicle (the object it sits on, the root) with the arcade model, one step per
/// physics step, and places the object where the model says. Who drives comes from the
/// TrafficAgent beside it:
///
/// | control status | inputs |
/// |---|---|
/// | 0 off          | handbrake held: the vehicle stands |
/// | 1 empty, on    | none: it rolls to a stop |
/// | 2 AI           | `input`, written by the traffic AI before the physics step |
/// | 3 player       | "Vertical" (W/S, arrows, gamepad) plus the control hub's pedals for throttle, "Horizontal" plus the hub's steering, Space for the handbrake |
///
/// For an AI: set `input.throttle` (0..1 forward, negative backs up), `input.brake` (0..1,
/// never reverses), `input.steering` (-1..1) and `input.handbrake`; read `speed()` and the
/// object's transform. Nothing else is needed.
///
/// It runs into the solid colliders that physics does not move (buildings, props, parked and
/// other driven vehicles, which carry kinematic bodies), never its own. Moving the object from
/// outside (a level start placing it) is taken as the new place.
class VehicleController : public Component, private VehicleObstacles {
 public:
  VehicleSettings settings;  ///< checked when the controller starts; see checkedVehicleSettings
  VehicleInput input;        ///< what the AI asks for; read at control status 2
  /// x0, z0, x1, z1: the vehicle's origin stays inside (the map's edge).
  glm::vec4 limits{-1e9f, -1e9f, 1e9f, 1e9f};
  /// Loops its clip while the player drives, its pitch following the speed; stopped otherwise.
  /// Set before the controller starts; played and stopped by the controller alone, which looks
  /// at it only while it sounds or the agent has handed the vehicle to the player.
  AudioSource* engineSound = nullptr;
  float idlePitch = 0.8f;              ///< engine pitch at standstill
  float topPitch = 2.0f;               ///< at top speed

  /// m/s along the heading, negative backing up.
  float speed() const { return model_.speed; }
  const ArcadeVehicle& model() const { return model_; }
  /// The inputs used in the last physics step, whoever gave them.
  const VehicleInput& lastInput() const { return lastInput_; }
  int controlStatus() const;

  /// Someone else moves the vehicle for a while (the traffic AI, far from the player): the
  /// controller leaves the object and its model alone, and steps nothing, until `resume`.
  void rest() {
    resting_ = true;
    idleHooks(kPhysicsStepHook);  // a resting controller's step does nothing
  }
  /// Drives on from where the object now is and the way it faces, at `speed` m/s with the
  /// front wheels at `steerAngle` degrees (+ right), as if it had driven there itself.
  void resume(float speed, float steerAngle);
  bool resting() const { return resting_; }

 protected:
  void onStart() override;
  void onPhysicsStep() override;
  void onFrame() override;
  /// The object's rotation for the model's yaw; bikes add their lean.
  virtual glm::quat bodyRotation() const;

 private:
  int pushesFor(glm::vec3 center, float yaw, glm::vec3 halfExtents, Push* out, int capacity) override;
  VehicleInput playerInput() const;
  void syncFromObject();

  ArcadeVehicle model_;
  VehicleInput lastInput_;
  TrafficAgent* agent_ = nullptr;
  glm::vec3 placedAt_{0.0f};
  glm::quat placedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 movedTo_{std::numeric_limits<float>::quiet_NaN()};  // what the last step set: position
  glm::quat turnedTo_{1.0f, 0.0f, 0.0f, 0.0f};                  // and rotation
  std::vector<PhysicsWorld::BoxContact> contacts_;
  PhysicsWorld* world_ = nullptr;
  bool resting_ = false;
};

}  // namespace platform
