#pragma once
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}
  glm::vec3 size{1.0f};  ///< edge lengths in local units

 protected:
  void placeShape(const Placement& p, WorldShape& out) const override;
  LocalFigures localFigures() const override { return {size, 0.0f, 0.0f, 0}; }
};

}  // namespace platform
