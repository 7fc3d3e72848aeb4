/*
 * Puts the box into world units; a size of (2, -4, 6) at scale 1 gives half extents (1, 2, 3), the
 * sign being dropped.
 */
#include "platform/physics/BoxCollider.h"

namespace platform {

void BoxCollider::placeShape(const Placement& p, WorldShape& out) const {
  out.center = p.point(center());
  out.halfExtents = glm::abs(size_) * 0.5f * p.scale;
  out.a = out.b = out.center;
}

}  // namespace platform
