#pragma once
#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "vehicles/CharacterComponents.h"

namespace platform {
class Animator;
class BikeController;
class BikeParts;
class CarController;
class CarParts;
class GameObject;
class TrafficAgent;
}  // namespace platform

enum class PlayerCarStatus : int32_t { Idle = 0, OpenDoor = 1, inCar = 2, RollDoor = 3, Sit = 4, OutCar = 5, CloseDoor = 6 };
enum class PlayerBikeStatus : int32_t { Idle = 0, GettingOn = 1, Sit = 2, GettingOff = 3 };

/// The hero's boarding of cars and bikes: the trigger detection at a vehicle's door handle,
/// the get-in and get-out requests, and the two per-frame machines that walk him to the
/// handle, seat him, hand the view to the vehicle camera and give the vehicle to the player,
/// and back. DriveVehicleTP and DriveVehicleTPS are its two variants; they differ only in how
/// they switch the hero's parts and in the car's camera hand-over.
class DriveVehicle : public platform::Component {
 public:
  static constexpr float kApproachSpeed = 3.0f;   ///< units per second
  static constexpr float kApproachTurn = 250.0f;  ///< degrees per second

  CharacterComponents characterComponents;
  PlayerCarStatus playerCarStatus = PlayerCarStatus::Idle;
  PlayerBikeStatus playerBikeStatus = PlayerBikeStatus::Idle;
  bool gettingOnCar = false;
  bool gettingOnBike = false;
  platform::Animator* characterAnimator = nullptr;
  platform::CarParts* carParts = nullptr;
  platform::BikeParts* bikeParts = nullptr;
  platform::TrafficAgent* vehicleAgent = nullptr;
  platform::CarController* carController = nullptr;
  platform::BikeController* bikeController = nullptr;
  platform::GameObject* handleTrigger = nullptr;
  platform::GameObject* door = nullptr;
  platform::GameObject* sitPoint = nullptr;

  /// Switches the hero's physics parts off (false) for boarding or on (true) after getting out.
  void ComponentsStatus(bool active);
  /// One step of the car machine.
  void GetinCar();
  /// One step of the bike machine.
  void GetinBike();

  /// True while he sits in a car or on a bike (the machines' Sit states).
  bool seated() const;

  void onTriggerStay(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

 protected:
  void onStart() override;
  void onFrame() override;

  /// The variant's switching of the locomotion and the navigation obstacle.
  virtual void switchVariantParts(bool active) = 0;
  /// The variant's camera hand-over, every frame while seated in a car.
  virtual void handOverCarCamera() = 0;

  /// The vehicle camera takes the views of the vehicle's parts and follows the vehicle.
  void copyCameraSettings(bool fromBike);
  /// Enables or disables the vehicle camera's parts; each is named by the flags.
  void setVehicleCamera(bool controller, bool camera, bool listener, bool indicator, bool enabled);
  void setPlayerCamera(bool active);

 private:
  bool getInRequest() const;
  bool getOutRequest() const;
  float nt() const;
  void resetNt();
  void setStatus(const char* parameter, int value);
  /// The first state of both machines: seated in the vehicle's frame, parts off, on to the
  /// handle; once he stands there, the first boarding step's status, flag and state. True then.
  bool walkToHandle(const char* status, const char* driving, const char* state);
  /// Moves and turns the hero toward the point; true once he stands on it.
  bool approach(const platform::GameObject& point);
  void turnDoor(platform::GameObject* which, float yawDegrees, float degreesPerSecond);
  void playDoorSound(bool open);
  void release();
  void setGetInButton(bool active);
  void takeRequest();
};
