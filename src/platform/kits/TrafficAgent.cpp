/*
 * Stores who drives the vehicle; a real change is counted and wakes the frame hooks of every
 * component on the object.
 */
#include "platform/kits/TrafficAgent.h"

#include "platform/core/GameObject.h"

namespace platform {

void TrafficAgent::setControlStatus(int status) {
  if (status == controlStatus_) return;
  controlStatus_ = status;
  if (changes) ++*changes;
  GameObject& vehicle = gameObject();
  for (size_t i = 0; i < vehicle.componentCount(); ++i) vehicle.componentAt(i).wakeHooks(kFrameHook);
}

}  // namespace platform
