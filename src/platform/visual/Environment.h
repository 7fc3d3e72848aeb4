#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

/// The light and air of a scene: sun, sky, fog. At most one per scene is read (the first);
/// a scene without one is drawn with these defaults, the game's warm afternoon.
class Environment : public Component {
 public:
  glm::vec3 sunDirection = glm::normalize(glm::vec3(-0.45f, -0.8f, 0.35f));  ///< the way the light travels
  glm::vec3 sunColor{1.0f, 0.94f, 0.82f};
  glm::vec3 skyColor{0.56f, 0.75f, 0.93f};     ///< light from above, and the sky at the zenith
  glm::vec3 horizonColor{0.86f, 0.90f, 0.93f}; ///< sky at the horizon and the fog colour
  glm::vec3 groundColor{0.42f, 0.40f, 0.36f};  ///< light bounced from below
  float fogStart = 60.0f;  ///< metres from the camera where fog begins
  float fogEnd = 260.0f;   ///< metres where everything is fog
};

}  // namespace platform
