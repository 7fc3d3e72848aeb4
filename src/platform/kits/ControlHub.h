#pragma once

namespace platform {

/// The vehicle kit's control hub: the driving state that every vehicle and the on-screen
/// controls share. Class-level, so a new scene starts from whatever the last one left until
/// the level start clears it.
class ControlHub {
 public:
  static constexpr int kControlKeyboard = 1;
  static constexpr int kControlTouch = 2;

  /// The touch get-in / get-out request: set to board, cleared to leave.
  static inline bool drivingRequest = false;
  /// Driving inputs, 0..1 for the pedals and -1..1 for steering (negative is left).
  static inline float accelerationForward = 0.0f;
  static inline float accelerationBackward = 0.0f;
  static inline float steering = 0.0f;

  /// No request and idle inputs, as a level begins.
  static void resetDriving();
};

}  // namespace platform
