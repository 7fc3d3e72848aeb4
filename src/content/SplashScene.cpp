#include "content/Scenes.h"
#include "frontend/SplashSceen.h"

namespace content {

void buildSplash(platform::Scene& scene) {
  auto& splash = scene.createObject("SplashSceen");
  splash.addComponent<SplashSceen>();
}

}  // namespace content
