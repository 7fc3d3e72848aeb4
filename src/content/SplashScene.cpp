#include "content/Scenes.h"
#include "content/TitleCard.h"
#include "frontend/SplashSceen.h"

namespace content {

void buildSplash(platform::Scene& scene) {
  buildTitleCard(scene);
  auto& splash = scene.createObject("SplashSceen");
  splash.addComponent<SplashSceen>();
}

}  // namespace content
