#include "platform/kits/CameraRig.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace platform {

void CameraRig::onStart() {
  if (!target) return;
  const glm::vec3 f = target->forward();
  gameObject().setRotation(glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0, 1, 0)));
  gameObject().setPosition(target->position());
}

void CameraRig::onFrame() {
  if (target) gameObject().setPosition(target->position());
}

}  // namespace platform
