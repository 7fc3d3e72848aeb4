/*
 * Checks the three-second count that runs between the resume click and play going on again. Each
 * test pauses one second into level 1 and then clicks resume; the time left, saved at the pause,
 * must not change while the count runs. Since the pause holds the time scale at zero, the count
 * has to advance while game time stands still. With the setting off, the same click must bring
 * play back at once.
 */
#include <gtest/gtest.h>

#include "common/GamePlayFixture.h"
#include "state/PlayerSettings.h"

namespace {

class ResumeCountdownTest : public testing_support::GamePlayFixture {
 public:
  ResumeCountdownTest() { PlayerSettings::current.resumeCountdown = true; }
  // The settings are static, so without this reset the next test in the process would start with
  // this one's choice.
  ~ResumeCountdownTest() override { PlayerSettings::current = {}; }

  void pauseAfterASecond() {
    playLevel(1);
    runFor(1.0);
    ASSERT_TRUE(click("PauseButton"));
    frozen = countdown().timeLeft;
  }
  float frozen = 0.0f;
};

TEST_F(ResumeCountdownTest, ResumeCountsThreeTwoOneInRealTimeBeforePlayGoesOn) {
  pauseAfterASecond();
  ASSERT_TRUE(click("ResumeButton"));
  EXPECT_FALSE(shown("PauseDialog"));
  EXPECT_TRUE(shown("ResumeCountdownText"));
  EXPECT_EQ(text("ResumeCountdownText"), "3");
  runFor(1.2);
  EXPECT_EQ(text("ResumeCountdownText"), "2");
  runFor(1.0);
  EXPECT_EQ(text("ResumeCountdownText"), "1");
  EXPECT_TRUE(GameConstants::isGamePause);
  EXPECT_EQ(engine->time().timeScale(), 0.0f);
  EXPECT_EQ(countdown().timeLeft, frozen);
  // 1.2 + 1.0 + 0.9 = 3.1 s since the click, just past the three counted seconds.
  runFor(0.9);
  EXPECT_FALSE(shown("ResumeCountdownText"));
  EXPECT_FALSE(GameConstants::isGamePause);
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  runFor(1.0);
  EXPECT_NEAR(countdown().timeLeft, frozen - 1.1f, 0.05f);  // play went on 0.1 s before the last second
}

TEST_F(ResumeCountdownTest, PausingDuringTheCountStopsItAndTheNextResumeCountsAfresh) {
  pauseAfterASecond();
  ASSERT_TRUE(click("ResumeButton"));
  runFor(2.5);
  ASSERT_TRUE(click("PauseButton"));
  EXPECT_TRUE(shown("PauseDialog"));
  EXPECT_FALSE(shown("ResumeCountdownText"));
  runFor(5.0);
  EXPECT_EQ(engine->time().timeScale(), 0.0f);
  EXPECT_EQ(countdown().timeLeft, frozen);
  ASSERT_TRUE(click("ResumeButton"));
  // Had the first count's 2.5 s been kept, the three seconds would be over by now and the scale
  // back at one.
  runFor(2.5);
  EXPECT_EQ(engine->time().timeScale(), 0.0f);
  runFor(0.6);
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
}

TEST_F(ResumeCountdownTest, WithTheSettingOffResumeIsImmediateAsAlways) {
  PlayerSettings::current.resumeCountdown = false;
  pauseAfterASecond();
  ASSERT_TRUE(click("ResumeButton"));
  EXPECT_FALSE(shown("ResumeCountdownText"));
  EXPECT_FALSE(GameConstants::isGamePause);
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
}

}  // namespace
