#pragma once
#include "platform/kits/VehicleController.h"

namespace platform {

class AudioSource;

/// A car's controller: the vehicle controller with the door sounds that boarding plays.
class CarController : public VehicleController {
 public:
  AudioSource* openDoorSound = nullptr;
  AudioSource* closeDoorSound = nullptr;
};

}  // namespace platform
