#pragma once

namespace platform {

/// The vehicle kit's control hub: the driving state that every vehicle and the on-screen
/// controls share. Class-level, so a new scene starts from whatever the last one left until
/// the level start clears it.
///
/// The sanctioned exception among the kits: the game reaches the hub globally, as it does its
/// own class-level state (the game state, the level table, the ad facade), so the hub is the one
/// global of platform/kits, next to the traffic manager. Every other kit is reached through
/// references, takes its tuning as a settings struct with defaults and units, and knows no game
/// names. Tests put the hub back with resetDriving().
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
