#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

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

// A scene built over drawn frames comes into place in a call of its own, and only that call and
// those that run its first frame on say so: the app may leave them undrawn, and must draw every
// other (the build's, the call that ends the first frame, play).
TEST_F(GameSessionTest, OnlyTheCallThatPutsANewSceneInPlaceSaysSo) {
  app::GameSession session(levelOne(), std::make_unique<platform::MemoryPreferencesBackend>());
  ASSERT_TRUE(session.start());
  session.buildScenesOverFrames();
  platform::Engine& engine = session.engine();
  session.frame(1.0 / 60);
  EXPECT_FALSE(session.newSceneJustInPlace()) << "the scene loaded at start came before any frame";
  engine.scenes().loadScene("GamePlay");
  const platform::Scene* old = engine.scenes().activeScene();
  std::vector<int> saidSo;  // the calls that said so
  int inPlaceAt = -1;       // the call after which the new scene was active
  int firstFrameEnd = -1;   // the call after which its first frame was over
  for (int call = 0; call < 400; ++call) {
    session.frame(1.0 / 60);
    if (session.newSceneJustInPlace()) saidSo.push_back(call);
    if (inPlaceAt < 0 && engine.scenes().activeScene() != old) inPlaceAt = call;
    if (inPlaceAt >= 0 && inPlaceAt < call && firstFrameEnd < 0 && !engine.standingStill()) firstFrameEnd = call;
  }
  ASSERT_GT(inPlaceAt, 1) << "the build took several calls";
  ASSERT_GT(firstFrameEnd, inPlaceAt);
  std::vector<int> expected;
  for (int call = inPlaceAt; call < firstFrameEnd; ++call) expected.push_back(call);
  EXPECT_EQ(saidSo, expected);
}

// A level opened straight away (a page's address naming it) builds over drawn frames like any
// later load: the session starts with nothing in place, and the game then plays frame for frame
// as one whose level was built at once.
TEST_F(GameSessionTest, AFirstLevelBuiltOverCallsPlaysAsOneBuiltAtOnce) {
  app::Options options = levelOne();
  options.hash = true;
  auto hashesOver = [&](bool overCalls, int& buildCalls) -> std::vector<uint64_t> {
    app::GameSession session(options, std::make_unique<platform::MemoryPreferencesBackend>());
    if (overCalls) session.buildScenesOverFrames();
    EXPECT_TRUE(session.start());
    platform::Engine& engine = session.engine();
    buildCalls = 0;
    while (engine.scenes().building() && buildCalls < 1000) {
      // Meanwhile the title card and its loading bar are shown.
      EXPECT_EQ(engine.scenes().activeScene()->name(), "Title");
      session.fixedFrame();
      ++buildCalls;
    }
    if (engine.scenes().activeScene() == nullptr) {
      ADD_FAILURE() << "no scene in place";
      return {};
    }
    EXPECT_EQ(engine.scenes().activeScene()->name(), "GamePlay");
    for (int calls = 0; session.hashes().size() < 3 && calls < 2000; ++calls) session.fixedFrame();
    return session.hashes();
  };
  int atOnceCalls = 0, overCallsCalls = 0;
  const std::vector<uint64_t> atOnce = hashesOver(false, atOnceCalls);
  const std::vector<uint64_t> overCalls = hashesOver(true, overCallsCalls);
  EXPECT_EQ(atOnceCalls, 0) << "without a budget the level is in place when the session starts";
  EXPECT_GT(overCallsCalls, 1) << "with one, it took several calls";
  ASSERT_EQ(atOnce.size(), 3u);
  EXPECT_EQ(overCalls, atOnce);
}

}  // namespace
