/*
 * Turns the local sphere into a world one; radius 0.5 under scale (1, 3, 2) becomes 1.5.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace platform {

void SphereCollider::placeShape(const Placement& p, WorldShape& out) const {
  out.center = out.a = out.b = p.point(center());
  out.radius = std::abs(radius_) * std::max({p.scale.x, p.scale.y, p.scale.z});
}

}  // namespace platform
