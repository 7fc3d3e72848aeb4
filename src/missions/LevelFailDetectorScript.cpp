/*
 * Schedules the level's failure when a collider tagged "PlayerCar" leaves the volume, logging the
 * tag of whatever leaves and logging it again once it proves to be the player's car.
 */
#include "missions/LevelFailDetectorScript.h"

#include "gameplay/GamePlayScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredReferences.h"
#include "platform/physics/Collider.h"

void LevelFailDetectorScript::onTriggerExit(platform::Collider& other) {
  const std::string& tag = other.gameObject().tag();
  log().info(tag);
  if (tag != "PlayerCar") return;
  log().info(tag);
  if (wired(gameplayscript, "gameplayscript")) startSequence(gameplayscript->CallLevelFailed(2.0f));
}

void LevelFailDetectorScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("gameplayscript", gameplayscript);
}
