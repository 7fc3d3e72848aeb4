#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/visual/VisualPart.h"

namespace platform {

/// A coloured shape drawn at its object's transform: a box, cylinder, sphere, capsule, cone or
/// plane. An object may carry several (a house of walls and a roof on one object).
/// The drawn size is `size` times the object's world scale; the renderer batches every mesh of
/// one shape into one draw, so a city of thousands of parts stays cheap.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshShape shape, glm::vec3 color, glm::vec3 size = glm::vec3(1.0f),
               glm::vec3 offset = glm::vec3(0.0f))
      : shape(shape), color(color), size(size), offset(offset) {}

  MeshShape shape = MeshShape::Box;
  glm::vec3 color{0.8f};
  glm::vec3 size{1.0f};    ///< metres along the object's local axes (before its scale)
  glm::vec3 offset{0.0f};  ///< centre of the shape in the object's local space, metres
  bool castShadow = false; ///< a soft round shadow on the ground under it (props, trees)

  /// The unit shape's placement in the object's local space.
  glm::mat4 localMatrix() const;
};

}  // namespace platform
