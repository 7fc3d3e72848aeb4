#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {

class Collider;
class PhysicsWorld;

/// A body moved by the physics world. A kinematic body is moved by its transform alone (the
/// animation or the game); a non-kinematic one falls with gravity, turns, and rests on the world's ground
/// plane and on static colliders, using the first non-trigger collider of its own object as its
/// shape. Bodies do not push each other. Velocities carry over when the kinematic flag drops, so a
/// figure that walked on falls forwards.
///
/// A body at rest sleeps: once a step has left its pose and velocities exactly as they were, the
/// steps after it are passed over while everything the step is worked out from (the pose, the
/// velocities and settings, its shape, the world's settings, the solids in its reach) stays the
/// same to the bit; a change of any of them (a touch, a push, a teleport) wakes it at once.
class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;
  /// Moved by its transform alone, not by the world.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);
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
  void advance(const PhysicsWorld& world, float seconds, uint64_t structureVersion);
  /// advance for a kinematic body on an object that stays, over seconds > 0: its velocity from
  /// where it was. Inline, as most bodies of a city are cars and take only this.
  void followTransform(float seconds) {
    hasNextPose_ = false;
    atRest_ = false;
    const glm::vec3 position = gameObject().position();
    if (hasLastPosition_) velocity = (position - lastPosition_) / seconds;
    lastPosition_ = position;
    hasLastPosition_ = true;
  }
  /// Sets the pose worked out; the body is at rest when that left everything as it was.
  void applyPose(const PhysicsWorld& world);
  /// The solid collider of the body's own object, if any; its colliders are found once for the
  /// engine's structure version (none is ever taken away, and adding one changes the version).
  const Collider* ownShape(uint64_t structureVersion);
  /// Everything a falling body's step is worked out from besides the solids in reach, as bits.
  struct Inputs {
    glm::vec3 position, localPosition, velocity, angularVelocity, gravity;
    glm::quat rotation, localRotation;
    float mass, drag, angularDrag, seconds, groundHeight, friction;
    uint32_t flags;  // useGravity, freezeRotation, the world's ground
    uint64_t shapeSerial;  // of its collider in the world, 0 for none
    uint64_t shapeStamp;
  };
  Inputs inputsNow(const PhysicsWorld& world, float seconds, const Collider* collider) const;
  /// Whether the step would be the last one again: the body sleeps through it.
  bool sleepsThrough(const Inputs& now, const PhysicsWorld& world);

  bool isKinematic_ = false;
  glm::vec3 lastPosition_{0.0f};  // kinematic bodies: to know their velocity
  bool hasLastPosition_ = false;
  glm::vec3 nextPosition_{0.0f};
  glm::quat nextRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasNextPose_ = false;
  std::vector<const Collider*> ownColliders_;
  uint64_t collidersVersion_ = 0;  // the structure version ownColliders_ were found for
  bool atRest_ = false;            // the last step left pose and velocities as they were
  bool velocityKept_ = false;      // the last advance left the velocities as they were
  struct Scratch;  // a step's working lists, kept to spare allocations
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace platform
