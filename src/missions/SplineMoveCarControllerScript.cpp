/*
 * Starts and stops a car's path mover together with the spin of its wheels, which onStart first
 * sets to rest.
 */
#include "missions/SplineMoveCarControllerScript.h"

#include "platform/core/GameObject.h"
#include "platform/kits/PathMover.h"
#include "platform/kits/Spin.h"

namespace {
constexpr float kWheelDegreesPerSecond = 150.0f;
}

void SplineMoveCarControllerScript::onStart() {
  sp = gameObject().getComponent<platform::PathMover>();
  StopRotation();
}

void SplineMoveCarControllerScript::StartMovement() {
  if (wired(sp, "sp")) sp->start();
  EnableRotation();
}

void SplineMoveCarControllerScript::Stop() {
  StopRotation();
  if (wired(sp, "sp")) sp->stop();
}

void SplineMoveCarControllerScript::EnableRotation() {
  // Null entries and wheels without a Spin are passed over.
  for (platform::GameObject* wheel : wheels)
    if (auto* spin = wheel ? wheel->getComponent<platform::Spin>() : nullptr) {
      // Only x is replaced; after StopRotation has set all axes to 0 the result is (150, 0, 0).
      glm::vec3 rate = spin->rate();
      rate.x = kWheelDegreesPerSecond;
      spin->setRate(rate);
    }
}

void SplineMoveCarControllerScript::StopRotation() {
  for (platform::GameObject* wheel : wheels)
    if (auto* spin = wheel ? wheel->getComponent<platform::Spin>() : nullptr) spin->setRate(glm::vec3(0.0f));
}
