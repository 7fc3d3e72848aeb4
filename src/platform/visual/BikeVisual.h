#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/visual/Palette.h"
#include "platform/visual/VisualPart.h"

namespace platform {

/// A motorbike drawn from parts, its wheels turning with the distance covered.
/// Origin on the ground between the wheels, facing +Z.
class BikeVisual : public Component {
 public:
  BikeVisual() = default;
  explicit BikeVisual(glm::vec3 paint) : paint(paint) {}

  glm::vec3 paint = palette::kCarBlue;
  float wheelRadius = 0.32f;
  float wheelBase = 1.4f;  ///< metres between the axles

  /// Where a rider's feet-origin goes (seat height minus the seated hip height), bike space.
  glm::vec3 seatPoint() const;
  float wheelSpin() const { return wheelSpin_; }
  void appendParts(std::vector<VisualPart>& out) const;

 protected:
  void onLateFrame() override;

 private:
  glm::vec3 lastPosition_{0.0f};
  uint32_t lastVersion_ = 0;  // the bike object's transform version when last read
  bool hasLast_ = false;
  bool stoodBefore_ = false;  // the last frame found it where the one before had
  float wheelSpin_ = 0.0f;
};

}  // namespace platform
