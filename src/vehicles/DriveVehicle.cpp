/*
 * Moves the hero in and out of vehicles by two state machines paced by the animator's progress
 * through its clip. onTriggerStay records the vehicle's parts and raises one of the gettingOn
 * flags; onFrame then runs one step of the matching machine per frame until the machine clears the
 * flag. The first state waits for the hero to reach the handle, the later ones watch nt() and
 * reset it as they move on, and the seated state also waits for a get-out request. Cameras and
 * vehicle control change hands in the seated state and go back on the way out.
 */
#include "vehicles/DriveVehicle.h"

#include <algorithm>
#include <cmath>

#include "gameplay/IntelligentDistanceCalculator.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/BikeController.h"
#include "platform/kits/BikeParts.h"
#include "platform/kits/CarController.h"
#include "platform/kits/CarParts.h"
#include "platform/kits/ControlHub.h"
#include "platform/kits/TrafficAgent.h"
#include "platform/kits/TrafficManager.h"
#include "platform/kits/VehicleCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

using platform::ControlHub;
using platform::GameObject;
using platform::TrafficAgent;
using platform::TrafficManager;

namespace {

constexpr float kSeatTurn = 500.0f;  // degrees per second, the hero squaring up in the seat
// How close counts as standing on a point: a parented position or rotation read back after
// being set carries a rounding error of the parent's transform.
constexpr float kReachedDistance = 1e-3f;
// A dot product one float step below 1 already comes out of degreesBetween as about 0.04 degrees,
// so a much tighter limit might not be met by a hero who is in place.
constexpr float kReachedDegrees = 0.05f;

// q and -q are the same rotation, hence the absolute value; the cap at 1 keeps acos from returning
// NaN when rounding pushes the dot product just past it.
float degreesBetween(glm::quat a, glm::quat b) {
  const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

glm::quat rotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
  const float angle = degreesBetween(from, to);
  if (angle <= maxDegrees || angle <= 0.0f) return to;
  return glm::slerp(from, to, maxDegrees / angle);
}

glm::quat yawRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

}  // namespace

void DriveVehicle::onStart() { characterAnimator = gameObject().getComponent<platform::Animator>(); }

void DriveVehicle::onFrame() {
  if (gettingOnCar)
    GetinCar();
  else if (gettingOnBike)
    GetinBike();
}

// The car flag outranks the bike flag, in the same order as onFrame, so the state of a machine
// that is not running is not reported.
bool DriveVehicle::seated() const {
  return (gettingOnCar && playerCarStatus == PlayerCarStatus::Sit) ||
         (gettingOnBike && !gettingOnCar && playerBikeStatus == PlayerBikeStatus::Sit);
}

// ---- requests -------------------------------------------------------------------------------

bool DriveVehicle::getInRequest() const {
  const ControlHub* hub = ControlHub::Instance;
  if (!hub) return false;
  const int mode = hub->controlMode();
  return (mode == ControlHub::kControlKeyboard && scene().input().keyHeld(platform::Key::F)) ||
         (mode == ControlHub::kControlTouch && ControlHub::drivingRequest);
}

// The keyboard uses F for both directions, so the machine's state decides which one a press means;
// touch tells them apart by the value of drivingRequest.
bool DriveVehicle::getOutRequest() const {
  const ControlHub* hub = ControlHub::Instance;
  if (!hub) return false;
  const int mode = hub->controlMode();
  return (mode == ControlHub::kControlKeyboard && scene().input().keyHeld(platform::Key::F)) ||
         (mode == ControlHub::kControlTouch && !ControlHub::drivingRequest);
}

// A player who taps F to board (a latched key) asked once: the request is used up when taken.
void DriveVehicle::takeRequest() { scene().input().releaseLatch(platform::Key::F); }

void DriveVehicle::setGetInButton(bool active) {
  if (ControlHub::Instance && ControlHub::Instance->getInButton) ControlHub::Instance->getInButton->setActive(active);
}

// ---- trigger detection ----------------------------------------------------------------------

void DriveVehicle::onTriggerStay(platform::Collider& other) {
  if (!other.gameObject().compareTag("HandleTrigger")) return;
  setGetInButton(true);
  if (!getInRequest()) return;
  GameObject& root = other.gameObject().root();
  if (auto* parts = root.getComponent<platform::CarParts>()) {
    carParts = parts;
    vehicleAgent = root.getComponent<TrafficAgent>();
    carController = root.getComponent<platform::CarController>();
    door = parts->door;
    handleTrigger = parts->handleTrigger;
    sitPoint = parts->sitPoint;
    gettingOnCar = true;
    gettingOnBike = false;
    setGetInButton(false);
    takeRequest();
  }
  if (auto* parts = root.getComponent<platform::BikeParts>()) {
    bikeParts = parts;
    vehicleAgent = root.getComponent<TrafficAgent>();
    bikeController = root.getComponent<platform::BikeController>();
    handleTrigger = parts->handleTrigger;
    sitPoint = parts->sitPoint;
    gettingOnCar = false;
    gettingOnBike = true;
    setGetInButton(false);
    takeRequest();
  }
}

void DriveVehicle::onTriggerExit(platform::Collider& other) {
  if (other.gameObject().compareTag("HandleTrigger")) setGetInButton(false);
}

// ---- the hero's parts -----------------------------------------------------------------------

void DriveVehicle::ComponentsStatus(bool active) {
  // Kinematic is the inverse of active: physics must not push him while approach() places him.
  // walkToHandle calls this on every frame of the walk, so it and switchVariantParts have to bear
  // being repeated with the same value.
  if (characterComponents.myPhysicsBody) characterComponents.myPhysicsBody->setKinematic(!active);
  if (characterComponents.myCollider) characterComponents.myCollider->setEnabled(active);
  switchVariantParts(active);
}

// ---- shared steps ---------------------------------------------------------------------------

float DriveVehicle::nt() const { return characterAnimator ? characterAnimator->normalizedTime() : 0.0f; }

// Needed with each move to a state that reads nt(): the old clip's 1.0 would otherwise let the
// next state finish at once. Without an animator nt() stays 0 and the machines wait in the state
// after Idle.
void DriveVehicle::resetNt() {
  if (characterAnimator) characterAnimator->setNormalizedTime(0.0f);
}

// The values sent match the enum numbers, such as CarStatus 4 for PlayerCarStatus::Sit, but are
// written as bare literals, so enum and calls have to change together. The return to Idle sends
// none.
void DriveVehicle::setStatus(const char* parameter, int value) {
  if (characterAnimator) characterAnimator->setFloat(parameter, float(value));
}

bool DriveVehicle::approach(const GameObject& point) {
  GameObject& hero = gameObject();
  const float dt = time().deltaTime();
  const glm::vec3 to = point.position() - hero.position();
  const float distance = glm::length(to);
  const float step = kApproachSpeed * dt;
  if (step > 0.0f) {  // paused: not even a rounding error's worth of movement
    // The last step lands on the point instead of overshooting it; this branch also covers a
    // distance of 0, which would otherwise divide by zero.
    hero.setPosition(distance <= step ? point.position() : hero.position() + to * (step / distance));
    hero.setRotation(rotateTowards(hero.rotation(), point.rotation(), kApproachTurn * dt));
  }
  return glm::length(point.position() - hero.position()) <= kReachedDistance &&
         degreesBetween(hero.rotation(), point.rotation()) <= kReachedDegrees;
}

// The yaw is in the door's local frame, 0 being shut. A 45-degree swing takes 0.15 s at 300
// degrees per second and 0.18 s at 250; a door still turning when the state moves on stops where
// it is, as each call makes one frame's step.
void DriveVehicle::turnDoor(GameObject* which, float yawDegrees, float degreesPerSecond) {
  if (!which || time().deltaTime() <= 0.0f) return;
  which->setLocalRotation(rotateTowards(which->localRotation(), yawRotation(yawDegrees), degreesPerSecond * time().deltaTime()));
}

void DriveVehicle::playDoorSound(bool open) {
  if (!carController) return;
  platform::AudioSource* sound = open ? carController->openDoorSound : carController->closeDoorSound;
  if (sound) sound->play();
}

void DriveVehicle::release() {
  GameObject& hero = gameObject();
  // He leaves the vehicle's hierarchy before his body turns dynamic and his collider comes back.
  hero.setParent(nullptr, true);
  ComponentsStatus(true);
}

// ---- camera hand-over -----------------------------------------------------------------------

void DriveVehicle::copyCameraSettings(bool fromBike) {
  TrafficManager* manager = TrafficManager::Instance;
  if (!manager || !manager->vehicleCamera) return;
  const platform::VehicleParts* parts = fromBike ? static_cast<const platform::VehicleParts*>(bikeParts)
                                                 : static_cast<const platform::VehicleParts*>(carParts);
  if (parts) {
    const auto& s = parts->cameraSettings;
    manager->vehicleCamera->views = s.views;
    manager->vehicleCamera->distance = s.distance;
    manager->vehicleCamera->height = s.height;
    manager->vehicleCamera->angle = s.angle;
  }
  if (handleTrigger) manager->vehicleCamera->target = &handleTrigger->root();
}

// The first four flags pick the parts and `enabled` is the value they get; a part whose flag is
// false keeps its state, which lets a caller switch them in separate calls.
void DriveVehicle::setVehicleCamera(bool controller, bool camera, bool listener, bool indicator, bool enabled) {
  TrafficManager* manager = TrafficManager::Instance;
  if (!manager || !manager->vehicleCamera) return;
  GameObject& object = manager->vehicleCamera->gameObject();
  if (controller) manager->vehicleCamera->setEnabled(enabled);
  if (auto* c = object.getComponent<platform::Camera>(); c && camera) c->setEnabled(enabled);
  if (auto* l = object.getComponent<platform::AudioListener>(); l && listener) l->setEnabled(enabled);
  if (auto* i = object.getComponent<IntelligentDistanceCalculator>(); i && indicator) i->setEnabled(enabled);
}

void DriveVehicle::setPlayerCamera(bool active) {
  TrafficManager* manager = TrafficManager::Instance;
  if (manager && manager->playerCamera) manager->playerCamera->setActive(active);
}

// ---- the car machine ------------------------------------------------------------------------

bool DriveVehicle::walkToHandle(const char* status, const char* driving, const char* state) {
  if (!sitPoint || !handleTrigger) return false;
  // As a child of the seat he is carried along if the vehicle moves during boarding; approach()
  // then closes only the remaining gap.
  gameObject().setParent(sitPoint, true);
  ComponentsStatus(false);
  if (!approach(*handleTrigger)) return false;
  resetNt();
  setStatus(status, 1);
  if (characterAnimator) {
    characterAnimator->setBool(driving, true);
    characterAnimator->play(state, 0);
  }
  return true;
}

void DriveVehicle::GetinCar() {
  GameObject& hero = gameObject();
  switch (playerCarStatus) {
    case PlayerCarStatus::Idle:
      if (walkToHandle("CarStatus", "DriveCar", "Drive Car")) {
        playDoorSound(true);
        playerCarStatus = PlayerCarStatus::OpenDoor;
      }
      return;
    case PlayerCarStatus::OpenDoor:
      // The end of the clip is tested before the window, so the door swings only from 0.6 up to
      // 1.0. The states below that have a window test the later limit first as well.
      if (nt() >= 1.0f) {
        setStatus("CarStatus", 2);
        resetNt();
        playerCarStatus = PlayerCarStatus::inCar;
      } else if (nt() > 0.6f) {
        turnDoor(door, 45.0f, 300.0f);
      }
      return;
    case PlayerCarStatus::inCar:
      if (carParts) carParts->setDriverAboard(false);
      if (nt() >= 1.0f) {
        setStatus("CarStatus", 3);
        resetNt();
        playerCarStatus = PlayerCarStatus::RollDoor;
      } else if (nt() > 0.3f) {
        if (sitPoint) approach(*sitPoint);
      } else if (time().deltaTime() > 0.0f) {
        // He is a child of the seat, so the identity rotation means facing as the seat does. He
        // turns on the spot until 0.3, then approach() moves him in.
        hero.setLocalRotation(rotateTowards(hero.localRotation(), glm::quat(1, 0, 0, 0), kSeatTurn * time().deltaTime()));
      }
      return;
    case PlayerCarStatus::RollDoor:
      if (nt() >= 1.0f) {
        setStatus("CarStatus", 4);
        resetNt();
        playDoorSound(false);
        playerCarStatus = PlayerCarStatus::Sit;
      } else if (nt() > 0.5f) {
        turnDoor(door, 0.0f, 250.0f);
      }
      return;
    case PlayerCarStatus::Sit:
      handOverCarCamera();
      if (vehicleAgent) vehicleAgent->setControlStatus(TrafficAgent::kPlayer);
      // Entering Sit reset nt(), so a key still held from boarding cannot take him out before this
      // clip has run through once.
      if (nt() >= 1.0f && getOutRequest()) {
        setStatus("CarStatus", 5);
        resetNt();
        // Overrides the kPlayer written just above in this frame; with the state leaving Sit
        // below, kPlayer is not written again.
        if (vehicleAgent) vehicleAgent->setControlStatus(TrafficAgent::kEmpty);
        playDoorSound(true);
        playerCarStatus = PlayerCarStatus::OutCar;
        // A latch left set would be read by onTriggerStay as a get-in request once he is back at
        // the handle.
        takeRequest();
      }
      return;
    case PlayerCarStatus::OutCar:
      if (nt() >= 1.0f) {
        setStatus("CarStatus", 6);
        resetNt();
        playerCarStatus = PlayerCarStatus::CloseDoor;
      } else if (nt() > 0.3f) {
        if (handleTrigger) approach(*handleTrigger);
      } else if (nt() > 0.1f) {
        turnDoor(door, 45.0f, 250.0f);
      }
      return;
    case PlayerCarStatus::CloseDoor:
      setPlayerCamera(true);
      setVehicleCamera(true, true, true, true, false);
      if (nt() > 0.5f) {
        gettingOnCar = false;
        release();
        playDoorSound(false);
        // approach() gave him the handle's full rotation; only the yaw is kept, so that he stands
        // upright after leaving a tilted vehicle.
        hero.setEulerAngles({0.0f, hero.eulerAngles().y, 0.0f});
        playerCarStatus = PlayerCarStatus::Idle;
      } else if (nt() > 0.2f) {
        auto* parts = handleTrigger ? handleTrigger->root().getComponent<platform::CarParts>() : nullptr;
        if (parts) turnDoor(parts->door, 0.0f, 250.0f);
        if (characterAnimator) characterAnimator->setBool("DriveCar", false);
      }
      return;
  }
}

// ---- the bike machine -----------------------------------------------------------------------

void DriveVehicle::GetinBike() {
  GameObject& hero = gameObject();
  switch (playerBikeStatus) {
    case PlayerBikeStatus::Idle:
      if (walkToHandle("BikeStatus", "DriveBike", "Drive Bike")) playerBikeStatus = PlayerBikeStatus::GettingOn;
      return;
    case PlayerBikeStatus::GettingOn:
      if (bikeParts) bikeParts->setDriverAboard(false);
      if (nt() >= 1.0f) {
        setStatus("BikeStatus", 2);
        resetNt();
        playerBikeStatus = PlayerBikeStatus::Sit;
      } else if (nt() > 0.4f) {
        if (sitPoint) approach(*sitPoint);
      }
      return;
    case PlayerBikeStatus::Sit:
      setPlayerCamera(false);
      copyCameraSettings(true);
      setVehicleCamera(true, true, true, true, true);
      if (vehicleAgent) vehicleAgent->setControlStatus(TrafficAgent::kPlayer);
      if (nt() >= 1.0f && getOutRequest()) {
        setStatus("BikeStatus", 3);
        resetNt();
        if (vehicleAgent) vehicleAgent->setControlStatus(TrafficAgent::kEmpty);
        playerBikeStatus = PlayerBikeStatus::GettingOff;
        takeRequest();
      }
      return;
    case PlayerBikeStatus::GettingOff:
      setPlayerCamera(true);
      setVehicleCamera(true, true, true, true, false);
      // Lets him go at 0.8 without waiting for the clip's end; the move back to the handle has the
      // window from 0.4.
      if (nt() > 0.8f) {
        gettingOnBike = false;
        release();
        hero.setEulerAngles({0.0f, hero.eulerAngles().y, 0.0f});
        playerBikeStatus = PlayerBikeStatus::Idle;
      } else if (nt() > 0.4f) {
        if (handleTrigger) approach(*handleTrigger);
        if (characterAnimator) characterAnimator->setBool("DriveBike", false);
      }
      return;
  }
}
