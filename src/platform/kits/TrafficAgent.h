#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"

namespace platform {

/// Who drives a vehicle; on the vehicle's root, beside its controller.
class TrafficAgent : public Component {
 public:
  static constexpr int kOff = 0;     ///< empty and switched off: stands, brakes held
  static constexpr int kEmpty = 1;   ///< empty and left switched on: rolls to a stop
  static constexpr int kAI = 2;      ///< driven by the traffic AI through the controller's inputs
  static constexpr int kPlayer = 3;  ///< driven by the player's keys, gamepad and touch pedals

  int controlStatus() const { return controlStatus_; }
  /// A change wakes the frame hooks of the vehicle's components that idle while it stands as it
  /// is (the engine sound waits for the player).
  void setControlStatus(int status);
  /// Counted up at every change of status, when set: the traffic that drives the vehicle looks
  /// for a change only then. Shared, as either may go first.
  std::shared_ptr<uint32_t> changes;

 private:
  int controlStatus_ = kOff;
};

}  // namespace platform
