#pragma once
#include <chrono>
#include <functional>
#include <vector>

#include "platform/core/SceneManager.h"
#include "state/SceneNames.h"

namespace content {

inline constexpr const char* kSplashScene = "Splash";
/// The title card with a loading bar, shown while a first scene other than the splash is built.
inline constexpr const char* kTitleScene = "Title";
using ::kGamePlayScene;
using ::kMainMenuScene;

/// Registers every scene of the game with its builder.
void registerScenes(platform::SceneManager& scenes);

void buildSplash(platform::Scene& scene);
void buildMainMenu(platform::Scene& scene);
void buildGamePlay(platform::Scene& scene);
/// The GamePlay scene's build in pieces, in the order buildGamePlay runs them.
platform::ScenePieces gamePlayPieces();
/// A piece of work done ahead: works until the time given (or does one small thing) and says
/// whether the piece is done; called again while it is not.
using WorkAhead = std::function<bool(platform::Engine&, std::chrono::steady_clock::time_point until)>;
/// What a GamePlay load would make that depends on nothing the game changes (the city's road
/// graph, the level files), in pieces a drawn frame can take while the splash and the menu are
/// shown; the engine keeps what they make, and the load finds it made.
std::vector<WorkAhead> gamePlayWorkAhead();

}  // namespace content
