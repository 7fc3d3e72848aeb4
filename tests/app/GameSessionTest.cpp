#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameSession.h"
#include "platform/core/Scene.h"
#include "state/GameConstants.h"

namespace {

class GameSessionTest : public ::testing::Test {
 public:
  GameSessionTest() {
    GameConstants::ResetForTests();
    dir = std::filesystem::path(::testing::TempDir()) /
          ("game-session-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
  }
  ~GameSessionTest() override {
    GameConstants::ResetForTests();
    std::filesystem::remove_all(dir);
  }

  app::Options levelOne() const {
    app::Options options;
    options.headless = true;
    options.ads = "off";
    options.dataDir = dir.string();
    options.scene = "GamePlay";
    options.level = 1;
    return options;
  }
  static void run(app::GameSession& session, double seconds) {
    for (int64_t i = platform::Engine::fixedFramesIn(seconds); i > 0; --i) session.fixedFrame();
  }

  std::filesystem::path dir;
};

// The window losing the focus (or the page hidden) in the 2 s behind the loading overlay must
// not pause the game: the change would wait for ever at a time scale of 0, behind the overlay.
TEST_F(GameSessionTest, LosingTheFocusDuringASceneChangeDoesNotHoldItForEver) {
  app::GameSession session(levelOne(), std::make_unique<platform::MemoryPreferencesBackend>());
  ASSERT_TRUE(session.start());
  run(session, 0.5);
  ASSERT_TRUE(session.ui().click("OkObjectiveButton"));
  run(session, 0.5);
  ASSERT_TRUE(session.ui().click("PauseButton"));
  run(session, 0.2);
  ASSERT_TRUE(session.ui().click("PauseMainMenuButton"));
  run(session, 0.2);
  session.pauseLevel();
  run(session, 3.0);
  EXPECT_EQ(session.engine().scenes().activeScene()->name(), "MainMenu");
  EXPECT_EQ(session.engine().time().timeScale(), 1.0f);
}

// In play, the same loss of focus pauses the level through its own dialog.
TEST_F(GameSessionTest, LosingTheFocusInPlayPausesTheLevel) {
  app::GameSession session(levelOne(), std::make_unique<platform::MemoryPreferencesBackend>());
  ASSERT_TRUE(session.start());
  run(session, 0.5);
  ASSERT_TRUE(session.ui().click("OkObjectiveButton"));
  run(session, 0.5);
  session.pauseLevel();
  run(session, 0.1);
  EXPECT_TRUE(GameConstants::isGamePause);
  EXPECT_EQ(session.engine().time().timeScale(), 0.0f);
}

// A level built over drawn frames: the game stood still meanwhile, so its first frame owes no
// catch-up physics steps for the build's time, however long the drawn frame after it was.
TEST_F(GameSessionTest, TheFrameAfterABuildOwesNothingForIt) {
  app::GameSession session(levelOne(), std::make_unique<platform::MemoryPreferencesBackend>());
  ASSERT_TRUE(session.start());
  session.buildScenesOverFrames();
  platform::Engine& engine = session.engine();
  // One frame of `seconds` and the calls it waits for (its starts, when they outlast the budget):
  // the game time that went by.
  auto frameTaking = [&](double seconds) {
    const double before = engine.time().unscaledTime();
    session.frame(seconds);
    while (engine.standingStill()) session.frame(seconds);
    return engine.time().unscaledTime() - before;
  };
  frameTaking(0.1);
  engine.scenes().loadScene("GamePlay");
  session.frame(0.1);  // the build begins at the end of this frame
  ASSERT_TRUE(engine.standingStill());
  int calls = 0;
  while (engine.standingStill() && ++calls < 1000) session.frame(0.1);
  EXPECT_NEAR(frameTaking(0.1), app::GameSession::kFrameAfterBuildSeconds, 1e-6);
  frameTaking(0.05);
  EXPECT_NEAR(frameTaking(0.1), 0.1, 1e-6) << "a slow drawn frame in play still counts, up to the clamp";
  EXPECT_NEAR(frameTaking(0.5), app::GameSession::kMaxFrameSeconds, 1e-6);
}

}  // namespace
