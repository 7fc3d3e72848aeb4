/*
 * Starts a coroutine that suspends for the delay, letting frames continue, then loads the menu.
 */
#include "frontend/SplashSceen.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "state/SceneNames.h"

void SplashSceen::onStart() { startSequence(loadMenuLater()); }

platform::Sequence SplashSceen::loadMenuLater() {
  co_await platform::wait(2.5f);
  scene().scenes().loadScene(kMainMenuScene);
}
