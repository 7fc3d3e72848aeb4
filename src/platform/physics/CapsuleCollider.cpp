#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Its figures are read as three words from the radius on.
static_assert(sizeof(CapsuleCollider::Axis) == sizeof(float));

void CapsuleCollider::placeShape(const Placement& p, WorldShape& out) const {
  const int axis = int(direction);
  const float along = p.scale[axis];
  const float across = std::max(p.scale[(axis + 1) % 3], p.scale[(axis + 2) % 3]);
  out.radius = std::abs(radius) * across;
  const float halfSegment = std::max(0.0f, std::abs(height) * 0.5f * along - out.radius);
  out.center = p.point(center);
  const glm::vec3 dir = p.rotation[axis];
  out.a = out.center - dir * halfSegment;
  out.b = out.center + dir * halfSegment;
}

}  // namespace platform
