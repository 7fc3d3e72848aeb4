/*
 * Turns the yaw each late frame, by the drag axis or, once the drag has rested long enough, at a
 * steady rate, then places the camera from it.
 */
#include "platform/kits/OrbitCamera.h"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace platform {

void OrbitCamera::place() {
  if (!target) return;
  const float r = glm::radians(yaw);
  const glm::vec3 at = target->position();
  // Yaw 0 puts the camera at -Z of the target, yaw 90 at -X.
  const glm::vec3 back{-std::sin(r) * settings.distance, settings.height, -std::cos(r) * settings.distance};
  gameObject().setPosition(at + back);
  gameObject().lookAt(at + glm::vec3(0.0f, settings.lookHeight, 0.0f));
}

void OrbitCamera::onLateFrame() {
  const float drag = scene().input().axis("Mouse X");
  const float dt = time().deltaTime();
  if (drag != 0.0f) {
    yaw += drag * settings.dragDegrees;
    sinceDrag_ = 0.0f;
  } else {
    sinceDrag_ += dt;
    if (sinceDrag_ >= settings.idleAfterDrag) yaw += settings.turnSpeed * dt;
  }
  // Keeps the angle small, so float steps stay fine however long it circles.
  yaw = std::fmod(yaw, 360.0f);
  place();
}

}  // namespace platform
