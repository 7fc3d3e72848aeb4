/*
 * Runs the get-in and get-out presses through one shared lockout, so a taken press of either also
 * blocks the other until onFrame has counted it down.
 */
#include "platform/kits/ControlHub.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace platform {

void ControlHub::resetDriving() {
  drivingRequest = false;
  accelerationForward = 0.0f;
  accelerationBackward = 0.0f;
  steering = 0.0f;
}

int ControlHub::controlMode() const { return scene().input().controlMode(); }

void ControlHub::onEnable() { Instance = this; }

void ControlHub::onDisable() {
  // Another hub may have taken Instance since; that one must stay.
  if (Instance == this) Instance = nullptr;
}

// Stopping at exactly 0 matters, because the presses compare with 0.
void ControlHub::onFrame() { lockoutTimer = std::max(lockoutTimer - time().deltaTime(), 0.0f); }

bool ControlHub::pressGetIn() {
  if (lockoutTimer != 0.0f) return false;
  drivingRequest = true;
  lockoutTimer = kLockoutSeconds;
  if (carEntryMarker) carEntryMarker->setActive(false);
  return true;
}

bool ControlHub::pressGetOut() {
  if (lockoutTimer != 0.0f) return false;
  drivingRequest = false;
  lockoutTimer = kLockoutSeconds;
  return true;
}

}  // namespace platform
