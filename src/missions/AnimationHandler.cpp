/*
 * Freezes the object's default clip for a second, then lets it run on. PauseAnimation() stops it
 * and starts the sequence that sets it going again.
 */
#include "missions/AnimationHandler.h"

#include "platform/anim/ClipAnimation.h"
#include "platform/core/GameObject.h"

namespace {

constexpr float kPauseSeconds = 1.0f;

// Null without an animation component, so callers test the result.
platform::ClipState* defaultClip(platform::ClipAnimation* animation) {
  return animation ? animation->state(animation->clip) : nullptr;
}

}  // namespace

void AnimationHandler::onStart() { animationComponent = gameObject().getComponent<platform::ClipAnimation>(); }

void AnimationHandler::PauseAnimation() {
  if (platform::ClipState* clip = defaultClip(animationComponent)) clip->speed = 0.0f;
  startSequence(PlayAgain());
}

platform::Sequence AnimationHandler::PlayAgain() {
  co_await platform::wait(kPauseSeconds);
  // Resumes at speed 1, whatever the speed was before.
  if (platform::ClipState* clip = defaultClip(animationComponent)) clip->speed = 1.0f;
}
