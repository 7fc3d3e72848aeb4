#pragma once
#include "platform/core/Scene.h"

class LevelSelectionScript;
class LoadingScript;
class MainMenuScript;
class SoundManagerScript;

namespace content {

/// What the pieces of the main-menu scene share.
struct MainMenuParts {
  SoundManagerScript* sound = nullptr;
  MainMenuScript* menu = nullptr;
  platform::GameObject* menuCanvas = nullptr;    ///< backdrop, main panel, level selection
  platform::GameObject* dialogCanvas = nullptr;  ///< every dialog, over the panels
  platform::GameObject* backdrop = nullptr;      ///< the main menu's scenery
};

/// The level-selection panel (inactive), its lock dialog and its loading overlay.
LevelSelectionScript& buildLevelSelection(platform::Scene& scene, MainMenuParts& parts);
/// The car-selection screen (inactive): its showroom, orbit camera, panel and dialogs; returns
/// its root, which the level selection's choose-car button opens.
platform::GameObject& buildCarSelection(platform::Scene& scene, MainMenuParts& parts);

}  // namespace content
