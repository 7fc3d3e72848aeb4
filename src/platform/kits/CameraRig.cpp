#include "platform/kits/CameraRig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

float yawOf(const GameObject& o) {
  const glm::vec3 f = o.forward();
  return std::atan2(f.x, f.z);
}

glm::quat yawRotation(float radians) { return glm::angleAxis(radians, glm::vec3(0, 1, 0)); }

}  // namespace

void CameraRig::onStart() {
  if (!target) return;
  gameObject().setRotation(yawRotation(yawOf(*target)));
  gameObject().setPosition(target->position());
}

void CameraRig::onFrame() {
  if (!target) return;
  GameObject& rig = gameObject();
  rig.setPosition(target->position());
  const Input& in = scene().input();
  const float dt = time().deltaTime();
  if (dt <= 0.0f || in.axis("Horizontal") != 0.0f || in.axis("Vertical") != 0.0f) return;
  const float from = yawOf(rig);
  const float delta = std::remainder(yawOf(*target) - from, 2.0f * glm::pi<float>());
  rig.setRotation(yawRotation(from + delta * std::clamp(settleDamping * dt, 0.0f, 1.0f)));
}

}  // namespace platform
