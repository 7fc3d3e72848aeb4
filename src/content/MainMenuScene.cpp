#include "content/Scenes.h"
#include "content/TitleCard.h"
#include "content/UiBuilder.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Preferences.h"
#include "state/GameConstants.h"

namespace content {

// Until the menus with level and car selection are in, the main menu starts the first level.
void buildMainMenu(platform::Scene& scene) {
  scene.createObject("MainMenu");
  auto& card = buildTitleCard(scene);
  ui::button(scene, "PlayButton", card, {{0.5f, 0.5f}, {0, -160}, {260, 80}}, "Play",
             platform::rgba32(62, 160, 92), [&scene] {
               GameConstants::levelNo = 1;
               scene.prefs().flush();
               scene.scenes().loadSceneAsync(kGamePlayScene);
             });
}

}  // namespace content
