/*
 * Plays levels to their end and checks what the level-end controller does with the result: reward,
 * unlock, rating prompt, ads, revive offer and the buttons of the panel. The fixture ends a level
 * either through the completion or failure sequence or by letting the countdown run out; in the
 * last case a ready rewarded video decides between a revive offer and a plain failure. Results are
 * read from the stored preferences, the static GameConstants, the dialogs, and the recorded ad
 * calls and log lines. Since a completion raises the level number at once, the button tests depend
 * on which ending came before.
 */
#include <gtest/gtest.h>

#include "common/GamePlayFixture.h"
#include "content/AdServicesObject.h"
#include "frontend/GameUtilities.h"
#include "platform/services/FakeAnalyticsService.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "state/LevelConstants.h"
#include "state/PrefKeys.h"

using platform::AdCallKind;
using testing_support::GamePlayFixture;

namespace {

class GameOverScriptTest : public GamePlayFixture {
 protected:
  platform::Preferences& prefs() { return engine->prefs(); }
  /// Ends the level as the missions do: the level-complete sequence with its delay.
  void completeLevel() {
    // The sequence waits its 2 s before it ends the level, and 2.1 s of running takes it just past
    // that point.
    gameplay().startSequence(gameplay().CallLevelComplete(2.0f));
    runFor(2.1);
  }
  /// Lets the countdown run out from one second.
  void runOutOfTime() {
    countdown().startTimer(1.0f);
    runFor(1.2);
  }
  platform::RectTransform& rect(const std::string& name) { return component<platform::RectTransform>(name); }
  int scenesLoaded(const std::string& name) const { return logs->count("Scene loaded: " + name); }
  // A button's place follows from both anchors and the anchored position together, so all three
  // have to match.
  void expectRestartInNextsPlace() {
    EXPECT_EQ(rect("RestartButton").anchorMin, rect("NextButton").anchorMin);
    EXPECT_EQ(rect("RestartButton").anchorMax, rect("NextButton").anchorMax);
    EXPECT_EQ(rect("RestartButton").anchoredPosition(), rect("NextButton").anchoredPosition());
  }
};

TEST_F(GameOverScriptTest, CompletionPaysTheRewardIntoCashAndOpensThePanel) {
  prefs().setInt(PrefKeys::kCash, 1000);
  playLevel(3);
  completeLevel();
  EXPECT_TRUE(shown("GameOverDialog"));
  EXPECT_FALSE(shown("HUDCanvas"));
  EXPECT_FALSE(object("MiniMap").activeSelf());
  EXPECT_FALSE(shown("GamePlayUI"));
  EXPECT_EQ(text("GameOverTitle"), "Level COMPLETE");
  // The reward of level 3 is 1500, so the 1000 in store become 2500, both on the panel and in the
  // preferences.
  EXPECT_EQ(text("MissionRewardText"), "1500");
  EXPECT_EQ(text("TotalMissionRewardText"), "2500");
  EXPECT_EQ(prefs().getInt(PrefKeys::kCash), 2500);
  // The number already names the next level while the panel is open; Next uses it as it is, and
  // Restart has to go back by one.
  EXPECT_EQ(GameConstants::levelNo, 4);
  EXPECT_TRUE(GameConstants::isGameOver);
  EXPECT_FALSE(GameConstants::isGameStarted);
  EXPECT_TRUE(shown("NextButton"));
  EXPECT_EQ(mixer.clipsOn("GameOverSource"), (std::vector<std::string>{"levelComplete"}));
  EXPECT_FALSE(object("GamePlayTrack").activeSelf());
  // The countdown stands still once the level is over.
  const float left = countdown().timeLeft;
  runFor(1.0);
  EXPECT_EQ(countdown().timeLeft, left);
}

TEST_F(GameOverScriptTest, CashStopsAtItsLimitInsteadOfWrappingAround) {
  // Level 10 pays 5000, which would lead to 2147488000, beyond the largest 32-bit int. The sum
  // stops at 2147483647 instead.
  prefs().setInt(PrefKeys::kCash, 2147483000);
  playLevel(10);
  completeLevel();
  EXPECT_EQ(prefs().getInt(PrefKeys::kCash), 2147483647);
  EXPECT_EQ(text("TotalMissionRewardText"), "2147483647");
}

TEST_F(GameOverScriptTest, UnlockLevelOnlyEverRises) {
  struct Case {
    int level, storedBefore, expected;
  };
  for (const Case c :
       {Case{3, 0, 4}, Case{3, 1, 4}, Case{3, 7, 7}, Case{9, 9, 10}, Case{10, 5, 11}, Case{10, 11, 11}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", stored " << c.storedBefore);
    prefs().setInt(PrefKeys::kUnlockLevel, c.storedBefore);
    playLevel(c.level);
    completeLevel();
    EXPECT_EQ(prefs().getInt(PrefKeys::kUnlockLevel), c.expected);
  }
}

TEST_F(GameOverScriptTest, RatingPromptComesEveryThirdCompletionUntilAnswered) {
  enum Answer { None, Yes, No };
  struct Step {
    Answer answer;  // given to the prompt of this completion
    bool prompt;    // the prompt opens with this completion's panel
    int storedAfter;
  };
  // The prompt opens when a completion finds 2 in store, and the count then stays at 2. Left
  // unanswered, it therefore returns with the next completion. No sets the count to 1, so one
  // completion passes without a prompt before it returns. Yes sets it to 3, and from there the
  // count only climbs.
  const Step steps[] = {
      {None, false, 1}, {None, false, 2}, {None, true, 2},  {No, true, 1},    {None, false, 2},
      {Yes, true, 3},   {None, false, 4}, {None, false, 5}, {None, false, 6},
  };
  EXPECT_FALSE(prefs().hasKey(PrefKeys::kRateUs));
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(++n);
    playLevel(1);
    completeLevel();
    EXPECT_EQ(shown("RateUsDialog"), s.prompt);
    if (s.answer != None) {
      ASSERT_TRUE(click(s.answer == Yes ? "RateUsYesButton" : "RateUsNoButton"));
      EXPECT_FALSE(shown("RateUsDialog"));
    }
    EXPECT_EQ(prefs().getInt(PrefKeys::kRateUs), s.storedAfter);
  }
}

TEST_F(GameOverScriptTest, TheRatingCountStopsAtItsLimit) {
  // One more completion would overflow the count into negative numbers, from where it could climb
  // back to 2 and open the prompt again.
  prefs().setInt(PrefKeys::kRateUs, 2147483647);
  playLevel(1);
  completeLevel();
  EXPECT_EQ(prefs().getInt(PrefKeys::kRateUs), 2147483647);
  EXPECT_FALSE(shown("RateUsDialog"));
}

TEST_F(GameOverScriptTest, RatingYesOpensTheGamesStorePage) {
  platform::RecordingUrlOpener opener;
  engine->services().urlOpener = &opener;
  GameUtilities::rateUsUrl = "https://store.example/store/apps/details?id=com.example.motorcade/";
  // With 2 in store the first completion already opens the prompt.
  prefs().setInt(PrefKeys::kRateUs, 2);
  playLevel(1);
  completeLevel();
  ASSERT_TRUE(click("RateUsYesButton"));
  EXPECT_EQ(opener.opened, (std::vector<std::string>{GameUtilities::rateUsUrl}));
  // The opener lives on this test's stack, so the scenes that might use it go first and the
  // service pointer is cleared before the test returns. The address is static and would otherwise
  // stay set for later tests.
  engine->scenes().unloadAll();
  engine->services().urlOpener = nullptr;
  GameUtilities::rateUsUrl.clear();
}

TEST_F(GameOverScriptTest, TheLastLevelHidesNextAndPutsRestartInItsPlace) {
  playLevel(10);
  const glm::vec2 restartWas = rect("RestartButton").anchorMin;
  // Makes sure that the buttons start in different places; otherwise the comparison at the end
  // would hold without Restart having moved.
  ASSERT_NE(restartWas, rect("NextButton").anchorMin);
  completeLevel();
  EXPECT_EQ(GameConstants::levelNo, 11);
  EXPECT_FALSE(shown("NextButton"));
  EXPECT_TRUE(shown("RestartButton"));
  expectRestartInNextsPlace();
}

TEST_F(GameOverScriptTest, FailurePaysNothingAndWritesCashBackUnchanged) {
  prefs().setInt(PrefKeys::kCash, 1234);
  // A completion would open the rating prompt at this count, so the checks below show that a
  // failure neither opens it nor counts towards it.
  prefs().setInt(PrefKeys::kRateUs, 2);
  playLevel(5);
  gameplay().startSequence(gameplay().CallLevelFailed(2.0f));
  runFor(2.1);
  EXPECT_EQ(text("GameOverTitle"), "Level Failed");
  EXPECT_EQ(text("MissionRewardText"), "0");
  EXPECT_EQ(text("TotalMissionRewardText"), "1234");
  EXPECT_EQ(prefs().getInt(PrefKeys::kCash), 1234);
  // A failure leaves the level number alone, unlike a completion, so Restart has nothing to take
  // back.
  EXPECT_EQ(GameConstants::levelNo, 5);
  EXPECT_TRUE(GameConstants::levelFailed);
  EXPECT_FALSE(shown("NextButton"));
  EXPECT_FALSE(shown("RateUsDialog"));
  EXPECT_EQ(prefs().getInt(PrefKeys::kRateUs), 2);
  expectRestartInNextsPlace();
  EXPECT_EQ(mixer.clipsOn("GameOverSource"), (std::vector<std::string>{"levelFailed"}));
}

TEST_F(GameOverScriptTest, ACompletionAfterATimeOutReadsTimesUpAndRestartReplaysIt) {
  prefs().setInt(PrefKeys::kCash, 0);
  playLevel(2);
  runOutOfTime();  // no video ready: failed on time
  ASSERT_TRUE(GameConstants::timeup);
  ASSERT_EQ(text("GameOverTitle"), "Level Failed");
  // The time-out before it left timeup set, and that alone changes the title and hides Next. The
  // completion still pays level 2's reward of 1000 and moves the level on to 3, from which Restart
  // returns to 2.
  completeLevel();
  EXPECT_EQ(text("GameOverTitle"), "TIME's UP");
  EXPECT_EQ(prefs().getInt(PrefKeys::kCash), 1000);
  EXPECT_EQ(GameConstants::levelNo, 3);
  EXPECT_FALSE(shown("NextButton"));
  expectRestartInNextsPlace();
  ASSERT_TRUE(click("RestartButton"));
  EXPECT_EQ(GameConstants::levelNo, 2);
}

TEST_F(GameOverScriptTest, ASecondCompletionOfTheLastLevelPaysNothingMore) {
  prefs().setInt(PrefKeys::kCash, 0);
  playLevel(10);
  completeLevel();
  // Emptied between the two completions so that the message found below can only come from the
  // second.
  logs->clear();
  // The level number is 11 by now and has no reward, so the cash stays at the 5000 paid by the
  // first completion.
  completeLevel();
  EXPECT_TRUE(logs->contains("Level 11 has no reward; none is paid"));
  EXPECT_EQ(prefs().getInt(PrefKeys::kCash), 5000);
  // Neither the level nor the unlock goes past one beyond the last level.
  EXPECT_EQ(GameConstants::levelNo, 11);
  EXPECT_EQ(prefs().getInt(PrefKeys::kUnlockLevel), 11);
  ASSERT_TRUE(click("RestartButton"));
  EXPECT_EQ(GameConstants::levelNo, 10);
}

TEST_F(GameOverScriptTest, AnInterstitialShowsWithAPanelOnlyWhenOneIsReady) {
  for (bool ready : {false, true}) {
    SCOPED_TRACE(ready);
    playLevel(1);
    setReady(kInterstitialUnit, ready);
    // Forgets the ad calls made while the level was loading, so the counts below belong to the end
    // of the level alone.
    ads.clearCalls();
    completeLevel();
    EXPECT_EQ(ads.count(AdCallKind::ShowInterstitial, kInterstitialUnit), ready ? 1 : 0);
    EXPECT_EQ(ads.count(AdCallKind::LoadInterstitial), 0);
  }
}

TEST_F(GameOverScriptTest, TimeOutWithAReadyVideoOffersARevive) {
  playLevel(1);
  // Has to come before the count runs out, because the choice between offer and failure is made at
  // that moment.
  setReady(kRewardedUnit, true);
  runOutOfTime();
  EXPECT_TRUE(shown("ReviveDialog"));
  EXPECT_FALSE(object("MiniMap").activeSelf());
  EXPECT_FALSE(GameConstants::isGameStarted);
  EXPECT_FALSE(shown("GameOverDialog"));
  EXPECT_FALSE(GameConstants::timeup);
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  // The offer has been open for about 0.2 s already, so this reaches about 1.2 s, still short of
  // the 2 s limit, and the next second passes it.
  runFor(1.0);
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  runFor(1.0);  // 2 s unanswered: the game freezes behind the offer
  EXPECT_EQ(engine->time().timeScale(), 0.0f);
}

TEST_F(GameOverScriptTest, AnAnswerWithinTwoSecondsKeepsTheGameRunning) {
  for (const char* answer : {"ReviveYesButton", "ReviveNoButton"}) {
    SCOPED_TRACE(answer);
    playLevel(1);
    setReady(kRewardedUnit, true);
    runOutOfTime();
    runFor(1.0);
    ASSERT_TRUE(click(answer));
    // Goes well past the 2 s at which an unanswered offer freezes the game, so an answer has to
    // call off the pending freeze as well as close the dialog.
    runFor(3.0);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("ReviveDialog"));
  }
}

TEST_F(GameOverScriptTest, ReviveYesShowsTheVideoAndUnfreezes) {
  playLevel(1);
  setReady(kRewardedUnit, true);
  runOutOfTime();
  // Long enough for the freeze to set in, so the answer below has a stopped game to release.
  runFor(3.0);
  ASSERT_EQ(engine->time().timeScale(), 0.0f);
  ads.clearCalls();
  ASSERT_TRUE(click("ReviveYesButton"));
  // The whole list is compared, so the click must lead to this one call, with no loading or other
  // ad beside it.
  EXPECT_EQ(ads.callNames(), (std::vector<std::string>{"ShowRewardedAd(test-rewarded)"}));
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  EXPECT_FALSE(shown("ReviveDialog"));
  EXPECT_FALSE(shown("GameOverDialog"));
}

TEST_F(GameOverScriptTest, ReviveYesWithAVideoNoLongerReadyShowsNothingAndPlayGoesOnHalted) {
  playLevel(1);
  setReady(kRewardedUnit, true);
  runOutOfTime();
  // The video is lost between the offer and the answer. The dialog's Yes then asks for no ad, and
  // the level neither fails nor gets more time: the countdown simply stays stopped.
  setReady(kRewardedUnit, false);
  ads.clearCalls();
  ASSERT_TRUE(click("ReviveYesButton"));
  EXPECT_TRUE(ads.calls().empty());
  runFor(5.0);
  EXPECT_TRUE(countdown().stop);
  EXPECT_FALSE(shown("GameOverDialog"));
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
}

TEST_F(GameOverScriptTest, ReviveNoFailsOnTimeAndUnfreezes) {
  playLevel(1);
  setReady(kRewardedUnit, true);
  runOutOfTime();
  runFor(3.0);
  ASSERT_TRUE(click("ReviveNoButton"));
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  EXPECT_TRUE(GameConstants::timeup);
  EXPECT_TRUE(shown("GameOverDialog"));
  // A failure keeps its own title although timeup is set; only a completion after a time-out reads
  // differently.
  EXPECT_EQ(text("GameOverTitle"), "Level Failed");
}

TEST_F(GameOverScriptTest, MoreTimeThroughTheInstanceRestartsTheCountWithSixtySeconds) {
  playLevel(1);
  setReady(kRewardedUnit, true);
  runOutOfTime();
  runFor(3.0);
  ASSERT_TRUE(click("ReviveYesButton"));
  ASSERT_EQ(GameOverScript::Instance, &gameOver());
  // Called directly, without a reward event, to check the extra time by itself. The instance has
  // to be the scene's own controller, which the line above makes sure of.
  GameOverScript::Instance->GetMoreTime();
  EXPECT_TRUE(GameConstants::isGameStarted);
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  // The tolerance covers the single frame of 1/60 s, about 0.017, that startTimer takes at once.
  EXPECT_NEAR(countdown().timeLeft, 60.0f, 0.02f);
  runFor(10.0);
  EXPECT_NEAR(countdown().timeLeft, 50.0f, 0.05f);
  EXPECT_EQ(text("TimerText"), "0:50");
  // The revive can come again when these 60 s run out too.
  runFor(50.5);
  EXPECT_TRUE(shown("ReviveDialog"));
}

TEST_F(GameOverScriptTest, AWatchedVideosRewardEventGivesSixtySeconds) {
  platform::FakeAnalyticsService analytics;
  engine->services().analytics = &analytics;
  // Built before the level is played, so that the listener is in place when the reward event is
  // fired below.
  content::buildAdServices(engine->scenes());  // the run's ad event listener
  playLevel(1);
  setReady(kRewardedUnit, true);
  runOutOfTime();
  runFor(3.0);  // frozen behind the offer
  ASSERT_TRUE(click("ReviveYesButton"));
  ads.fire(platform::AdEventKind::RewardedReceivedReward, kRewardedUnit);
  // Gives the event a frame to reach the controller. The tolerance of 0.05 below leaves room for
  // about three frames of counting.
  step();
  EXPECT_TRUE(GameConstants::isGameStarted);
  EXPECT_FALSE(countdown().stop);
  EXPECT_NEAR(countdown().timeLeft, 60.0f, 0.05f);
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  engine->scenes().unloadAll();
}

TEST_F(GameOverScriptTest, ASecondLevelEndControllerDestroysItsOwnObject) {
  startLevel(1);
  GameOverScript& first = gameOver();
  auto& second = scene().createObject("SecondGameOver");
  second.addComponent<GameOverScript>();
  second.setActive(false);
  second.setActive(true);  // created now, in the live scene
  step();
  // Looked up by name because the object is gone after the step, and the reference held above must
  // not be used any more.
  EXPECT_EQ(scene().find("SecondGameOver"), nullptr);
  EXPECT_EQ(GameOverScript::Instance, &first);
}

TEST_F(GameOverScriptTest, EachNewSceneRegistersItsOwnController) {
  startLevel(1);
  startLevel(2);
  // The instance has to move on with the scene. If the old one stayed registered, the new scene's
  // controller would count as a second one and destroy its own object, as the test above shows.
  EXPECT_EQ(GameOverScript::Instance, &gameOver());
  engine->scenes().unloadAll();
  EXPECT_EQ(GameOverScript::Instance, nullptr);
}

TEST_F(GameOverScriptTest, NextLoadsTheFollowingLevelAfterTwoSeconds) {
  playLevel(3);
  completeLevel();
  // Next puts the speed back to 1 at once, so its 2 s wait is 2 s of running time; Restart leaves
  // the speed alone until the load.
  engine->time().setTimeScale(0.5f);
  ASSERT_TRUE(click("NextButton"));
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  EXPECT_FALSE(GameConstants::isGameOver);
  EXPECT_FALSE(GameConstants::levelComplete);
  EXPECT_TRUE(GameConstants::goingToLevelSelection);
  EXPECT_EQ(GameConstants::levelNo, 4);
  EXPECT_TRUE(shown("LoadingBg"));
  // Counted after the click, so that the load already made by playLevel is left out of the
  // comparison.
  const int loads = scenesLoaded("GamePlay");
  runFor(1.9);
  EXPECT_EQ(scenesLoaded("GamePlay"), loads);
  runFor(0.2);
  EXPECT_EQ(scenesLoaded("GamePlay"), loads + 1);
  EXPECT_TRUE(object("Level4").activeSelf());
}

TEST_F(GameOverScriptTest, RestartReplaysTheLevelJustPlayed) {
  struct Case {
    bool completed;
    int level;
  };
  // A completion has moved the number on by one, so Restart goes from 4 back to 3 and from 11 back
  // to 10. After a failure the number is still 3 and has to stay.
  for (const Case c : {Case{true, 3}, Case{false, 3}, Case{true, 10}}) {
    SCOPED_TRACE(testing::Message() << c.level << (c.completed ? " completed" : " failed"));
    playLevel(c.level);
    if (c.completed) {
      completeLevel();
    } else {
      gameplay().startSequence(gameplay().CallLevelFailed(0.5f));
      runFor(0.6);
    }
    // At half speed the 2 s take 4; the time scale comes back to 1 only with the load.
    engine->time().setTimeScale(0.5f);
    ASSERT_TRUE(click("RestartButton"));
    EXPECT_EQ(GameConstants::levelNo, c.level);
    EXPECT_FALSE(GameConstants::levelComplete);
    EXPECT_FALSE(GameConstants::levelFailed);
    EXPECT_TRUE(shown("LoadingBg"));
    const int loads = scenesLoaded("GamePlay");
    // At half speed 3.9 s of running make 1.95 s of game time, just short of the wait; the next
    // 0.2 s bring it to 2.05.
    runFor(3.9);
    EXPECT_EQ(scenesLoaded("GamePlay"), loads);
    EXPECT_EQ(engine->time().timeScale(), 0.5f);
    runFor(0.2);
    EXPECT_EQ(scenesLoaded("GamePlay"), loads + 1);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
    EXPECT_TRUE(object("Level" + std::to_string(c.level)).activeSelf());
  }
}

TEST_F(GameOverScriptTest, MainMenuShowsTheBannerAndLoadsTheMenuAfterTwoSeconds) {
  playLevel(4);
  completeLevel();
  // Set by hand so that the check below shows the button clearing it, rather than finding it clear
  // already.
  GameConstants::goingToLevelSelection = true;
  engine->time().setTimeScale(0.5f);
  ads.clearCalls();
  ASSERT_TRUE(click("MainMenuButton"));
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
  EXPECT_EQ(GameConstants::levelNo, 0);
  EXPECT_FALSE(GameConstants::goingToLevelSelection);
  EXPECT_FALSE(GameConstants::isGameOver);
  EXPECT_EQ(ads.callNames(), (std::vector<std::string>{"ShowBanner(test-banner)"}));
  EXPECT_TRUE(shown("LoadingBg"));
  // Unlike Restart, this button has already restored full speed, so 1.9 s falls short of the 2 s
  // wait and the 0.2 s after it completes it.
  runFor(1.9);
  EXPECT_EQ(scenesLoaded("MainMenu"), 0);
  runFor(0.2);
  EXPECT_EQ(scene().name(), "MainMenu");
}

}  // namespace
