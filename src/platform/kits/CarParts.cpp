#include "platform/kits/CarParts.h"

#include "platform/core/GameObject.h"

namespace platform {

void CarParts::takeDriverOut(GameObject& figure) {
  figure.setParent(nullptr);
  // Beside the handle, a step further out from the car, facing the way the car faces.
  const GameObject& car = gameObject();
  const glm::vec3 beside = handleTrigger ? handleTrigger->position() : car.position();
  const glm::vec3 outward = glm::normalize(glm::vec3(beside.x - car.position().x, 0.0f, beside.z - car.position().z) +
                                           glm::vec3(1e-4f, 0.0f, 0.0f));
  figure.setPosition(glm::vec3(beside.x, 0.0f, beside.z) + outward * 1.0f);
  figure.setRotation(car.rotation());
}

}  // namespace platform
