#pragma once
#include "vehicles/DriveVehicle.h"

/// Boarding that switches the locomotion component with the hero's parts and turns the on-foot
/// camera off while seated.
class DriveVehicleTPS : public DriveVehicle {
 protected:
  void switchVariantParts(bool active) override;
  void handOverCarCamera() override;
};
