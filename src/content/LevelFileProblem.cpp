/*
 * Starts a timed wait that ends in the button's own handler, so whichever comes first leaves for
 * the menu.
 */
#include "content/LevelFileProblem.h"

#include "gameplay/GamePlayScript.h"
#include "platform/core/RequiredReferences.h"

namespace content {

void LevelFileProblem::onStart() { startSequence(backLater()); }

platform::Sequence LevelFileProblem::backLater() {
  co_await platform::wait(seconds);
  BackToMenu_OnClick();
}

void LevelFileProblem::BackToMenu_OnClick() {
  // With `gameplay` unwired this returns before `leaving_` is set, so a later call can still
  // leave.
  if (leaving_ || !wired(gameplay, "gameplay")) return;
  leaving_ = true;
  gameplay->MainMenuButton_OnClick();
}

void LevelFileProblem::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("gameplay", gameplay);
}

}  // namespace content
