#include "platform/kits/ControlHub.h"

namespace platform {

void ControlHub::resetDriving() {
  drivingRequest = false;
  accelerationForward = 0.0f;
  accelerationBackward = 0.0f;
  steering = 0.0f;
}

}  // namespace platform
