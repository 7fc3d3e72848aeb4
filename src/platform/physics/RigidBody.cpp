/*
 * Works out how one rigid body moves in a step and stops doing so once the body has come to rest.
 * advance() reads the world and the body's own solid collider, changes the velocities at once, but
 * only stores the new position and rotation; applyPose() must follow to write them to the object.
 * Both go through the inputs kept in the scratch: applyPose() marks the body at rest when a step
 * left all of them bit for bit the same, and the next advance() then skips the work as long as
 * they and the solids nearby still match.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {

constexpr int kIterations = 8;
constexpr float kSlop = 0.005f;       // world units of penetration left alone
constexpr float kCorrection = 0.8f;   // share of the rest pushed out per step

struct Contact {
  glm::vec3 arm;     // from the centre of mass to the contact point
  glm::vec3 normal;  // out of the static shape
  float depth;
  float normalImpulse = 0.0f;
  glm::vec3 frictionImpulse{0.0f};
};

// Stricter than comparing floats: 0.0 and -0.0 count as different, which costs at most one more
// worked step.
bool sameBits(const void* a, const void* b, size_t bytes) { return std::memcmp(a, b, bytes) == 0; }

/// Points of the shape that can touch something, each with its radius.
void supportPoints(const WorldShape& s, std::vector<std::pair<glm::vec3, float>>& out) {
  if (s.kind == ColliderShape::Box) {
    // The bits of i choose the signs of a corner: i = 5 gives +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 sign{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
      out.push_back({s.center + s.axes * (sign * s.halfExtents), 0.0f});
    }
    return;
  }
  out.push_back({s.a, s.radius});
  // A capsule touches with the balls at its two ends; where both ends coincide, one point is
  // enough and a second would double the contact.
  if (s.b != s.a) out.push_back({s.b, s.radius});
}

/// Inverse inertia in world space: the shape taken as its box (sphere: a solid ball).
glm::mat3 inverseInertia(const WorldShape& s, float mass) {
  glm::vec3 half = s.halfExtents;
  if (s.kind != ColliderShape::Box) {
    // Half the box around a capsule, along its own axes: ends 2 apart along y with radius 0.5 give
    // 0.5, 1.5, 0.5.
    for (int i = 0; i < 3; ++i) half[i] = std::abs(glm::dot(s.b - s.a, s.axes[i])) * 0.5f + s.radius;
  }
  // The floor keeps a shape with no thickness from giving zero inertia, which is divided by below.
  const glm::vec3 d = glm::max(half * 2.0f, glm::vec3(1e-3f));
  glm::vec3 inertia = mass / 12.0f * glm::vec3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
  if (s.kind == ColliderShape::Sphere) inertia = glm::vec3(0.4f * mass * s.radius * s.radius + 1e-6f);
  const glm::mat3 inv(glm::vec3(1.0f / inertia.x, 0, 0), glm::vec3(0, 1.0f / inertia.y, 0),
                      glm::vec3(0, 0, 1.0f / inertia.z));
  return s.axes * inv * glm::transpose(s.axes);
}

}  // namespace

// Buffers reused from step to step, and the record of the last worked step that the rest check
// compares with.
struct RigidBody::Scratch {
  std::vector<std::pair<glm::vec3, float>> points;
  std::vector<WorldShape> solids;
  std::vector<Contact> contacts;
  Inputs last{};                       // of the last step worked out
  Bounds lastReach;
  const Collider* lastShape = nullptr;
  std::vector<WorldShape> lastSolids;  // in its reach then
};

RigidBody::RigidBody() : scratch_(std::make_unique<Scratch>()) {}
RigidBody::~RigidBody() = default;

// Clearing the rest state makes the first step after enabling a fully worked one.
void RigidBody::onEnable() {
  hasLastPosition_ = false;
  atRest_ = false;
  PhysicsWorld::of(scene().engine()).add(*this);
}

void RigidBody::setKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  PhysicsWorld::of(scene().engine()).kinematicChanged();
}

void RigidBody::onDisable() { PhysicsWorld::of(scene().engine()).remove(*this); }

// The scan for colliders is repeated only when the structure version changes, but trigger state
// and presence in the world are asked on each call. The first solid collider found stands for the
// whole body; null when there is none.
const Collider* RigidBody::ownShape(uint64_t structureVersion) {
  if (collidersVersion_ != structureVersion) {
    collidersVersion_ = structureVersion;
    ownColliders_.clear();
    const GameObject& o = gameObject();
    for (size_t i = 0; i < o.componentCount(); ++i)
      if (const auto* c = dynamic_cast<const Collider*>(&o.componentAt(i))) ownColliders_.push_back(c);
  }
  for (const Collider* c : ownColliders_)
    if (!c->isTrigger() && c->inWorld()) return c;
  return nullptr;
}

RigidBody::Inputs RigidBody::inputsNow(const PhysicsWorld& world, float seconds, const Collider* collider) const {
  const GameObject& o = gameObject();
  // The switches share one word so that they can be compared as bits with the rest: gravity and
  // ground on with free rotation gives 1 + 4 = 5.
  const uint32_t flags = (useGravity ? 1u : 0u) | (freezeRotation ? 2u : 0u) | (world.hasGround ? 4u : 0u);
  return {o.position(), o.localPosition(), velocity, angularVelocity, world.gravity, o.rotation(), o.localRotation(),
          mass, drag, angularDrag, seconds, world.groundHeight, world.friction, flags,
          collider ? collider->serial_ : 0, collider ? collider->placed().stamp : 0};
}

bool RigidBody::sleepsThrough(const Inputs& now, const PhysicsWorld& world) {
  static_assert(sizeof(Inputs) == 30 * 4 + 2 * 8, "no padding: compared as bits");
  // The cheap comparison goes first, so a moving body does not pay for a query of the solids here.
  if (!atRest_ || !sameBits(&now, &scratch_->last, sizeof now)) return false;
  // The same inputs give the same reach as the last step's; the same solids in it, placed the
  // same, give the same step.
  std::vector<WorldShape>& solids = scratch_->solids;
  solids.clear();
  world.solidShapesIn(scratch_->lastReach, this, solids);
  const std::vector<WorldShape>& last = scratch_->lastSolids;
  return solids.size() == last.size() && (solids.empty() || sameBits(solids.data(), last.data(), solids.size() * sizeof(WorldShape)));
}

void RigidBody::advance(const PhysicsWorld& world, float seconds, uint64_t structureVersion) {
  // Cleared before any early return, so applyPose() leaves a sleeping, kinematic or dying body
  // alone.
  hasNextPose_ = false;
  GameObject& o = gameObject();
  if (o.destroyPending() || seconds <= 0.0f) {
    atRest_ = false;
    return;
  }
  const glm::vec3 position = o.position();
  if (isKinematic_) {
    followTransform(seconds);
    return;
  }
  hasLastPosition_ = false;
  const Collider* collider = ownShape(structureVersion);
  const Inputs now = inputsNow(world, seconds, collider);
  if (sleepsThrough(now, world)) return;
  atRest_ = false;
  // Taken before gravity and contacts touch the velocities, so applyPose() can tell whether the
  // whole step cancelled out.
  scratch_->last = now;
  scratch_->lastShape = collider;

  const float m = std::max(mass, 1e-3f);
  const float invMass = 1.0f / m;
  const glm::quat rotation = o.rotation();
  WorldShape shape;
  shape.center = shape.a = shape.b = position;
  glm::mat3 invInertia(0.0f);  // a body without a shape, or a frozen one, does not turn
  if (freezeRotation) angularVelocity = glm::vec3(0.0f);
  if (collider) {
    shape = collider->worldShape();
    if (shape.kind != ColliderShape::Box) shape.center = (shape.a + shape.b) * 0.5f;
    if (!freezeRotation) invInertia = inverseInertia(shape, m);
  }
  const glm::vec3 com = shape.center;

  if (useGravity) velocity += world.gravity * seconds;
  // Dividing slows without reversing, however large the drag: drag 10 over 0.5 s divides by 6,
  // where a factor of 1 - 5 would turn the body round.
  velocity /= 1.0f + std::max(drag, 0.0f) * seconds;
  angularVelocity /= 1.0f + std::max(angularDrag, 0.0f) * seconds;

  // Contacts with the ground and with what does not move, from where the body is now.
  std::vector<std::pair<glm::vec3, float>>& points = scratch_->points;
  points.clear();
  supportPoints(shape, points);
  Bounds reach = collider ? collider->bounds() : Bounds{position, position};
  // Widens the reach by the distance covered in this step: 10 units per second over 0.02 s gives
  // 0.2 + 0.05 = 0.25.
  const glm::vec3 margin{glm::length(velocity) * seconds + 0.05f};
  reach.min -= margin;
  reach.max += margin;
  std::vector<WorldShape>& solids = scratch_->solids;
  solids.clear();
  world.solidShapesIn(reach, this, solids);
  scratch_->lastReach = reach;
  scratch_->lastSolids.assign(solids.begin(), solids.end());
  std::vector<Contact>& contacts = scratch_->contacts;
  contacts.clear();
  for (const auto& point : points) {
    const glm::vec3 p = point.first;
    const float r = point.second;
    auto add = [&](geometry::Penetration pen) {
      // Points up to kSlop short of the surface count too. The arm ends on the ball's surface, not
      // at its centre.
      if (pen.depth > -kSlop) contacts.push_back({p - pen.normal * r - com, pen.normal, pen.depth, 0.0f, glm::vec3(0.0f)});
    };
    if (world.hasGround) add({r - (p.y - world.groundHeight), {0.0f, 1.0f, 0.0f}});
    for (const WorldShape& solid : solids) add(geometry::ballIntoShape(p, r, solid));
  }

  // Sequential impulses: no bounce, friction up to `friction` times the normal impulse.
  auto impulseAt = [&](const Contact& c, glm::vec3 dir) {
    return invMass + glm::dot(dir, glm::cross(invInertia * glm::cross(c.arm, dir), c.arm));
  };
  auto apply = [&](const Contact& c, glm::vec3 impulse) {
    velocity += impulse * invMass;
    angularVelocity += invInertia * glm::cross(c.arm, impulse);
  };
  for (int iteration = 0; iteration < kIterations && !contacts.empty(); ++iteration) {
    for (Contact& c : contacts) {
      const glm::vec3 v = velocity + glm::cross(angularVelocity, c.arm);
      const float vn = glm::dot(v, c.normal);
      // The sum is clamped, not the single change, so a later iteration may take back part of an
      // earlier push while the contact still cannot pull.
      const float total = std::max(c.normalImpulse - vn / impulseAt(c, c.normal), 0.0f);
      const float dj = total - c.normalImpulse;
      c.normalImpulse = total;
      apply(c, c.normal * dj);

      // Friction: the impulse summed over the iterations stays within the cone.
      const glm::vec3 vAfter = velocity + glm::cross(angularVelocity, c.arm);
      const glm::vec3 vt = vAfter - c.normal * glm::dot(vAfter, c.normal);
      const float speed = glm::length(vt);
      // No sliding direction can be made from so small a speed; the friction summed so far stays.
      if (speed < 1e-6f) continue;
      const glm::vec3 t = vt / speed;
      glm::vec3 friction = c.frictionImpulse - t * (speed / impulseAt(c, t));
      const float limit = world.friction * c.normalImpulse;
      if (glm::length(friction) > limit) friction *= limit / glm::length(friction);
      apply(c, friction - c.frictionImpulse);
      c.frictionImpulse = friction;
    }
  }

  // Move, then push out of what the body still sinks into.
  glm::vec3 nextCom = com + velocity * seconds;
  const float angle = glm::length(angularVelocity) * seconds;
  glm::quat next = rotation;
  // A zero angular velocity has no axis to normalize; skipping tiny turns also keeps the
  // rotation's bits, which rest depends on.
  if (angle > 1e-7f) next = glm::normalize(glm::angleAxis(angle, glm::normalize(angularVelocity)) * rotation);
  glm::vec3 correction{0.0f};
  for (const Contact& c : contacts) {
    // Counts what the motion and earlier corrections already resolve. With no motion, depth 0.025
    // pushes by 0.02 * 0.8 = 0.016; a second contact alike has 0.009 left and adds only 0.0032.
    const float rest = c.depth - glm::dot(velocity * seconds + correction, c.normal);
    if (rest > kSlop) correction += c.normal * (rest - kSlop) * kCorrection;
  }
  nextCom += correction;

  nextRotation_ = next;
  // The body turns about its centre of mass, so the offset from the object's origin is taken into
  // the old local frame and turned by the new rotation.
  nextPosition_ = nextCom - next * (glm::inverse(rotation) * (com - position));
  hasNextPose_ = true;
}

void RigidBody::applyPose(const PhysicsWorld& world) {
  if (!hasNextPose_) return;
  hasNextPose_ = false;
  GameObject& o = gameObject();
  o.setRotation(nextRotation_);
  o.setPosition(nextPosition_);
  const Inputs& last = scratch_->last;
  // Read back from the object with the same step length and collider as in advance(), so only what
  // the step itself changed can differ.
  const Inputs after = inputsNow(world, last.seconds, scratch_->lastShape);
  atRest_ = sameBits(&after, &last, sizeof after);
}

}  // namespace platform
