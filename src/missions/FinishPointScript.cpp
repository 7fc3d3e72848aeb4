/*
 * Runs a timed drop-off when a body tagged "Player" enters the zone. Entry sets isstarted and
 * starts StartPresident, whose first wait leaves time for an exit to clear the flag. After that
 * the sequence runs to its end, using the president's animator, the car door, GamePlayScript and
 * PresidentControllerScript in turn.
 */
#include "missions/FinishPointScript.h"

#include "gameplay/GamePlayScript.h"
#include "missions/CarDoorAnimation.h"
#include "missions/PresidentControllerScript.h"
#include "missions/ZoneSensing.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

void FinishPointScript::onTriggerEnter(platform::Collider& other) {
  if (isSensor(other)) return;
  if (!other.gameObject().compareTag("Player") || isstarted) return;
  isstarted = true;
  startSequence(StartPresident());
}

void FinishPointScript::onTriggerExit(platform::Collider& other) {
  if (isSensor(other)) return;
  if (!other.gameObject().compareTag("Player")) return;
  // Switching the zone off keeps a new entry from starting a second StartPresident beside the one
  // still waiting.
  if (isstarted)
    if (auto* zone = gameObject().getComponent<platform::BoxCollider>()) zone->setEnabled(false);
  isstarted = false;
}

platform::Sequence FinishPointScript::StartPresident() {
  co_await platform::wait(3.0f);
  // After an exit at 2 s the flag is false here at 3 s, and nothing has been moved yet.
  if (!isstarted) co_return;
  if (auto* zone = gameObject().getComponent<platform::BoxCollider>()) zone->setEnabled(false);
  platform::GameObject* president = PresidentAnimator ? &PresidentAnimator->gameObject() : nullptr;
  if (wired(president, "PresidentAnimator") && wired(pposition, "pposition"))
    president->setPosition(pposition->position());
  if (wired(cardooranimation, "cardooranimation")) cardooranimation->PlayAnimation();
  // PresidentControllerScript::LastPoint sets this bool when a path ends.
  if (PresidentAnimator) PresidentAnimator->setBool("car", false);
  ispresidentmoving = true;

  co_await platform::wait(1.5f);
  platform::GameObject* controller = scene().find("GamePlayScript");
  // Started as its own sequence, so the walk below begins without waiting out the 2 s.
  if (auto* gameplay = controller ? controller->getComponent<GamePlayScript>() : nullptr)
    startSequence(gameplay->CallLevelComplete(2.0f));
  if (auto* walker = president ? president->getComponent<PresidentControllerScript>() : nullptr)
    walker->ChangePath(path);
}

void FinishPointScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("PresidentAnimator", PresidentAnimator);
  out.require("pposition", pposition);
  out.require("cardooranimation", cardooranimation);
}
