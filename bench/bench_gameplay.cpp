#include <benchmark/benchmark.h>

#include "content/Scenes.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Engine.h"
#include "platform/services/FakeAdService.h"
#include "state/GameConstants.h"

namespace {

/// An engine with the game's scenes and recording services, as the headless runs have them.
struct GameEngine {
  platform::Engine engine;
  platform::FakeAdService ads{engine.events()};
  platform::RecordingMixer mixer;
  GameEngine() {
    engine.services().ads = &ads;
    engine.services().audio = &mixer;
    content::registerScenes(engine.scenes());
  }
  ~GameEngine() { engine.scenes().unloadAll(); }
};

// Every start, restart and next level builds the gameplay scene anew.
void BM_GamePlaySceneLoad(benchmark::State& state) {
  GameEngine game;
  for (auto _ : state) {
    GameConstants::levelNo = 1;
    game.engine.scenes().loadNow(content::kGamePlayScene);
  }
}
BENCHMARK(BM_GamePlaySceneLoad)->Unit(benchmark::kMicrosecond);

// A frame of a level in play: countdown, indicator, cameras, arrows, UI.
void BM_GamePlayFrame(benchmark::State& state) {
  GameEngine game;
  GameConstants::levelNo = 1;
  game.engine.scenes().loadNow(content::kGamePlayScene);
  GameConstants::isGameStarted = true;
  for (auto _ : state) game.engine.fixedFrame();
  GameConstants::isGameStarted = false;
}
BENCHMARK(BM_GamePlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
