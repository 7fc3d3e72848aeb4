#include "content/Scenes.h"

namespace content {

void registerScenes(platform::SceneManager& scenes) {
  scenes.registerScene(kSplashScene, buildSplash);
  scenes.registerScene(kMainMenuScene, buildMainMenu);
  scenes.registerScene(kGamePlayScene, buildGamePlay);
}

}  // namespace content
