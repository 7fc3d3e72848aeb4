/*
 * Closes a level and decides what follows. LevelComplete and LevelFailed both raise isGameOver,
 * swap the play HUD for the level-end panel and pay the reward; completion also advances levelNo
 * and the stored unlock. An expired countdown enters through FailChecker, which either offers a
 * revive or fails the level, and an accepted revive returns to play through GetMoreTime. The next,
 * restart and menu buttons reset the shared GameConstants and then change scene, so whatever they
 * need from those flags is read before the reset or written after it.
 */
#include "gameplay/GameOverScript.h"

#include <algorithm>
#include <limits>
#include <string>

#include "ads/MaxManager.h"
#include "audio/SoundManagerScript.h"
#include "frontend/GameUtilities.h"
#include "gameplay/Countdown.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/LoadingScript.h"
#include "gameplay/SceneChanger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/GameConstants.h"
#include "state/LevelConstants.h"
#include "state/PrefKeys.h"

namespace {

constexpr float kReviveFreezeDelay = 2.0f;
constexpr float kReviveSeconds = 60.0f;

void setText(platform::Text* text, const std::string& value) {
  if (text) text->text = value;
}

// Ignores null, so callers can pass an unset reference straight through and only that step is
// lost.
void setActive(platform::GameObject* object, bool active) {
  if (object) object->setActive(active);
}

}  // namespace

void GameOverScript::onCreate() {
  // The first instance keeps the role; a later one destroys its own object and leaves Instance
  // alone.
  if (Instance && Instance != this) {
    scene().destroy(gameObject());
    return;
  }
  Instance = this;
}

void GameOverScript::onDestroy() {
  // A destroyed duplicate must not clear the pointer to the instance that is still live.
  if (Instance == this) Instance = nullptr;
}

void GameOverScript::playCue(const char* cue) {
  if (wired(soundManager_Script, "soundManager_Script")) soundManager_Script->PlayAudioClip(cue);
}

void GameOverScript::openPanel(bool hideNextButton) {
  setActive(wired(MiniMap, "MiniMap"), false);
  if (hideNextButton && next_Button) setActive(&next_Button->gameObject(), false);
  setActive(wired(gamePlay_UI, "gamePlay_UI"), false);
  if (gamePlayScript && gamePlayScript->canvas_UI) setActive(&gamePlayScript->canvas_UI->gameObject(), false);
  setActive(wired(gameOver_Dialog, "gameOver_Dialog"), true);
}

void GameOverScript::putRestartWhereNextStands() {
  if (!next_Button || !restart_Button) return;
  // The anchored position counts from the anchors, so the anchors have to be taken over along with
  // it.
  restart_Button->anchorMax = next_Button->anchorMax;
  restart_Button->anchorMin = next_Button->anchorMin;
  restart_Button->setAnchoredPosition(next_Button->anchoredPosition());
}

void GameOverScript::showCash() {
  setText(wired(missionReward_Text, "missionReward_Text"), std::to_string(currentCash));
  auto& prefs = scene().prefs();
  // Each call pays currentCash into the stored balance, so it must run once per level end, with
  // currentCash set beforehand. The total shown is read back from the preferences after the
  // payment.
  prefs.setInt(PrefKeys::kCash, GameConstants::AddCash(prefs.getInt(PrefKeys::kCash), currentCash));
  setText(wired(TotalMissionReward_Text, "TotalMissionReward_Text"), std::to_string(prefs.getInt(PrefKeys::kCash)));
}

void GameOverScript::LevelComplete() {
  playCue("levelComplete");
  // Stops the countdown's tick and its warning beeps.
  GameConstants::isGameOver = true;
  GameConstants::isGameStarted = false;
  openPanel(false);
  setText(wired(gameOverTitle_text, "gameOverTitle_text"), "Level COMPLETE");

  // Read before levelNo advances below: finishing level 3 pays levelReward[2] and then leaves
  // levelNo at 4.
  const int32_t level = GameConstants::levelNo;
  if (LevelConstants::IsLevel(level)) {
    currentCash = LevelConstants::levelReward[size_t(level - 1)];
  } else {
    // A second completion of the same scene has already advanced past the table.
    log().info("Level " + std::to_string(level) + " has no reward; none is paid");
    currentCash = 0;
  }
  showCash();

  auto& prefs = scene().prefs();
  // Counts completions up to the rating prompt. From an unset value the first completion stores 1,
  // the second stores 2, and the third finds 2 and shows the dialog. The value then stays at 2
  // until the player answers.
  if (prefs.getInt(PrefKeys::kRateUs, 1) == 2) {
    setActive(wired(rateUs_Dialog, "rateUs_Dialog"), true);
  } else {
    // Held at the largest value rather than wrapping round to a negative one.
    const int32_t rateUs = prefs.getInt(PrefKeys::kRateUs, 0);
    prefs.setInt(PrefKeys::kRateUs, rateUs == std::numeric_limits<int32_t>::max() ? rateUs : rateUs + 1);
  }

  // Held one past the last level: a second completion in the same scene unlocks nothing more.
  GameConstants::levelNo = std::min(GameConstants::levelNo + 1, LevelConstants::kLevelCount + 1);
  // The stored unlock is only ever raised here: with 5 stored, replaying level 2 makes levelNo 3
  // and leaves the 5 in place.
  if (prefs.getInt(PrefKeys::kUnlockLevel, 0) < GameConstants::levelNo)
    prefs.setInt(PrefKeys::kUnlockLevel, GameConstants::levelNo);
  if (GameConstants::levelNo > LevelConstants::kLevelCount) {
    if (wired(next_Button, "next_Button")) next_Button->gameObject().setActive(false);
    putRestartWhereNextStands();
  }
  // Runs after the title is set above, since it may replace that text.
  ChangeTitle();
  MaxManager::ShowInterstitial();
}

void GameOverScript::LevelFailed() {
  playCue("levelFailed");
  GameConstants::isGameOver = true;
  openPanel(true);
  setText(wired(gameOverTitle_text, "gameOverTitle_text"), "Level Failed");
  putRestartWhereNextStands();
  // Has to be zeroed before showCash, which would otherwise pay out whatever amount is still held
  // here.
  currentCash = 0;
  showCash();
  ChangeTitle();
  MaxManager::ShowInterstitial();
}

void GameOverScript::ChangeTitle() {
  if (GameConstants::levelComplete && GameConstants::timeup)
    setText(wired(gameOverTitle_text, "gameOverTitle_text"), "TIME's UP");
}

void GameOverScript::FailChecker() {
  if (MaxManager::IsVideoLoaded()) {
    // Keeps the clock halted while the offer is open. The freeze follows two seconds later, unless
    // the player has answered by then.
    GameConstants::isGameStarted = false;
    setActive(wired(revive_Dialog, "revive_Dialog"), true);
    setActive(wired(MiniMap, "MiniMap"), false);
    startSequence(TimeScaleDelay(0));
  } else {
    // Set before LevelFailed, because ChangeTitle reads it at the end of that call.
    GameConstants::timeup = true;
    LevelFailed();
  }
}

void GameOverScript::GetMoreTime() {
  // Must come before startTimer, whose immediate tick returns early while the game is not started
  // and would leave minutes and seconds at the zeros of the expiry.
  GameConstants::isGameStarted = true;
  if (wired(timer, "timer")) timer->startTimer(kReviveSeconds);
  time().setTimeScale(1.0f);
}

void GameOverScript::Revive_Yes() {
  // Counting the answer makes a freeze that is still pending lapse. The time scale is put back
  // below for the case where the freeze has already happened. The extra time is not given here but
  // in GetMoreTime.
  ++reviveAnswers_;
  playCue("buttonClick");
  MaxManager::ShowRewardedAd();
  setActive(wired(revive_Dialog, "revive_Dialog"), false);
  time().setTimeScale(1.0f);
}

void GameOverScript::Revive_No() {
  ++reviveAnswers_;
  playCue("buttonClick");
  time().setTimeScale(1.0f);
  GameConstants::timeup = true;
  setActive(wired(revive_Dialog, "revive_Dialog"), false);
  LevelFailed();
}

void GameOverScript::RateUs_Yes() {
  playCue("buttonClick");
  GameUtilities::rateUsLink(scene().services().urlOpener);
  setActive(wired(rateUs_Dialog, "rateUs_Dialog"), false);
  // Completions count on upwards from 3, so the prompt's test for 2 does not match again.
  scene().prefs().setInt(PrefKeys::kRateUs, 3);
}

void GameOverScript::RateUs_No() {
  playCue("buttonClick");
  setActive(wired(rateUs_Dialog, "rateUs_Dialog"), false);
  // Starts the count over at 1: the next completion stores 2 and the one after it asks again.
  scene().prefs().setInt(PrefKeys::kRateUs, 1);
}

void GameOverScript::NextButton_OnClick() {
  time().setTimeScale(1.0f);
  setActive(wired(MiniMap, "MiniMap"), false);
  GameConstants::ResetAllStatic2();
  // Written after the reset, so the reset cannot overwrite it. levelNo needs no change, as
  // LevelComplete has already moved it on.
  GameConstants::goingToLevelSelection = true;
  SceneChanger::ChangeScene(*this, {.scene = kGamePlayScene, .sound = soundManager_Script, .overlay = loading_Image});
}

void GameOverScript::RestartButton_OnClick() {
  setActive(wired(MiniMap, "MiniMap"), false);
  // Undoes the advance made by LevelComplete, so finishing level 3 and restarting plays 3, not 4.
  // A failed level never advanced. The flag must be read before the reset below.
  if (GameConstants::levelComplete) GameConstants::levelNo -= 1;
  GameConstants::ResetAllStatic2();
  SceneChanger::ChangeScene(*this, {.scene = kGamePlayScene,
                                    .sound = soundManager_Script,
                                    .overlay = loading_Image,
                                    .timeScaleOneBeforeLoad = true});
}

void GameOverScript::MainMenuButton_OnClick() {
  time().setTimeScale(1.0f);
  setActive(wired(MiniMap, "MiniMap"), false);
  GameConstants::ResetAllStatic();
  GameConstants::goingToLevelSelection = false;
  MaxManager::ShowBannerNow();
  SceneChanger::ChangeScene(*this, {.scene = kMainMenuScene, .sound = soundManager_Script, .overlay = loading_Image});
}

platform::Sequence GameOverScript::TimeScaleDelay(int timeScale) {
  // The count at the time of the offer identifies it. If it was 0 and the player answers after one
  // second, it is 1 when the wait ends, and the freeze is skipped instead of stopping a game that
  // has resumed.
  const int answersWhenOffered = reviveAnswers_;
  co_await platform::wait(kReviveFreezeDelay);
  if (reviveAnswers_ == answersWhenOffered) time().setTimeScale(float(timeScale));
}

void GameOverScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("gamePlayScript", gamePlayScript);
  out.require("soundManager_Script", soundManager_Script);
  out.require("loading_Image", loading_Image);
  out.require("gamePlay_UI", gamePlay_UI);
  out.require("gameOver_Dialog", gameOver_Dialog);
  out.require("rateUs_Dialog", rateUs_Dialog);
  out.require("revive_Dialog", revive_Dialog);
  out.require("next_Button", next_Button);
  out.require("restart_Button", restart_Button);
  out.require("gameOverTitle_text", gameOverTitle_text);
  out.require("missionReward_Text", missionReward_Text);
  out.require("TotalMissionReward_Text", TotalMissionReward_Text);
  out.require("timer", timer);
  out.require("MiniMap", MiniMap);
}
