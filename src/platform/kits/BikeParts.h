#pragma once
#include "platform/kits/VehicleParts.h"

namespace platform {

/// A bike's parts. Its own rider drops off as a limp body: a free rigid body that falls and
/// rolls to rest.
class BikeParts : public VehicleParts {
 protected:
  void takeDriverOut(GameObject& figure) override;
};

}  // namespace platform
