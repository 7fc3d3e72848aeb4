#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// Under non-uniform scale the radius takes the largest axis.
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere, &radius, sizeof radius) {}
  float radius = 0.5f;  ///< local units

 protected:
  void placeShape(const Placement& p, WorldShape& out) const override;
};

}  // namespace platform
