/*
 * Scales the unit shape first, then moves it, so size never stretches offset.
 */
#include "platform/visual/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

glm::mat4 MeshRenderer::localMatrix() const {
  return glm::scale(glm::translate(glm::mat4(1.0f), offset), size);
}

}  // namespace platform
