#include "platform/kits/VehicleParts.h"

#include "platform/core/GameObject.h"

namespace platform {

void VehicleParts::onFrame() {
  if (driverAboard || driverOut_ || !driverFigure) return;
  driverOut_ = true;
  takeDriverOut(*driverFigure);
}

}  // namespace platform
