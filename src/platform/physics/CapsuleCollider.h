#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A cylinder with half-sphere ends along one local axis; `height` includes the ends.
class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };
  // Radius, height and direction one after the other: the figures a change of which places it anew.
  CapsuleCollider() : Collider(ColliderShape::Capsule, &radius, sizeof radius + sizeof height + sizeof direction) {}
  float radius = 0.5f;  ///< local units; scaled by the larger of the two other axes
  float height = 2.0f;  ///< local units, end to end; never less than two radii
  Axis direction = Axis::Y;

 protected:
  void placeShape(const Placement& p, WorldShape& out) const override;
};

}  // namespace platform
