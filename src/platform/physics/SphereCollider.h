#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// Under non-uniform scale the radius takes the largest axis.
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}
  float radius = 0.5f;  ///< local units

 protected:
  void placeShape(const Placement& p, WorldShape& out) const override;
  LocalFigures localFigures() const override { return {glm::vec3(0.0f), radius, 0.0f, 0}; }
};

}  // namespace platform
