#pragma once
#include "platform/core/SceneManager.h"

namespace content {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kGamePlayScene = "GamePlay";

/// Registers every scene of the game with its builder.
void registerScenes(platform::SceneManager& scenes);

void buildSplash(platform::Scene& scene);
void buildMainMenu(platform::Scene& scene);
void buildGamePlay(platform::Scene& scene);

}  // namespace content
