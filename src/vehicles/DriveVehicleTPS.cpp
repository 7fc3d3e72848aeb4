/*
 * Switches locomotion and obstacle independently of each other, and turns the vehicle camera on
 * before the on-foot one goes off, with listener and indicator following last.
 */
#include "vehicles/DriveVehicleTPS.h"

#include "platform/kits/ThirdPersonLocomotion.h"
#include "platform/physics/NavigationObstacle.h"

void DriveVehicleTPS::switchVariantParts(bool active) {
  if (characterComponents.myLocomotion) characterComponents.myLocomotion->setEnabled(active);
  if (characterComponents.myObstacle) characterComponents.myObstacle->setEnabled(active);
}

void DriveVehicleTPS::handOverCarCamera() {
  setVehicleCamera(true, true, false, false, true);
  setPlayerCamera(false);
  copyCameraSettings(false);
  setVehicleCamera(false, false, true, true, true);
}
