#pragma once
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box, &size, sizeof size) {}
  glm::vec3 size{1.0f};  ///< edge lengths in local units

 protected:
  void placeShape(const Placement& p, WorldShape& out) const override;
};

}  // namespace platform
