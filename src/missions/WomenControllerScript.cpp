/*
 * Handles both ends of the food's delivery: StartFood shows the carried tray and starts the mover,
 * and PlaceFood swaps the tray for the food on the table and schedules the level's completion.
 */
#include "missions/WomenControllerScript.h"

#include "gameplay/GamePlayScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Scene.h"
#include "platform/kits/PathMover.h"

namespace {

constexpr float kMealSeconds = 5.0f;  // from the food on the table to the level's completion

}  // namespace

void WomenControllerScript::StartFood() {
  if (wired(FoodHand, "FoodHand")) FoodHand->setActive(true);
  if (wired(animator, "animator")) animator->setBool("walk", true);
  if (wired(sp, "sp")) sp->start();
}

void WomenControllerScript::PlaceFood() {
  // "walk" is still true here; WomenPlaceTrayStateListener clears both bools on entering its
  // state.
  if (wired(animator, "animator")) animator->setBool("place", true);
  if (wired(Food, "Food")) Food->setActive(true);
  if (wired(FoodHand, "FoodHand")) FoodHand->setActive(false);
  // Without this object or its component the food is still placed, but no completion is scheduled.
  platform::GameObject* controller = scene().find("GamePlayScript");
  if (GamePlayScript* gameplay = controller ? controller->getComponent<GamePlayScript>() : nullptr)
    startSequence(gameplay->CallLevelComplete(kMealSeconds));
}

void WomenControllerScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("sp", sp);
  out.require("animator", animator);
  out.require("Food", Food);
  out.require("FoodHand", FoodHand);
}
