#include "content/Scenes.h"

#include "content/FamilyContent.h"

namespace content {

void registerScenes(platform::SceneManager& scenes) {
  scenes.registerScene(kSplashScene, buildSplash);
  scenes.registerScene(kMainMenuScene, buildMainMenu);
  scenes.registerScene(kGamePlayScene, buildGamePlay);
  scenes.registerScene("FamilySandbox", buildFamilySandbox);
}

}  // namespace content
