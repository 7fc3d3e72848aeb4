/*
 * Tests a walker's point against a cylinder that stays upright however its object is turned,
 * adding the walker's radius sideways but not in height.
 */
#include "platform/physics/NavigationObstacle.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace platform {

bool NavigationObstacle::blocks(glm::vec3 worldPoint, float walkerRadius) const {
  if (!isActiveAndEnabled()) return false;
  const GameObject& o = gameObject();
  const glm::vec3 c = o.transformPoint(center);
  const glm::vec3 s = glm::abs(o.lossyScale());
  // The larger horizontal scale counts: radius 0.5 under scales 1 and 3 gives 1.5 all round.
  const float r = radius * std::max(s.x, s.z) + walkerRadius;
  const float halfHeight = height * 0.5f * s.y;
  const glm::vec2 d{worldPoint.x - c.x, worldPoint.z - c.z};
  return glm::dot(d, d) <= r * r && worldPoint.y >= c.y - halfHeight && worldPoint.y <= c.y + halfHeight;
}

}  // namespace platform
