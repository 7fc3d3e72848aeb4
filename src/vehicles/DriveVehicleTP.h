#pragma once
#include "vehicles/DriveVehicle.h"

/// Boarding that leaves the locomotion component alone and the on-foot camera on while seated
/// (the vehicle camera draws over it).
class DriveVehicleTP : public DriveVehicle {
 protected:
  void switchVariantParts(bool active) override;
  void handOverCarCamera() override;
};
