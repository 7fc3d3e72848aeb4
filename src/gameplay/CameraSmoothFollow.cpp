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
  // Players who asked for less camera motion get the automatic turn at a gentler rate.
  const float turnRate = scene().screen().reducedMotion ? rotationDamping * kReducedMotionTurn : rotationDamping;
  Inputs inputs{target, target->transformVersion(), camera.transformVersion(), dt, distance, height, turnRate, heightDamping};
  // The last frame worked from the same and moved nothing: this one would do the same.
  if (settled_.repeats(inputs)) return;

  const glm::vec3 targetPosition = target->position();
  const float yawWas = camera.yawDegrees(), yawWanted = target->yawDegrees();
  const float yWas = camera.position().y, yWanted = targetPosition.y + height;
  const float yaw = angles::lerpAngle(yawWas, yawWanted, turnRate * dt);
  const float y = angles::lerp(yWas, yWanted, heightDamping * dt);
  // Even the whole of what is left of both is lost in rounding: so is any share, whatever the time.
  const bool anyTimeAlike = angles::lerpAngle(yawWas, yawWanted, 1.0f) == yawWas && angles::lerp(yWas, yWanted, 1.0f) == yWas;

  const glm::vec3 back = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1);
  glm::vec3 position = targetPosition - back * distance;
  position.y = y;
  const glm::vec3 wasAt = camera.localPosition();
  const glm::quat wasTurned = camera.localRotation();
  camera.setPosition(position);
  camera.lookAt(targetPosition);
  inputs.cameraVersion = camera.transformVersion();  // its own moves just now are part of the frame
  settled_.note(inputs, camera.localPosition() == wasAt && camera.localRotation() == wasTurned, anyTimeAlike);
}

void CameraSmoothFollow::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("target", target);
}
