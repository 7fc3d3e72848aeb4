#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

/// Turns its object every frame about its own x, y and z axes, in scaled time (a paused game
/// holds it still). Wheels, flags, rotating signs.
class Spin : public Component {
 public:
  Spin() = default;
  explicit Spin(glm::vec3 degreesPerSecond) : rate(degreesPerSecond) {}

  /// Degrees per second about the local x, y and z axes; may be written at any time and takes
  /// effect from the next frame.
  glm::vec3 rate{0.0f};

 protected:
  void onFrame() override;
};

}  // namespace platform
