#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

/// Turns its object every frame about its own x, y and z axes, in scaled time (a paused game
/// holds it still). Wheels, flags, rotating signs. At a rate of 0 the frames pass it by.
class Spin : public Component {
 public:
  Spin() = default;
  explicit Spin(glm::vec3 degreesPerSecond) : rate_(degreesPerSecond) {}

  /// Degrees per second about the local x, y and z axes.
  glm::vec3 rate() const { return rate_; }
  /// May be set at any time: it turns the object from the next time its frame hook comes round.
  void setRate(glm::vec3 degreesPerSecond) {
    rate_ = degreesPerSecond;
    wakeHooks(kFrameHook);
  }

 protected:
  void onFrame() override;

 private:
  glm::vec3 rate_{0.0f};
};

}  // namespace platform
