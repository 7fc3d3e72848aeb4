/*
 * Runs the door clip forwards when a collider tagged "Player" enters the trigger and backwards
 * when one leaves. Both handlers go through playDoor, which sets speed and start time on the
 * clip's state before playing it. Entering also shows a prompt through the GamePlayScript found in
 * onStart, and switches the entrance marker off.
 */
#include "missions/AnimationPlayerScript.h"

#include "gameplay/GamePlayScript.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace {

constexpr const char* kDoorClip = "door2";

/// Sets the door clip going at `speed` from `time` (seconds into the clip).
void playDoor(platform::ClipAnimation* animation, float speed, bool fromEnd) {
  if (!animation) return;
  platform::ClipState* door = animation->state(kDoorClip);
  if (!door) return;
  door->speed = speed;
  // Speed -1 from time 0 would have nothing to run through, so the closing starts at the end: a
  // clip of 0.8 s runs from 0.8 down to 0.
  door->time = fromEnd ? door->length : 0.0f;
  animation->play(kDoorClip);
}

}  // namespace

void AnimationPlayerScript::onStart() {
  // If the object or its component is absent, the pointer stays null and entering skips the
  // prompt.
  if (platform::GameObject* controller = scene().find("GamePlayScript"))
    gameplayscript = controller->getComponent<GamePlayScript>();
}

void AnimationPlayerScript::onTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (gameplayscript) gameplayscript->ShowPromptDialog("Go and Eat Food");
  log().info("playing");
  playDoor(wired(doorOpeningAnimation, "doorOpeningAnimation"), 1.0f, false);
  if (wired(enterypointParticle, "enterypointParticle")) enterypointParticle->setActive(false);
}

void AnimationPlayerScript::onTriggerExit(platform::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  playDoor(wired(doorOpeningAnimation, "doorOpeningAnimation"), -1.0f, true);
}

void AnimationPlayerScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("doorOpeningAnimation", doorOpeningAnimation);
  out.require("enterypointParticle", enterypointParticle);
  out.require("RestuarentPoint", RestuarentPoint);
  out.require("sitOnChairPoint", sitOnChairPoint);
}
