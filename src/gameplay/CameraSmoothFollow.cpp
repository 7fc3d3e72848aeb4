#include "gameplay/CameraSmoothFollow.h"

#include <glm/gtc/quaternion.hpp>

#include "gameplay/Angles.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Time.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"

void CameraSmoothFollow::onLateFrame() {
  if (!wired(target, "target")) return;
  auto& camera = gameObject();
  const float dt = time().deltaTime();
  const glm::vec3 targetPosition = target->position();

  // Players who asked for less camera motion get the automatic turn at a gentler rate.
  const float turnRate = scene().screen().reducedMotion ? rotationDamping * kReducedMotionTurn : rotationDamping;
  const float yaw = angles::lerpAngle(camera.yawDegrees(), target->yawDegrees(), turnRate * dt);
  const float y = angles::lerp(camera.position().y, targetPosition.y + height, heightDamping * dt);

  const glm::vec3 back = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1);
  glm::vec3 position = targetPosition - back * distance;
  position.y = y;
  camera.setPosition(position);
  camera.lookAt(targetPosition);
}

void CameraSmoothFollow::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("target", target);
}
