/*
 * Builds the splash scene from the shared title card, an object running SplashSceen and another
 * carrying the TouchStickHider.
 */
#include "content/Scenes.h"
#include "content/TitleCard.h"
#include "frontend/SplashSceen.h"
#include "platform/input/TouchStickHider.h"

namespace content {

void buildSplash(platform::Scene& scene) {
  buildTitleCard(scene);
  auto& splash = scene.createObject("SplashSceen");
  splash.addComponent<SplashSceen>();
  scene.createObject("TouchStickHider").addComponent<platform::TouchStickHider>();
}

}  // namespace content
