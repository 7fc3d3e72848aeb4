#pragma once
#include "platform/core/Component.h"

namespace platform {

class GameObject;

/// The vehicle kit's control hub: the driving state that every vehicle and the on-screen
/// controls share, and the on-screen get-in and get-out buttons with their lockout. The driving
/// state is class-level, so a new scene starts from whatever the last one left until the level
/// start clears it; the hub object of the live scene is `Instance`.
///
/// The sanctioned exception among the kits: the game reaches the hub globally, as it does its
/// own class-level state (the game state, the level table, the ad facade), so the hub is the one
/// global of platform/kits, next to the traffic manager. Every other kit is reached through
/// references, takes its tuning as a settings struct with defaults and units, and knows no game
/// names. Tests put the hub back with resetDriving().
///
/// Touch buttons: a press is taken only while the lockout timer stands at 0; a taken press
/// sets or clears `drivingRequest` and starts the lockout of `kLockoutSeconds`, which counts
/// down in scaled frame time (it stands while the game is paused).
class ControlHub : public Component {
 public:
  static constexpr int kControlKeyboard = 1;
  static constexpr int kControlTouch = 2;
  static constexpr float kLockoutSeconds = 3.0f;

  /// The touch get-in / get-out request: set to board, cleared to leave.
  static inline bool drivingRequest = false;
  /// Driving inputs of the touch pedals and steering: 0..1 for the pedals and -1..1 for
  /// steering (negative is left). Vehicles driven by the player add them to the keys.
  static inline float accelerationForward = 0.0f;
  static inline float accelerationBackward = 0.0f;
  static inline float steering = 0.0f;
  /// The hub of the live scene; null when none is.
  static inline ControlHub* Instance = nullptr;

  /// No request and idle inputs, as a level begins.
  static void resetDriving();
  /// 1 keyboard, 2 touch: the engine input's control mode.
  int controlMode() const;

  GameObject* getInButton = nullptr;   ///< shown while the hero stands at a door handle
  GameObject* getOutButton = nullptr;  ///< shown while he sits in a vehicle
  GameObject* carEntryMarker = nullptr;  ///< hidden by the first accepted get-in press
  /// Seconds until the next button press is taken; counts down to 0.
  float lockoutTimer = 0.0f;

  /// The get-in button's kit part: true when the press was taken (request set, lockout
  /// started, entry marker hidden).
  bool pressGetIn();
  /// The get-out button's kit part: true when taken (request cleared, lockout started).
  bool pressGetOut();

 protected:
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;
};

}  // namespace platform
