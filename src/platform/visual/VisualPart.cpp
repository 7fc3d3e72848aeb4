/*
 * Builds a part whose matrix scales the unit shape, moves it to its centre, then applies the
 * frame.
 */
#include "platform/visual/VisualPart.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

VisualPart makePart(MeshShape shape, glm::vec3 center, glm::vec3 size, glm::vec3 color, glm::mat4 frame) {
  VisualPart p;
  p.shape = shape;
  p.local = glm::scale(glm::translate(frame, center), size);
  p.color = color;
  return p;
}

}  // namespace platform
