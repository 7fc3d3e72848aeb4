#include "content/Scenes.h"

namespace content {

void buildMainMenu(platform::Scene& scene) {
  scene.createObject("MainMenu");
}

}  // namespace content
