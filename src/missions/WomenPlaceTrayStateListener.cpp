/*
 * Clears the bools "walk" and "place" when its animator state is entered.
 */
#include "missions/WomenPlaceTrayStateListener.h"

#include "platform/core/Log.h"

void WomenPlaceTrayStateListener::onStateEnter(platform::Animator& animator) {
  animator.log().info("hi i am playing");
  animator.setBool("walk", false);
  animator.setBool("place", false);
}
