#include "platform/physics/Collider.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace platform {

const Collider::Placed& Collider::place() const {
  const GameObject& o = gameObject();
  // A root's rotation, scale and position are its own: its matrix is not needed to place it.
  const bool root = o.parent() == nullptr;
  const Placement p{root ? nullptr : &o.localToWorld(), glm::mat3_cast(o.rotation()), glm::abs(o.lossyScale()),
                    o.localPosition(), o.localScale()};
  WorldShape out;
  out.kind = shape_;
  out.axes = p.rotation;
  placeShape(p, out);
  // An object put back where it was (a body at rest, a car held still) gives the same shape:
  // it keeps its stamp, so that what was worked out from the shape is kept too.
  const bool same = placed_.valid && sameShape(out, placed_.shape);
  if (!same) {
    placed_.shape = out;
    placed_.bounds = boundsOf(out);
    placed_.stamp = ++placements_;
  }
  // Read after placing: the version is that of the transform the shape was placed from.
  placed_.transformVersion = o.transformVersion();
  placed_.valid = placed_.current = true;
  return placed_;
}

Bounds boundsOf(const WorldShape& s) {
  if (s.kind == ColliderShape::Box) {
    const glm::vec3 extent = geometry::extentOfBox(s);
    return {s.center - extent, s.center + extent};
  }
  const glm::vec3 r{s.radius};
  return {glm::min(s.a, s.b) - r, glm::max(s.a, s.b) + r};
}

RigidBody* Collider::attachedRigidBody() const { return bodyAt(gameObject().scene().engine().structureVersion()); }

void Collider::findBody(uint64_t structureVersion) const {
  body_ = gameObject().getComponentInParent<RigidBody>();
  bodyVersion_ = structureVersion;
}

void Collider::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (inWorld_) world_->partChanged(*this);
}

void Collider::figuresChanged() {
  placed_.current = false;
  if (inWorld_) world_->figuresChanged(*this);
}

void Collider::onEnable() { PhysicsWorld::of(scene().engine()).add(*this); }

void Collider::onDisable() { PhysicsWorld::of(scene().engine()).remove(*this); }

bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
  const bool aBox = a.kind == ColliderShape::Box, bBox = b.kind == ColliderShape::Box;
  if (aBox && bBox) return geometry::boxesOverlap(a, b);
  if (aBox) return geometry::segmentTouchesBox(a, b.a, b.b, b.radius);
  if (bBox) return geometry::segmentTouchesBox(b, a.a, a.b, a.radius);
  const float r = a.radius + b.radius;
  return geometry::segmentSegmentDistanceSq(a.a, a.b, b.a, b.b) <= r * r;
}

}  // namespace platform
