#include "vehicles/DriveVehicleTP.h"

#include "platform/physics/NavigationObstacle.h"

void DriveVehicleTP::switchVariantParts(bool active) {
  // The obstacle follows only when a locomotion component is set; the locomotion never.
  if (characterComponents.myLocomotion && characterComponents.myObstacle)
    characterComponents.myObstacle->setEnabled(active);
}

void DriveVehicleTP::handOverCarCamera() {
  copyCameraSettings(false);
  setVehicleCamera(true, true, true, true, true);
}
