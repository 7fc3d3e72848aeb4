#pragma once
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace platform {

class PhysicsWorld;

/// A body moved by the physics world. A kinematic body is moved by its transform alone (the
/// animation or the game); a non-kinematic one falls with gravity, turns, and rests on the world's ground
/// plane and on static colliders, using the first non-trigger collider of its own object as its
/// shape. Bodies do not push each other. Velocities carry over when the kinematic flag drops, so a
/// figure that walked on falls forwards.
class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;
  bool isKinematic = false;
  bool useGravity = true;
  /// Keeps the body upright whatever pushes it, as a walking character's body must be.
  bool freezeRotation = false;
  float mass = 1.0f;            ///< kilograms
  float drag = 0.0f;            ///< per second, of the linear velocity
  float angularDrag = 0.05f;    ///< per second, of the angular velocity
  glm::vec3 velocity{0.0f};         ///< world units per second
  glm::vec3 angularVelocity{0.0f};  ///< radians per second about world axes

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  /// Works out the pose after `seconds` from the pose now; PhysicsWorld applies it afterwards,
  /// parents first, so that bodies in one hierarchy move as one snapshot.
  void advance(const PhysicsWorld& world, float seconds);
  void applyPose();

  glm::vec3 lastPosition_{0.0f};  // kinematic bodies: to know their velocity
  bool hasLastPosition_ = false;
  glm::vec3 nextPosition_{0.0f};
  glm::quat nextRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasNextPose_ = false;
  struct Scratch;  // a step's working lists, kept to spare allocations
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace platform
