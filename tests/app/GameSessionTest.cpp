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

}  // namespace
