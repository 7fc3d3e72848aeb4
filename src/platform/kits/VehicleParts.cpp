#include "platform/kits/VehicleParts.h"

#include "platform/core/GameObject.h"

namespace platform {

void VehicleParts::setDriverAboard(bool aboard) {
  driverAboard_ = aboard;
  wakeHooks(kFrameHook);
}

void VehicleParts::setDriverFigure(GameObject* figure) {
  driverFigure_ = figure;
  wakeHooks(kFrameHook);
}

void VehicleParts::onFrame() {
  if (!driverAboard_ && !driverOut_ && driverFigure_) {
    driverOut_ = true;
    takeDriverOut(*driverFigure_);
  }
  idleHooks(kFrameHook);  // until a setter changes what it has to do
}

}  // namespace platform
