#include "content/Scenes.h"

#include "content/Sandboxes.h"

namespace content {

void registerScenes(platform::SceneManager& scenes) {
  scenes.registerScene(kSplashScene, buildSplash);
  scenes.registerScene(kMainMenuScene, buildMainMenu);
  scenes.registerScene(kGamePlayScene, buildGamePlay);
  registerSandboxes(scenes);
}

}  // namespace content
