/*
 * Turns radius, height and axis into a world segment with a radius around it.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace platform {

void CapsuleCollider::placeShape(const Placement& p, WorldShape& out) const {
  const int axis = int(direction_);
  const float along = p.scale[axis];
  const float across = std::max(p.scale[(axis + 1) % 3], p.scale[(axis + 2) % 3]);
  out.radius = std::abs(radius_) * across;
  // Height 2 and radius 0.5 at scale 1 leave 0.5 each way; a height under two radii gives 0, which
  // makes a sphere.
  const float halfSegment = std::max(0.0f, std::abs(height_) * 0.5f * along - out.radius);
  out.center = p.point(center());
  const glm::vec3 dir = p.rotation[axis];
  out.a = out.center - dir * halfSegment;
  out.b = out.center + dir * halfSegment;
}

}  // namespace platform
