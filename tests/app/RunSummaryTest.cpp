/*
 * Brings level 3 to each of its possible standings, then parses the run summary's JSON and checks
 * its result, cash, unlocked level, time left and hero. The parameterized test saves known
 * preferences, plays the level, lets the Ending's own function steer it to its end and only then
 * takes the summary. A separate test follows a timed-out level back into play.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/RunSummary.h"
#include "common/GamePlayFixture.h"
#include "platform/storage/Preferences.h"
#include "state/LevelConstants.h"
#include "state/PrefKeys.h"

namespace {

constexpr int kLevel = 3;
constexpr int kCashBefore = 700;
// Equal to the level played, so completing it must raise the saved value to 4, while a failed run
// leaves it at 3.
constexpr int kUnlockedBefore = 3;

class RunSummaryTest : public testing_support::GamePlayFixture {
 public:
  nlohmann::json summary() { return nlohmann::json::parse(app::runSummary(*engine)); }
  /// The countdown runs out from one second.
  void runOutOfTime() {
    // Running 1.2 seconds against a countdown of 1.0 carries it past zero with a little to spare.
    countdown().startTimer(1.0f);
    runFor(1.2);
  }
};

/// How a run of level 3 stands when its summary is taken, and what the summary must say.
struct Ending {
  const char* name;
  std::function<void(RunSummaryTest&)> play;
  const char* result;
  int cash;         ///< as saved
  int unlockLevel;  ///< as saved
  bool timeRanOut;  ///< the countdown shows 0:00
};

// Found by GoogleTest through the argument's type, so a failure prints the case's name instead of
// the struct's raw bytes.
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
std::string nameOf(const testing::TestParamInfo<Ending>& info) { return info.param.name; }

class RunSummaryEnding : public RunSummaryTest, public testing::WithParamInterface<Ending> {};

TEST_P(RunSummaryEnding, SaysHowTheLevelStandsWithItsCashAndUnlockedLevelAsSaved) {
  const Ending& e = GetParam();
  // Saved before the level starts, so that the level's own changes come on top of these values.
  engine->prefs().setInt(PrefKeys::kCash, kCashBefore);
  engine->prefs().setInt(PrefKeys::kUnlockLevel, kUnlockedBefore);
  playLevel(kLevel);
  runFor(1.0);
  e.play(*this);

  const nlohmann::json s = summary();
  EXPECT_EQ(s["scene"], "GamePlay");
  EXPECT_EQ(s["level"], kLevel) << "the level played, also once it has moved on to the next";
  EXPECT_EQ(s["result"], e.result);
  EXPECT_EQ(s["cash"], e.cash);
  EXPECT_EQ(s["unlocklevel"], e.unlockLevel);
  // get<float>() throws on a value that is no number, so the type is asserted first.
  ASSERT_TRUE(s["timeLeft"].is_number());
  if (e.timeRanOut) {
    EXPECT_EQ(s["timeLeft"].get<float>(), 0.0f) << "as the countdown shows, not a frame below it";
  } else {
    EXPECT_GT(s["timeLeft"].get<float>(), 10.0f);
    // Exact equality holds because a float survives the way through JSON's double and back
    // unchanged.
    EXPECT_EQ(s["timeLeft"].get<float>(), countdown().timeLeft);
  }
  EXPECT_EQ(s["hero"]["on"], "foot");
  EXPECT_NEAR(s["hero"]["x"].get<float>(), gameplay().currentHero->position().x, 1e-3f);
}

// The table counts from 0, so level 3 has its reward at index 2.
constexpr int kReward = LevelConstants::levelReward[kLevel - 1];

INSTANTIATE_TEST_SUITE_P(
    Endings, RunSummaryEnding,
    testing::Values(
        Ending{"InPlay", [](RunSummaryTest&) {}, "playing", kCashBefore, kUnlockedBefore, false},
        Ending{"Completed",
               [](RunSummaryTest& t) {
                 // The sequence is given half a second, and 0.6 seconds of play take it past that
                 // before the summary is read.
                 t.gameplay().startSequence(t.gameplay().CallLevelComplete(0.5f));
                 t.runFor(0.6);
               },
               "complete", kCashBefore + kReward, kLevel + 1, false},
        Ending{"FailedOnTheWay",
               [](RunSummaryTest& t) {
                 t.gameplay().startSequence(t.gameplay().CallLevelFailed(0.5f));
                 t.runFor(0.6);
               },
               "failed", kCashBefore, kUnlockedBefore, false},
        Ending{"TimedOut", [](RunSummaryTest& t) { t.runOutOfTime(); }, "failed", kCashBefore, kUnlockedBefore, true},
        Ending{"TimedOutAndTheReviveUnanswered",
               [](RunSummaryTest& t) {
                 // With a rewarded video ready the revive is offered; the level must count as
                 // failed even while that offer is open.
                 t.setReady(t.kRewardedUnit, true);
                 t.runOutOfTime();
                 t.runFor(3.0);  // the game freezes behind the offer
               },
               "failed", kCashBefore, kUnlockedBefore, true},
        Ending{"TimedOutAndTheReviveDeclined",
               [](RunSummaryTest& t) {
                 t.setReady(t.kRewardedUnit, true);
                 t.runOutOfTime();
                 ASSERT_TRUE(t.click("ReviveNoButton"));
                 t.runFor(0.5);
               },
               "failed", kCashBefore, kUnlockedBefore, true}),
    nameOf);

// The countdown goes on from the minute the revive's video gives, and the run is in play again.
TEST_F(RunSummaryTest, ATimedOutLevelGivenMoreTimeIsInPlayAgain) {
  playLevel(kLevel);
  setReady(kRewardedUnit, true);
  runOutOfTime();
  ASSERT_EQ(summary()["result"], "failed");
  ASSERT_TRUE(click("ReviveYesButton"));
  gameOver().GetMoreTime();  // as the video's reward does
  runFor(1.0);
  const nlohmann::json s = summary();
  EXPECT_EQ(s["result"], "playing");
  // The revive gives 60 seconds and one has been played since, which leaves 59, with 0.1 allowed
  // for the frames around it.
  EXPECT_NEAR(s["timeLeft"].get<float>(), 59.0f, 0.1f);
}

}  // namespace
