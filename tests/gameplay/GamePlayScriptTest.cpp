/*
 * Runs the gameplay scene through the life of a level, from its start and the objective dialog
 * through prompts and pauses to a failure, a restart or the return to the menu. A test begins with
 * startLevel, which leaves the objective dialog open, or with playLevel when it needs the
 * countdown running. It then clicks buttons or calls the gameplay script, moves time on with step
 * and runFor, and reads the result from the dialogs, the static GameConstants flags, the log and
 * the recorded ad calls. Delays of two seconds are bracketed: nothing may have happened after 1.9
 * s, and everything must have after 2.1 s.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "common/GamePlayFixture.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "state/LevelConstants.h"

using platform::AdCallKind;
using testing_support::GamePlayFixture;

namespace {

class GamePlayScriptTest : public GamePlayFixture {
 protected:
  platform::GameObject& levelRoot(int level) { return object("Level" + std::to_string(level)); }
  platform::GameObject& levelChild(int level, const std::string& name) {
    platform::GameObject* found = levelRoot(level).findChild(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  // Counts every load since the log was last cleared, so a test whose scene has already been
  // loaded must compare with a count taken earlier.
  int scenesLoaded(const std::string& name) const { return logs->count("Scene loaded: " + name); }
  void expectPlacedAt(const platform::GameObject& object, const platform::GameObject& point) {
    EXPECT_NEAR(glm::distance(object.position(), point.position()), 0.0f, 1e-4f) << object.name();
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // its absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(object.rotation(), point.rotation())), 1.0f, 1e-5f) << object.name();
  }
};

TEST_F(GamePlayScriptTest, LevelStartSetsUpTheChosenLevelOnly) {
  for (int level : {1, 4, 10}) {
    SCOPED_TRACE(level);
    // Driving input left over from an earlier level is planted here, so the checks below prove
    // that the level start resets it.
    platform::ControlHub::drivingRequest = true;
    platform::ControlHub::steering = 0.5f;
    // The loop starts three levels with one ad recorder; clearing it lets the exact call list
    // below cover this start alone.
    ads.clearCalls();
    startLevel(level);
    step();
    for (int other = 1; other <= LevelConstants::kLevelCount; ++other)
      EXPECT_EQ(levelRoot(other).activeSelf(), other == level) << other;
    expectPlacedAt(object("Hero"), levelChild(level, "HeroSpawn"));
    expectPlacedAt(object("PlayerCar"), levelChild(level, "CarSpawn"));
    EXPECT_FALSE(object("PauseDialog").activeSelf());
    EXPECT_TRUE(shown("ObjectiveDialog"));
    // Levels count from 1 and the table from 0, so level 4 reads entry 3.
    EXPECT_EQ(text("ObjectiveText"), LevelConstants::levelObjective[size_t(level - 1)]);
    EXPECT_EQ(text("PauseText"), LevelConstants::levelObjective[size_t(level - 1)]);
    EXPECT_EQ(gameplay().playerIntelligentDistanceCalculator->targetDestination, &object("PlayerCar"));
    EXPECT_EQ(gameplay().carcamera->targetDestination, &levelChild(level, "CarCameraPoint"));
    EXPECT_FALSE(platform::ControlHub::drivingRequest);
    EXPECT_EQ(platform::ControlHub::steering, 0.0f);
    EXPECT_EQ(ads.callNames(),
              (std::vector<std::string>{"SetSdkKey(test-sdk-key)", "InitializeSdk()", "HideBanner(test-banner)",
                                        "LoadInterstitial(test-interstitial)", "LoadRewardedAd(test-rewarded)"}));
  }
}

TEST_F(GamePlayScriptTest, LevelStartLeavesTheOtherLevelsAsTheSceneHoldsThem) {
  // This variant of the scene already shows Level3. Starting level 5 switches its own root on and
  // leaves the others alone, so both 3 and 5 end up active.
  engine->scenes().registerScene("GamePlayWithLevel3Shown", [](platform::Scene& s) {
    content::buildGamePlay(s);
    s.find("Level3")->setActive(true);
  });
  // The level is chosen by hand because the variant scene is loaded directly instead of through
  // startLevel.
  GameConstants::levelNo = 5;
  ASSERT_TRUE(engine->scenes().loadNow("GamePlayWithLevel3Shown"));
  step();
  for (int level = 1; level <= LevelConstants::kLevelCount; ++level)
    EXPECT_EQ(levelRoot(level).activeSelf(), level == 3 || level == 5) << level;
}

TEST_F(GamePlayScriptTest, ReadyAdsAreNotLoadedAgain) {
  // With the SDK initialized and both ads ready, hiding the banner is the only ad call a level
  // start still makes.
  ads.setInitialized(true);
  setReady(kInterstitialUnit, true);
  setReady(kRewardedUnit, true);
  startLevel(2);
  EXPECT_EQ(ads.callNames(), (std::vector<std::string>{"HideBanner(test-banner)"}));
}

TEST_F(GamePlayScriptTest, ALevelNumberOutsideTheTableStartsTheNearestLevel) {
  struct Case {
    int levelNo, played;
  };
  // Numbers are clamped to 1..10: -3 plays level 1 and 250 plays level 10. The clamped number is
  // also written back to GameConstants::levelNo, so later readers see the level really played.
  for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{11, 10}, Case{250, 10}}) {
    SCOPED_TRACE(c.levelNo);
    // Without this, a message logged for an earlier case could satisfy the check.
    logs->clear();
    startLevel(c.levelNo);
    step();
    EXPECT_TRUE(logs->contains("Level " + std::to_string(c.levelNo) + " does not exist; starting level " +
                               std::to_string(c.played)));
    EXPECT_EQ(GameConstants::levelNo, c.played);
    EXPECT_TRUE(levelRoot(c.played).activeSelf());
    EXPECT_EQ(text("ObjectiveText"), LevelConstants::levelObjective[size_t(c.played - 1)]);
    // The step above takes nothing off the time, because the countdown is still waiting for the
    // objective to be confirmed.
    EXPECT_FLOAT_EQ(countdown().timeLeft, float(LevelConstants::levelTime[size_t(c.played - 1)]));
  }
}

TEST_F(GamePlayScriptTest, TheCountdownWaitsForTheObjectiveAtNormalSpeed) {
  startLevel(1);
  runFor(3.0);
  // Time runs at full speed here, so it is the unconfirmed objective that holds the countdown, not
  // a stopped clock. The timer text also keeps its 0:00 although 300 seconds are already set.
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(countdown().timeLeft, 300.0f);
  EXPECT_EQ(text("TimerText"), "0:00");
  EXPECT_FALSE(shown("HUDCanvas"));

  ASSERT_TRUE(click("OkObjectiveButton"));
  EXPECT_TRUE(GameConstants::isGameStarted);
  EXPECT_TRUE(shown("HUDCanvas"));
  EXPECT_FALSE(shown("ObjectiveDialog"));
  runFor(1.0);
  EXPECT_NEAR(countdown().timeLeft, 299.0f, 1e-3f);
}

TEST_F(GamePlayScriptTest, DirectionArrowsFollowTheAxes) {
  struct Case {
    float horizontal, vertical;
    bool up, down, left, right;
  };
  // Only the sign of an axis counts, so -0.3 lights the left arrow just as -1 does. The axes are
  // independent: 0.5 on both lights up and right together.
  const Case cases[] = {
      {0, 0, false, false, false, false},  {1, 0, false, false, false, true},
      {-0.3f, 0, false, false, true, false}, {0, 0.6f, true, false, false, false},
      {0, -1, false, true, false, false},  {0.5f, 0.5f, true, false, false, true},
      {-1, -1, false, true, true, false},
  };
  playLevel(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.horizontal << ", " << c.vertical);
    // Both axes are set in every case, so a deflection from the previous case cannot linger.
    engine->input().setAxisSource("Horizontal", "stick", c.horizontal);
    engine->input().setAxisSource("Vertical", "stick", c.vertical);
    step(3);  // at least one physics step
    EXPECT_EQ(shown("ArrowUp"), c.up);
    EXPECT_EQ(shown("ArrowDown"), c.down);
    EXPECT_EQ(shown("ArrowLeft"), c.left);
    EXPECT_EQ(shown("ArrowRight"), c.right);
  }
}

TEST_F(GamePlayScriptTest, PauseFreezesTheCountdownAndResumeGoesOn) {
  playLevel(1);
  runFor(1.0);
  ASSERT_TRUE(click("PauseButton"));
  EXPECT_TRUE(GameConstants::isGamePause);
  EXPECT_TRUE(shown("PauseDialog"));
  EXPECT_EQ(engine->time().timeScale(), 0.0f);
  const float frozen = countdown().timeLeft;
  runFor(5.0);
  // Exact equality is meant: at time scale 0 not even a fraction of a second may be taken off.
  EXPECT_EQ(countdown().timeLeft, frozen);
  ASSERT_TRUE(click("ResumeButton"));
  EXPECT_FALSE(GameConstants::isGamePause);
  EXPECT_FALSE(shown("PauseDialog"));
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  runFor(1.0);
  EXPECT_NEAR(countdown().timeLeft, frozen - 1.0f, 1e-3f);
}

TEST_F(GamePlayScriptTest, PauseHoldsAnOpenPromptAndAPendingLevelEnd) {
  playLevel(1);
  gameplay().ShowPromptDialog("Follow President Car");
  // The prompt and the level end are both due two seconds from now. One second passes, the ten
  // paused seconds do not count, 0.9 more makes 1.9 with both still pending, and the last 0.2
  // carries both past their time.
  gameplay().startSequence(gameplay().CallLevelComplete(2.0f));
  runFor(1.0);
  ASSERT_TRUE(click("PauseButton"));
  runFor(10.0);
  EXPECT_TRUE(shown("PromptDialog"));
  EXPECT_FALSE(shown("GameOverDialog"));
  EXPECT_FALSE(GameConstants::levelComplete);
  ASSERT_TRUE(click("ResumeButton"));
  runFor(0.9);
  EXPECT_TRUE(shown("PromptDialog"));
  runFor(0.2);
  EXPECT_FALSE(shown("PromptDialog"));
  EXPECT_TRUE(GameConstants::levelComplete);
  EXPECT_TRUE(shown("GameOverDialog"));
}

TEST_F(GamePlayScriptTest, ASecondPromptReplacesTheTextAndTheFirstStillHidesOnTime) {
  playLevel(1);
  gameplay().ShowPromptDialog("Wait President is coming dont move");
  runFor(1.0);
  // The second prompt comes at 1 s but does not extend the display: the hide from the first call
  // still closes the dialog at 2 s. The last check, at about 3 s, covers the moment when the
  // second call's own two seconds run out.
  gameplay().ShowPromptDialog("Follow President Car");
  EXPECT_EQ(text("PromptText"), "Follow President Car");
  runFor(1.05);  // 2 s after the first call
  EXPECT_FALSE(shown("PromptDialog"));
  runFor(1.0);
  EXPECT_FALSE(shown("PromptDialog"));
}

TEST_F(GamePlayScriptTest, LevelFailedSequenceLogsAtOnceAndFailsAfterItsDelay) {
  playLevel(1);
  gameplay().startSequence(gameplay().CallLevelFailed(2.0f));
  // No frame has run yet, so this holds only because startSequence carries the sequence up to its
  // first wait immediately.
  EXPECT_TRUE(logs->contains("level failed called"));
  runFor(1.9);
  EXPECT_FALSE(GameConstants::levelFailed);
  runFor(0.2);
  EXPECT_TRUE(GameConstants::levelFailed);
  EXPECT_EQ(text("GameOverTitle"), "Level Failed");
}

TEST_F(GamePlayScriptTest, RestartFromPauseReplaysTheSameLevelAfterTwoSecondsBehindTheOverlay) {
  playLevel(6);
  setReady(kInterstitialUnit, true);
  ASSERT_TRUE(click("PauseButton"));
  // Forgets the calls made so far, so that the single interstitial counted below belongs to the
  // restart.
  ads.clearCalls();
  ASSERT_TRUE(click("PauseRestartButton"));
  // The pause had set the scale to 0. It must be back to 1 by now, or a delay measured in game
  // time would never end.
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  EXPECT_FALSE(GameConstants::isGamePause);
  EXPECT_FALSE(GameConstants::isGameStarted);
  EXPECT_EQ(GameConstants::levelNo, 6);
  EXPECT_TRUE(shown("LoadingBg"));
  EXPECT_EQ(ads.count(AdCallKind::ShowInterstitial, kInterstitialUnit), 1);
  // playLevel has already loaded this scene, so the restart is recognised by one load more than
  // before.
  const int loadsBefore = scenesLoaded("GamePlay");
  runFor(1.9);
  EXPECT_EQ(scenesLoaded("GamePlay"), loadsBefore);
  runFor(0.2);
  EXPECT_EQ(scenesLoaded("GamePlay"), loadsBefore + 1);
  EXPECT_TRUE(levelRoot(6).activeSelf());
  EXPECT_TRUE(shown("ObjectiveDialog"));
  EXPECT_FALSE(shown("LoadingBg"));
  runFor(2.0);  // the new scene runs, but its countdown waits for OK
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(countdown().timeLeft, 300.0f);
}

TEST_F(GamePlayScriptTest, MainMenuFromPauseLeavesNoLevelChosen) {
  playLevel(3);
  // Set so that the check below shows the way to the menu clearing it.
  GameConstants::goingToLevelSelection = true;
  setReady(kInterstitialUnit, true);
  ASSERT_TRUE(click("PauseButton"));
  ASSERT_TRUE(click("PauseMainMenuButton"));
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  // Zero means that no level is chosen; it is the menu button that resets it, before the menu
  // scene is loaded.
  EXPECT_EQ(GameConstants::levelNo, 0);
  EXPECT_FALSE(GameConstants::goingToLevelSelection);
  EXPECT_FALSE(GameConstants::isGamePause);
  EXPECT_TRUE(shown("LoadingBg"));
  EXPECT_EQ(ads.count(AdCallKind::ShowInterstitial, kInterstitialUnit), 1);
  runFor(1.9);
  EXPECT_EQ(scenesLoaded("MainMenu"), 0);
  runFor(0.2);
  EXPECT_EQ(scenesLoaded("MainMenu"), 1);
  EXPECT_EQ(scene().name(), "MainMenu");
}

}  // namespace
