/*
 * Forwards each press to the hub singleton when there is one; the level-2 retargeting that follows
 * needs no hub, only the level number and the chain of linked objects.
 */
#include "vehicles/ControlHubButtons.h"

#include "gameplay/GamePlayScript.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "missions/AnimationPlayerScript.h"
#include "platform/kits/ControlHub.h"
#include "state/GameConstants.h"

void ControlHubButtons::GetInButton_OnClick() {
  if (platform::ControlHub::Instance) platform::ControlHub::Instance->pressGetIn();
  // Whatever the lockout says.
  if (GameConstants::levelNo != 2 || !gamePlayScript || !gamePlayScript->playerIntelligentDistanceCalculator ||
      !gamePlayScript->level2Contoller)
    return;
  // GetOutButton_OnClick does not put the former target back.
  gamePlayScript->playerIntelligentDistanceCalculator->targetDestination = gamePlayScript->level2Contoller->RestuarentPoint;
}

void ControlHubButtons::GetOutButton_OnClick() {
  if (platform::ControlHub::Instance) platform::ControlHub::Instance->pressGetOut();
}
