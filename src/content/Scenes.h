#pragma once
#include "platform/core/SceneManager.h"
#include "state/SceneNames.h"

namespace content {

inline constexpr const char* kSplashScene = "Splash";
using ::kGamePlayScene;
using ::kMainMenuScene;

/// Registers every scene of the game with its builder.
void registerScenes(platform::SceneManager& scenes);

void buildSplash(platform::Scene& scene);
void buildMainMenu(platform::Scene& scene);
void buildGamePlay(platform::Scene& scene);

}  // namespace content
