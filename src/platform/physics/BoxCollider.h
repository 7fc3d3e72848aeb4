/*
 * Keeps a box's edge lengths and supplies the box's own way of filling in the world shape for the
 * collider base.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}
  /// Edge lengths in local units.
  glm::vec3 size() const { return size_; }
  void setSize(glm::vec3 size) { setFigure(size_, size); }

 protected:
  void placeShape(const Placement& p, WorldShape& out) const override;

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace platform
