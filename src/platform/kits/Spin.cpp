#include "platform/kits/Spin.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {

void Spin::onFrame() {
  if (rate == glm::vec3(0.0f)) return;
  gameObject().rotate(rate * time().deltaTime());
}

}  // namespace platform
