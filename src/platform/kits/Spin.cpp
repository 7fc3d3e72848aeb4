#include "platform/kits/Spin.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {

void Spin::onFrame() {
  if (rate_ == glm::vec3(0.0f)) return idleHooks(kFrameHook);  // until a rate is set
  gameObject().rotate(rate_ * time().deltaTime());
}

}  // namespace platform
