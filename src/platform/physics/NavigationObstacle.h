#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

/// A shape that walking agents steer around while it is enabled and its object active. The
/// agents read it through `blocks`; it takes no part in collisions or triggers.
class NavigationObstacle : public Component {
 public:
  glm::vec3 center{0.0f};  ///< local
  float radius = 0.5f;     ///< local units, in the horizontal plane
  float height = 2.0f;

  /// Whether a walker at the world point, of the given radius, would touch the obstacle now.
  bool blocks(glm::vec3 worldPoint, float walkerRadius = 0.0f) const;
};

}  // namespace platform
