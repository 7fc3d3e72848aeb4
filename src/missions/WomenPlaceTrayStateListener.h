#pragma once
#include "platform/anim/Animator.h"

/// On the wife's tray-placing state: once she has begun to put the tray down she neither walks
/// nor places any more, so her state machine settles.
class WomenPlaceTrayStateListener : public platform::AnimatorStateListener {
 public:
  void onStateEnter(platform::Animator& animator) override;
};
