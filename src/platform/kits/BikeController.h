#pragma once
#include "platform/kits/VehicleController.h"

namespace platform {

/// A bike's controller: the vehicle controller whose body leans into turns (up to the
/// settings' `maxLean`, 30 degrees unless told) but never tips: the model stays upright and
/// only the drawn body, with its rider, rolls.
class BikeController : public VehicleController {
 public:
  BikeController();

 protected:
  glm::quat bodyRotation() const override;
};

}  // namespace platform
