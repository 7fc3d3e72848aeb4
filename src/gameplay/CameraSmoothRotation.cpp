/*
 * Adds horizontal mouse movement to a wanted yaw, `rotationY`, and turns `playerCamera` to it, at
 * once or by easing from its present yaw. A frame whose inputs match one that changed nothing
 * returns early.
 */
#include "gameplay/CameraSmoothRotation.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "gameplay/Angles.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace {

// Yaw comes back within -180..180 while `rotationY` may lie outside; lerpAngle takes the shorter
// way, so the two still compare.
float localYaw(const platform::GameObject& object) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(object.localRotation()), y, x, z);
  return glm::degrees(y);
}

}  // namespace

// Takes off at most one turn before applying the limits: 370 becomes 10.
float CameraSmoothRotation::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  // Min first, then max, so crossed limits give max rather than undefined behaviour.
  if (angle < min) angle = min;
  if (angle > max) angle = max;
  return angle;
}

void CameraSmoothRotation::onFrame() {
  if (!playerCamera) {
    log().info("There is no Camera Attach with " + gameObject().name());
    return;
  }
  const float drag = scene().input().axis("Mouse X");
  Inputs inputs{playerCamera, playerCamera->transformVersion(), drag, rotationSpeed, smoothValue,
                y_MinLimit, y_MaxLimit, rotationY, useSmoothness, useLimits};
  // The last frame worked from the same and changed nothing: this one would do the same.
  if (settled_.repeats(inputs)) return;
  rotationY += drag * rotationSpeed;
  if (useLimits) rotationY = ClampAngle(rotationY, y_MinLimit, y_MaxLimit);
  const float yaw = useSmoothness ? angles::lerpAngle(localYaw(*playerCamera), rotationY, smoothValue) : rotationY;
  const glm::quat was = playerCamera->localRotation();
  // Built from yaw alone, so any local pitch or roll is replaced.
  playerCamera->setLocalRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  const bool changedNothing = rotationY == inputs.wanted && playerCamera->localRotation() == was;
  // Read again after the write above; otherwise this frame's own move would look like a new input.
  inputs.cameraVersion = playerCamera->transformVersion();
  settled_.note(inputs, changedNothing);
}

void CameraSmoothRotation::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("playerCamera", playerCamera);
}
