#pragma once
#include "platform/physics/Collider.h"

namespace platform {

/// A cylinder with half-sphere ends along one local axis; the height includes the ends.
class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}
  /// Local units; scaled by the larger of the two other axes.
  float radius() const { return radius_; }
  void setRadius(float radius) { setFigure(radius_, radius); }
  /// Local units, end to end; never less than two radii.
  float height() const { return height_; }
  void setHeight(float height) { setFigure(height_, height); }
  Axis direction() const { return direction_; }
  void setDirection(Axis direction) { setFigure(direction_, direction); }

 protected:
  void placeShape(const Placement& p, WorldShape& out) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

}  // namespace platform
