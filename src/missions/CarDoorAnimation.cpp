/*
 * Plays the door clip forwards, then backwards 2 s later, both halves setting speed and time on
 * the same clip state because each must override what the other left there.
 */
#include "missions/CarDoorAnimation.h"

#include "platform/anim/ClipAnimation.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredReferences.h"

namespace {
constexpr const char* kDoorClip = "CarDoorAnimation";
}

void CarDoorAnimation::PlayAnimation() {
  log().info("playing");
  if (auto* animation = wired(doorOpeningAnimation, "doorOpeningAnimation")) {
    if (platform::ClipState* clip = animation->state(kDoorClip)) {
      clip->speed = 1.0f;
      clip->time = 0.0f;
    }
    animation->play(kDoorClip);
  }
  // Scheduled even when the animation is unset; PlayReverse checks it again after its wait.
  startSequence(PlayReverse());
}

platform::Sequence CarDoorAnimation::PlayReverse() {
  co_await platform::wait(2.0f);
  if (auto* animation = wired(doorOpeningAnimation, "doorOpeningAnimation")) {
    if (platform::ClipState* clip = animation->state(kDoorClip)) {
      clip->speed = -1.0f;
      clip->time = clip->length;
    }
    animation->play(kDoorClip);
  }
}

void CarDoorAnimation::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("doorOpeningAnimation", doorOpeningAnimation);
}
