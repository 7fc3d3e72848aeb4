/*
 * Runs the pickup as one timed sequence, begun when a body tagged "PlayerCar" enters the zone. The
 * exit handler looks for the tag "Player" instead: such an exit clears isstarted, which cancels
 * the pickup during its first 3 s, and fails the level once ispresidentmoving is set. After the
 * first wait the sequence does not look at isstarted again and runs on to the motorcade's start.
 */
#include "missions/Level1ControllerScript.h"

#include "gameplay/GamePlayScript.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "missions/PresidentControllerScript.h"
#include "missions/ZoneSensing.h"
#include "missions/SplineMoveCarControllerScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace {

template <class T>
T* componentOf(platform::GameObject* object) {
  // Passes null through, so a lookup and its component need one check at the caller.
  return object ? object->getComponent<T>() : nullptr;
}

}  // namespace

void Level1ControllerScript::onStart() {
  gameplayscript = componentOf<GamePlayScript>(scene().find("GamePlayScript"));
}

void Level1ControllerScript::onTriggerEnter(platform::Collider& other) {
  if (isSensor(other)) return;
  // The flag keeps a second collider of the same car from starting another pickup.
  if (!other.gameObject().compareTag("PlayerCar") || isstarted) return;
  isstarted = true;
  startSequence(StartPresident());
}

void Level1ControllerScript::onTriggerExit(platform::Collider& other) {
  if (isSensor(other)) return;
  if (!other.gameObject().compareTag("Player")) return;
  if (ispresidentmoving) {
    // The zone goes off before the failure is scheduled, so that a further exit does not schedule
    // it again.
    if (auto* zone = gameObject().getComponent<platform::BoxCollider>()) zone->setEnabled(false);
    if (wired(gameplayscript, "gameplayscript")) startSequence(gameplayscript->CallLevelFailed(2.0f));
  }
  isstarted = false;
}

platform::Sequence Level1ControllerScript::StartPresident() {
  co_await platform::wait(3.0f);
  // A "Player" exit at 2 s ends the pickup here, with the marker still shown.
  if (!isstarted) co_return;
  if (wired(presidentPickUpPoint, "presidentPickUpPoint")) presidentPickUpPoint->setActive(false);
  if (wired(gameplayscript, "gameplayscript")) {
    if (auto* indicator = gameplayscript->vehicleIntelligentDistanceCalculator)
      indicator->targetDestination = presidentCar;
    gameplayscript->ShowPromptDialog("Wait President is coming dont move");
  }
  if (auto* president = componentOf<PresidentControllerScript>(wired(President, "President"))) president->Move();
  ispresidentmoving = true;

  co_await platform::wait(8.0f);
  // He must be attached before StartMovement below, or the car would drive off without him.
  if (wired(President, "President") && wired(Car1, "Car1")) President->setParent(Car1, true);

  co_await platform::wait(2.0f);
  if (wired(gameplayscript, "gameplayscript")) gameplayscript->ShowPromptDialog("Follow President Car");
  if (auto* car = componentOf<SplineMoveCarControllerScript>(wired(Car1, "Car1"))) car->StartMovement();
  if (auto* car = componentOf<SplineMoveCarControllerScript>(wired(Car2, "Car2"))) car->StartMovement();
}

void Level1ControllerScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("President", President);
  out.require("Car1", Car1);
  out.require("Car2", Car2);
  out.require("presidentPickUpPoint", presidentPickUpPoint);
  out.require("presidentCar", presidentCar);
}
