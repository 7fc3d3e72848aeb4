/*
 * Ties scene names to their builders; the gameplay scene hands over a list of build pieces instead
 * of one function.
 */
#include "content/Scenes.h"

#include "content/Sandboxes.h"
#include "content/TitleCard.h"

namespace content {

void registerScenes(platform::SceneManager& scenes) {
  scenes.registerScene(kSplashScene, buildSplash);
  scenes.registerScene(kTitleScene, buildTitleScene);
  scenes.registerScene(kMainMenuScene, buildMainMenu);
  scenes.registerPiecedScene(kGamePlayScene, gamePlayPieces);
  registerSandboxes(scenes);
}

}  // namespace content
