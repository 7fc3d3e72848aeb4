/*
 * Checks the level countdown: what the display shows, when the warning starts and ends, and what
 * happens at zero. Most tests play level 1, restart the count at a chosen value with startTimer,
 * let time run and read the text, colour, pulse and clips played. The count moves each frame while
 * the display refreshes five times a second, so the two can disagree for a moment, and several
 * checks rest on that. A second fixture runs the component alone to test its starting time.
 */
#include <gtest/gtest.h>

#include <set>

#include "common/GamePlayFixture.h"
#include "platform/anim/ClipAnimation.h"

using testing_support::GamePlayFixture;

namespace {

class CountdownTest : public GamePlayFixture {
 protected:
  platform::Color timerColour() const { return component<platform::Text>("TimerText").color; }
  bool warningPulse() const { return component<platform::ClipAnimation>("TimerWarning").enabled(); }
};

// The scene's text is 0:00 until the first refresh, and by then the count is already below 300. At
// 299.98 the seconds would round to 60 but are held at 59, hence 4:59 and never 5:00.
TEST_F(CountdownTest, AFiveMinuteLevelNeverShowsFiveMinutes) {
  playLevel(1);
  std::set<std::string> shownTexts;
  for (int frame = 0; frame < 40; ++frame) {
    step();
    shownTexts.insert(text("TimerText"));
  }
  EXPECT_EQ(shownTexts, (std::set<std::string>{"0:00", "4:59"}));
}

TEST_F(CountdownTest, DisplayReadsWholeMinutesAndRoundedSeconds) {
  struct Case {
    float from;
    const char* shown;
  };
  // startTimer takes one frame (1/60 s) at once, before the first refresh.
  const Case cases[] = {
      {240.3f, "4:00"}, {239.9f, "3:59"}, {9.6f, "0:10"}, {59.7f, "0:59"},
      {60.2f, "1:00"},  {125.4f, "2:05"}, {0.4f, "0:00"}, {1000.0f, "16:40"},
  };
  playLevel(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    countdown().startTimer(c.from);
    EXPECT_EQ(text("TimerText"), c.shown);
  }
}

TEST_F(CountdownTest, DisplayRefreshesFiveTimesASecond) {
  playLevel(1);
  countdown().startTimer(100.0f);
  EXPECT_EQ(text("TimerText"), "1:40");
  runFor(0.15);  // the count moves, the display waits for its next refresh
  EXPECT_EQ(text("TimerText"), "1:40");
  // The refreshes at about 0.2 and 0.4 s still read 99.78 and 99.58, which round to 1:40, so the
  // text changes only at the third.
  runFor(0.6);  // a refresh at about 0.6 s reads 99.38 s
  EXPECT_EQ(text("TimerText"), "1:39");
}

TEST_F(CountdownTest, LastSecondsTurnTheDisplayOrangeAndBeepEverySecond) {
  playLevel(1);
  countdown().startTimer(11.2f);
  EXPECT_EQ(timerColour(), platform::rgba32(255, 255, 255, 255));
  EXPECT_FALSE(warningPulse());
  const int beepsBefore = played(sound().timerWarning_Clip);
  // About 10.93 s are left here. The warning follows the count itself, not the rounded text.
  runFor(0.25);  // fewer than 11 s left, while the display still reads 0:11
  EXPECT_EQ(text("TimerText"), "0:11");
  EXPECT_EQ(timerColour(), platform::rgba32(255, 111, 0, 255));
  EXPECT_TRUE(warningPulse());
  EXPECT_EQ(played(sound().timerWarning_Clip) - beepsBefore, 1);
  runFor(3.0);
  EXPECT_EQ(played(sound().timerWarning_Clip) - beepsBefore, 4);
}

TEST_F(CountdownTest, APauseEndsTheBeepsForTheRestOfTheCount) {
  playLevel(1);
  countdown().startTimer(10.0f);
  runFor(1.5);
  ASSERT_TRUE(click("PauseButton"));
  runFor(2.0);
  ASSERT_TRUE(click("ResumeButton"));
  // Read after the resume. Even if the 2 s of pause counted, 2.5 s would be left at the end, so
  // the silence does not come from the count running out.
  const int beeps = played(sound().timerWarning_Clip);
  runFor(4.0);
  EXPECT_EQ(played(sound().timerWarning_Clip), beeps);
  EXPECT_EQ(timerColour(), platform::rgba32(255, 111, 0, 255));
}

TEST_F(CountdownTest, MoreTimeClearsTheWarningAtTheFirstTickAboveElevenSeconds) {
  playLevel(1);
  countdown().startTimer(5.0f);
  runFor(0.5);
  ASSERT_TRUE(warningPulse());
  // startTimer takes its first frame at once, so the warning is gone without a step in between.
  countdown().startTimer(60.0f);
  EXPECT_FALSE(warningPulse());
  EXPECT_EQ(timerColour(), platform::rgba32(255, 255, 255, 255));
}

TEST_F(CountdownTest, RunningOutCallsTheLevelEndOnceAndHalts) {
  playLevel(1);
  countdown().startTimer(1.0f);
  runFor(1.5);
  EXPECT_TRUE(countdown().stop);
  EXPECT_TRUE(GameConstants::timeup);  // no video ready: failed on time, no revive offered
  EXPECT_FALSE(shown("ReviveDialog"));
  EXPECT_TRUE(shown("GameOverDialog"));
  // Only the load made by playLevel is in the log: running out opens the panel without loading the
  // scene again.
  EXPECT_EQ(logs->count("Scene loaded: GamePlay"), 1);
  EXPECT_EQ(played(sound().levelFailed_Clip), 1);
  const float halted = countdown().timeLeft;
  runFor(2.0);
  EXPECT_EQ(countdown().timeLeft, halted);
  EXPECT_EQ(played(sound().levelFailed_Clip), 1);
}

TEST_F(CountdownTest, WithoutItsMasterSwitchTheCountdownNeverMoves) {
  startLevel(1);
  // The steps of playing a level are made by hand so that the switch goes off before the objective
  // is confirmed.
  countdown().stratCountDown = false;
  step();
  ASSERT_TRUE(click("OkObjectiveButton"));
  runFor(2.0);
  EXPECT_FLOAT_EQ(countdown().timeLeft, 300.0f);
  EXPECT_EQ(text("TimerText"), "0:00");
}

// The countdown on its own, without the gameplay controller that repairs the level number.
class CountdownAloneTest : public testing_support::EngineFixture {
 protected:
  // The step after loading lets the component start and read the level number, so a test has to
  // set GameConstants::levelNo before calling this.
  Countdown& load() {
    Countdown* countdown = nullptr;
    loadScene("Clock", [&](platform::Scene& scene) {
      countdown = &scene.createObject("Countdown").addComponent<Countdown>();
      countdown->stratCountDown = true;
    });
    step();
    return *countdown;
  }
};

TEST_F(CountdownAloneTest, StartTimeComesFromTheLevelOr1000WithoutOne) {
  struct Case {
    int levelNo;
    float seconds;
  };
  // Zero and negative numbers count as no level and give 1000 s, while 11, past the last level,
  // takes the last level's 300 s and logs that it did.
  for (const Case c : {Case{1, 300.0f}, Case{10, 300.0f}, Case{0, 1000.0f}, Case{-5, 1000.0f}, Case{11, 300.0f}}) {
    SCOPED_TRACE(c.levelNo);
    GameConstants::levelNo = c.levelNo;
    EXPECT_FLOAT_EQ(load().timeLeft, c.seconds);
  }
  EXPECT_TRUE(logs->contains("Countdown: level 11 has no time of its own; using the last level's"));
}

}  // namespace
