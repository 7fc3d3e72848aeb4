#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/core/Engine.h"

namespace testing_support {

/// A headless engine with a log capture; steps fixed 1/60 s frames as the headless runner does.
/// Platform only, so that the platform tests build without the game; the game's test program
/// puts the game state back after every test (GameStateReset.cpp).
class EngineFixture : public ::testing::Test {
 public:

  /// Starts over with a new engine: no scenes, time at zero, an empty log capture.
  void resetEngine() {
    logs.reset();
    engine = std::make_unique<platform::Engine>();
    logs.emplace(engine->log());
  }

  /// Registers `build` under `name` and loads it at once.
  platform::Scene& loadScene(const std::string& name, platform::SceneBuilder build) {
    engine->scenes().registerScene(name, std::move(build));
    engine->scenes().loadNow(name);
    return *engine->scenes().activeScene();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->fixedFrame();
  }
  void runFor(double seconds) { engine->runFor(seconds); }

  std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
  std::optional<platform::LogCapture> logs{std::in_place, engine->log()};
};

}  // namespace testing_support
