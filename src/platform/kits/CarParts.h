#pragma once
#include "platform/kits/VehicleParts.h"

namespace platform {

/// A car's parts: the driver's door besides the common ones. Its own driver steps out and
/// stands beside the door handle.
class CarParts : public VehicleParts {
 public:
  GameObject* door = nullptr;  ///< turned about its local vertical axis to open

 protected:
  void takeDriverOut(GameObject& figure) override;
};

}  // namespace platform
