#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/visual/Palette.h"

namespace platform {

/// A way drawn over the minimap as a dotted line, while its object is active and it is enabled.
class MapRoute : public Component {
 public:
  std::vector<glm::vec3> points;  ///< world positions, first to last
  glm::vec3 color = palette::kUiAccent;
};

}  // namespace platform
