#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

/// A name written on the minimap where its object stands, while the object is active and the
/// label is enabled: the landmarks a player is sent to.
class MapLabel : public Component {
 public:
  std::string text;
  glm::vec3 color{1.0f};  ///< the dot beside the name
};

}  // namespace platform
