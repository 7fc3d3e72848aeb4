#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// Under non-uniform scale the radius takes the largest axis.
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}
  /// Local units.
  float radius() const { return radius_; }
  void setRadius(float radius) { setFigure(radius_, radius); }

 protected:
  void placeShape(const Placement& p, WorldShape& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace platform
