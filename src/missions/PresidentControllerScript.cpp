/*
 * Walks the president along a PathMover and seats him when a path ends. Move and ChangePath start
 * the same mover and set "walk". The end listener added in onStart calls LastPoint, which plays
 * the door and leaves the seating to PositionChange.
 */
#include "missions/PresidentControllerScript.h"

#include <string>

#include "missions/CarDoorAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredReferences.h"
#include "platform/kits/PathMover.h"

void PresidentControllerScript::onStart() {
  pathMover = gameObject().getComponent<platform::PathMover>();
  if (!wired(pathMover, "pathMover")) return;
  log().info(std::to_string(pathMover->waypointCount()));
  // Once, for this path and every later one.
  pathMover->addEndListener([this] { LastPoint(); });
}

void PresidentControllerScript::Move() {
  if (wired(pathMover, "pathMover")) pathMover->start();
  if (wired(animator, "animator")) animator->setBool("walk", true);
}

void PresidentControllerScript::ChangePath(platform::WaypointPath path) {
  if (wired(pathMover, "pathMover")) {
    // The path is replaced before start, so that the walk begins on the new one.
    pathMover->setPath(std::move(path));
    pathMover->start();
  }
  if (wired(animator, "animator")) animator->setBool("walk", true);
}

void PresidentControllerScript::LastPoint() {
  log().info("hi i am called");
  // A path given through ChangePath ends here too, with "car" set and a move to point.
  if (wired(animator, "animator")) animator->setBool("car", true);
  if (wired(cardooranimatio, "cardooranimatio")) cardooranimatio->PlayAnimation();
  startSequence(PositionChange());
}

platform::Sequence PresidentControllerScript::PositionChange() {
  co_await platform::wait(1.0f);
  // Stopped first, so that the mover does not carry him off point again.
  if (wired(pathMover, "pathMover")) pathMover->stop();
  if (wired(point, "point")) {
    gameObject().setPosition(point->position());
    gameObject().setRotation(point->rotation());
  }
}

void PresidentControllerScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("animator", animator);
  out.require("point", point);
  out.require("cardooranimatio", cardooranimatio);
}
