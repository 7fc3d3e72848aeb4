#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "content/LevelData.h"
#include "platform/core/Engine.h"
#include "platform/kits/ControlHub.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/RegularFile.h"
#include "state/GameConstants.h"
#include "state/LevelConstants.h"
#include "state/PrefKeys.h"

namespace {

/// A level, played with the keyboard (F gets in and out) or on a touch screen (the Get In and
/// Get Out buttons, which also lead the hero on from his car in the family level).
struct Play {
  int level;
  bool touch;
};

std::vector<Play> plays() {
  std::vector<Play> out;
  for (int level = 1; level <= LevelConstants::kLevelCount; ++level) out.push_back({level, false});
  out.push_back({2, true});
  return out;
}

std::string playName(const ::testing::TestParamInfo<Play>& info) {
  return "Level" + std::to_string(info.param.level) + (info.param.touch ? "Touch" : "Keyboard");
}

std::string scratch() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : test)
    if (c == '/') c = '-';
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("autoplay-" + test);
  std::filesystem::create_directories(dir);
  return dir.string();
}

/// The bot in a headless run from `level`, with no ads, its saves in the test's own folder.
app::Options botRun(int level, app::Autoplay autoplay) {
  app::Options o;
  o.headless = true;
  o.level = level;
  o.autoplay = autoplay;
  o.ads = "off";
  o.dataDir = scratch();
  return o;
}

/// Plays `level` with the bot alone, as `--headless --autoplay --level N` does, until the bot is
/// done or the countdown (with room for the scene's start) is long over.
class AutoplayWinsTest : public ::testing::TestWithParam<Play> {
 protected:
  void SetUp() override {
    GameConstants::ResetForTests();
    platform::ControlHub::resetDriving();
  }
  void TearDown() override {
    GameConstants::ResetForTests();
    content::LevelFileOverride::clear();
  }
};

TEST_P(AutoplayWinsTest, TheBotWinsTheLevelIsPaidAndTheNextUnlocked) {
  const int level = GetParam().level;
  app::GameSession session(botRun(level, app::Autoplay::OneLevel), std::make_unique<platform::MemoryPreferencesBackend>());
  if (GetParam().touch) session.engine().input().setControlMode(platform::Input::kControlTouch);
  ASSERT_TRUE(session.start());
  const int cashBefore = session.engine().prefs().getInt(PrefKeys::kCash);
  const int64_t frames = platform::Engine::fixedFramesIn(LevelConstants::levelTime[size_t(level - 1)] + 30.0);
  for (int64_t i = 0; i < frames && !session.autoplay()->finished(); ++i) session.fixedFrame();

  ASSERT_TRUE(session.autoplay()->finished()) << "the level did not end within its countdown";
  ASSERT_EQ(session.autoplay()->results().size(), 1u);
  const app::AutoplayLevelResult& r = session.autoplay()->results()[0];
  EXPECT_EQ(r.level, level);
  EXPECT_TRUE(r.complete) << app::AutoplayBot::describe(r);
  EXPECT_TRUE(GameConstants::levelComplete);
  EXPECT_FALSE(GameConstants::levelFailed);
  EXPECT_LT(r.seconds, LevelConstants::levelTime[size_t(level - 1)]);
  const int reward = LevelConstants::levelReward[size_t(level - 1)];
  EXPECT_EQ(r.reward, reward);
  EXPECT_EQ(session.engine().prefs().getInt(PrefKeys::kCash), cashBefore + reward);
  EXPECT_EQ(session.engine().prefs().getInt(PrefKeys::kUnlockLevel), level + 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutoplayWinsTest, ::testing::ValuesIn(plays()), playName);

// The ten levels one after another in one run, as a player goes on through the Next button:
// what one level leaves behind (cash, the traffic, the session's clock) loses none of the others.
TEST_F(AutoplayWinsTest, TheBotWinsAllTenLevelsInOneRun) {
  app::GameSession session(botRun(1, app::Autoplay::AllLevels), std::make_unique<platform::MemoryPreferencesBackend>());
  ASSERT_TRUE(session.start());
  double allowed = 0.0;
  for (double seconds : LevelConstants::levelTime) allowed += seconds + 30.0;
  const int64_t frames = platform::Engine::fixedFramesIn(allowed);
  for (int64_t i = 0; i < frames && !session.autoplay()->finished(); ++i) session.fixedFrame();

  ASSERT_TRUE(session.autoplay()->finished()) << "the run did not end within the levels' countdowns";
  const auto& results = session.autoplay()->results();
  ASSERT_EQ(results.size(), size_t(LevelConstants::kLevelCount));
  int cash = 0;
  for (size_t k = 0; k < results.size(); ++k) {
    EXPECT_EQ(results[k].level, int(k) + 1);
    EXPECT_TRUE(results[k].complete) << app::AutoplayBot::describe(results[k]);
    cash += LevelConstants::levelReward[k];
    EXPECT_EQ(results[k].cash, cash) << app::AutoplayBot::describe(results[k]);
  }
  EXPECT_EQ(session.engine().prefs().getInt(PrefKeys::kCash), cash);
}

// A level whose file is faulty never starts: the bot's run ends at once, unwon and unpaid,
// rather than waiting out its time limit for a countdown that does not run.
TEST_F(AutoplayWinsTest, ALevelWithAFaultyFileEndsTheRunAtOnceUnwon) {
  const std::string dir = scratch();
  const std::string file = dir + "/broken.json";
  ASSERT_EQ(platform::replaceFile(file, "{\"level\": 1, \"hero\": 3}"), 0);
  app::Options o;
  o.headless = true;
  o.level = 1;
  o.levelFile = file;
  o.autoplay = app::Autoplay::AllLevels;
  o.ads = "off";
  o.dataDir = dir;
  app::GameSession session(o, std::make_unique<platform::MemoryPreferencesBackend>());
  ASSERT_TRUE(session.start());
  for (int64_t i = 0; i < platform::Engine::fixedFramesIn(5.0) && !session.autoplay()->finished(); ++i)
    session.fixedFrame();
  ASSERT_TRUE(session.autoplay()->finished());
  ASSERT_EQ(session.autoplay()->results().size(), 1u);
  EXPECT_FALSE(session.autoplay()->results()[0].complete);
  EXPECT_EQ(session.autoplay()->results()[0].reward, 0);
  EXPECT_EQ(session.engine().prefs().getInt(PrefKeys::kUnlockLevel), 0);
}

}  // namespace

// On through the level end: the rating prompt that the second win opens is answered "Later", the
// Next button pressed, and the next level's objective confirmed in the scene loaded for it.
TEST_F(AutoplayWinsTest, AllLevelsGoesOnPastTheRatingPromptThroughTheNextButton) {
  app::GameSession session(botRun(2, app::Autoplay::AllLevels), std::make_unique<platform::MemoryPreferencesBackend>());
  session.engine().prefs().setInt(PrefKeys::kRateUs, 2);  // as the first win left it
  ASSERT_TRUE(session.start());
  const int64_t frames = platform::Engine::fixedFramesIn(LevelConstants::levelTime[1] + 30.0);
  for (int64_t i = 0; i < frames && !(GameConstants::levelNo == 3 && GameConstants::isGameStarted); ++i)
    session.fixedFrame();

  ASSERT_EQ(session.autoplay()->results().size(), 1u);
  EXPECT_TRUE(session.autoplay()->results()[0].complete);
  EXPECT_EQ(session.engine().prefs().getInt(PrefKeys::kRateUs), 1) << "the prompt answered Later";
  EXPECT_EQ(GameConstants::levelNo, 3);
  EXPECT_TRUE(GameConstants::isGameStarted) << "level 3's objective confirmed";
  EXPECT_FALSE(session.autoplay()->finished());
}
