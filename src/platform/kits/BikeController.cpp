#include "platform/kits/BikeController.h"

#include <glm/gtc/quaternion.hpp>

namespace platform {

BikeController::BikeController() {
  settings.mass = 220.0f;
  settings.topSpeed = 28.0f;
  settings.timeToTopSpeed = 6.0f;
  settings.reverseSpeed = 2.0f;
  settings.wheelBase = 1.4f;
  settings.maxSteerAngle = 30.0f;
  settings.steerAngleAtTopSpeed = 5.0f;
  settings.halfExtents = {0.35f, 0.55f, 1.0f};
  settings.boxHeight = 0.6f;
  settings.maxLean = 30.0f;
}

glm::quat BikeController::bodyRotation() const {
  // Leaning right is a roll about the forward axis that lowers the right side.
  return VehicleController::bodyRotation() * glm::angleAxis(glm::radians(-model().lean()), glm::vec3(0, 0, 1));
}

}  // namespace platform
