/*
 * Sets up the chosen level when the scene is created and then serves its buttons, prompts and
 * endings. startLevel brings levelNo into range and uses it to pick the level's objects, spawn
 * points and objective text. Play is held and released through two shared switches, the time scale
 * and GameConstants::isGamePause, and both ways of resuming end in resumeNow. Missions finish a
 * level by running CallLevelComplete or CallLevelFailed, which wait, set the matching flag and
 * pass control to GameOverScript.
 */
#include "gameplay/GamePlayScript.h"

#include <algorithm>

#include "ads/MaxManager.h"
#include "audio/SoundManagerScript.h"
#include "gameplay/GameOverScript.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "gameplay/LoadingScript.h"
#include "gameplay/ResumeCountdown.h"
#include "gameplay/SceneChanger.h"
#include "missions/AnimationPlayerScript.h"
#include "missions/WomenControllerScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/ControlHub.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "state/GameConstants.h"
#include "state/LevelConstants.h"
#include "state/PlayerSettings.h"

namespace {

constexpr float kPromptSeconds = 2.0f;

// Gives null for an array shorter than the level count; setActive and placeAt then do nothing.
platform::GameObject* entry(const std::vector<platform::GameObject*>& perLevel, size_t index) {
  return index < perLevel.size() ? perLevel[index] : nullptr;
}

void setActive(platform::GameObject* object, bool active) {
  if (object) object->setActive(active);
}

// Copies position and rotation together, and leaves the object where it is when either side is
// missing.
void placeAt(platform::GameObject* object, const platform::GameObject* point) {
  if (!object || !point) return;
  object->setPosition(point->position());
  object->setRotation(point->rotation());
}

}  // namespace

void GamePlayScript::onCreate() {
  MaxManager::HideBannerNow();
  MaxManager::LoadInstersitial();
  // Asked for at the start because GameOverScript::FailChecker offers a revive only if a video is
  // ready at the moment the time runs out.
  MaxManager::LoadRewardedAd();
  startLevel();
}

void GamePlayScript::startLevel() {
  if (!LevelConstants::IsLevel(GameConstants::levelNo)) {
    // Every per-level array has one entry per level; play the nearest level instead of
    // reading outside them, and let the countdown and the level end see that level too.
    const int32_t nearest = std::clamp(GameConstants::levelNo, 1, LevelConstants::kLevelCount);
    log().info("Level " + std::to_string(GameConstants::levelNo) + " does not exist; starting level " +
               std::to_string(nearest));
    GameConstants::levelNo = nearest;
  }
  // The check above keeps levelNo at 1 or more; a 0 would turn into a huge unsigned index here.
  // Levels count from 1 and the arrays from 0, so level 3 uses entry 2.
  const size_t L = size_t(GameConstants::levelNo - 1);

  setActive(entry(LevelsObject, L), true);
  platform::ControlHub::resetDriving();
  if (wired(playerIntelligentDistanceCalculator, "playerIntelligentDistanceCalculator")) {
    platform::GameObject& indicator = playerIntelligentDistanceCalculator->gameObject();
    // Switching the indicator off and on gives it a fresh start: its onDisable hides the arrow,
    // the marker and the distance, and its onFrame then shows whichever fits the new target.
    indicator.setActive(false);
    indicator.setActive(true);
    playerIntelligentDistanceCalculator->targetDestination = car;
  }
  // If the level has no camera point the target becomes null, and the indicator's onFrame returns
  // without drawing.
  if (wired(carcamera, "carcamera")) carcamera->targetDestination = entry(CarCameraPoints, L);
  placeAt(wired(currentHero, "currentHero"), entry(LevelSpawnPoint, L));
  placeAt(wired(car, "car"), entry(CarSpawnPoints, L));
  setActive(wired(pauseDialog_UI, "pauseDialog_UI"), false);
  const std::string& objective = LevelConstants::levelObjective[L];
  if (wired(objective_Text, "objective_Text")) objective_Text->text = objective;
  if (wired(pause_Text, "pause_Text")) pause_Text->text = objective;
}

void GamePlayScript::onPhysicsStep() {
  const auto& input = scene().input();
  const float horizontal = input.axis("Horizontal");
  const float vertical = input.axis("Vertical");
  // The tests are strict, so an axis at exactly 0 hides both of its arrows, and the two arrows of
  // one axis are never shown together.
  setActive(wired(right, "right"), horizontal > 0.0f);
  setActive(wired(left, "left"), horizontal < 0.0f);
  setActive(wired(upper, "upper"), vertical > 0.0f);
  setActive(wired(down, "down"), vertical < 0.0f);
}

void GamePlayScript::playCue(const char* cue) {
  if (wired(soundManager_Script, "soundManager_Script")) soundManager_Script->PlayAudioClip(cue);
}

void GamePlayScript::OkObjectiveButton_OnClick() {
  playCue("buttonClick");
  time().setTimeScale(1.0f);
  // Releases the countdown, whose tick returns early until this is set.
  GameConstants::isGameStarted = true;
  if (wired(canvas_UI, "canvas_UI")) canvas_UI->gameObject().setActive(true);
  setActive(wired(objective_UI, "objective_UI"), false);
}

void GamePlayScript::PauseButton_OnClick() {
  // Cancelled first, so that a resume countdown still running does not go on to call resumeNow
  // while the pause dialog is open.
  if (wired(resumeCountdown_Script, "resumeCountdown_Script")) resumeCountdown_Script->cancel();
  playCue("buttonClick");
  // The flag and the time scale do different work: the flag stops the countdown's tick and ends
  // its beeps, while a scale of 0 holds sequences that wait in scaled time.
  GameConstants::isGamePause = true;
  setActive(wired(pauseDialog_UI, "pauseDialog_UI"), true);
  time().setTimeScale(0.0f);
}

void GamePlayScript::ResumeButton_OnClick() {
  // With the setting off, or no countdown object set, play resumes at once through the lines
  // below.
  if (PlayerSettings::current.resumeCountdown && resumeCountdown_Script) {
    playCue("buttonClick");
    setActive(wired(pauseDialog_UI, "pauseDialog_UI"), false);
    // Until the callback runs, the time scale stays at 0 and isGamePause stays true; only the
    // dialog has gone. The callback holds this object's pointer, so the object has to outlive the
    // countdown.
    resumeCountdown_Script->begin([this] { resumeNow(); });
    return;
  }
  time().setTimeScale(1.0f);
  playCue("buttonClick");
  resumeNow();
}

// The shared end of both resume paths. It repeats the time scale and dialog steps so that it is
// complete whichever path called it.
void GamePlayScript::resumeNow() {
  time().setTimeScale(1.0f);
  GameConstants::isGamePause = false;
  setActive(wired(pauseDialog_UI, "pauseDialog_UI"), false);
}

bool GamePlayScript::ResumeCountdownRunning() const {
  return resumeCountdown_Script && resumeCountdown_Script->counting();
}

void GamePlayScript::RestartButton_OnClick() {
  // levelNo is not stepped back as in the level-end restart, because only LevelComplete advances
  // it.
  GameConstants::ResetAllStatic2();
  time().setTimeScale(1.0f);
  SceneChanger::ChangeScene(*this, {.scene = kGamePlayScene, .sound = soundManager_Script, .overlay = loadingimg});
  MaxManager::ShowInterstitial();
}

void GamePlayScript::MainMenuButton_OnClick() {
  time().setTimeScale(1.0f);
  GameConstants::ResetAllStatic();
  // Set after the reset, so that the reset cannot change it again.
  GameConstants::goingToLevelSelection = false;
  SceneChanger::ChangeScene(*this, {.scene = kMainMenuScene, .sound = soundManager_Script, .overlay = loadingimg});
  MaxManager::ShowInterstitial();
}

void GamePlayScript::OnSitChairBtn() {
  // Each step checks its own references, so a missing one skips that step and the rest still run.
  placeAt(wired(Player, "Player"), wired(sitpoint, "sitpoint"));
  if (Player)
    if (auto* animator = Player->getComponentInChildren<platform::Animator>()) animator->setBool("sit", true);
  if (wired(Female, "Female"))
    if (auto* wife = Female->getComponent<WomenControllerScript>()) wife->StartFood();
  // Hidden once used, together with the sit point below, so the seat is no longer offered.
  setActive(wired(sitChairBtn, "sitChairBtn"), false);
  if (wired(level2Contoller, "level2Contoller")) setActive(level2Contoller->sitOnChairPoint, false);
}

platform::Sequence GamePlayScript::CallLevelComplete(float delayTime) {
  // Scaled time: a pause during the delay holds the level end back until play resumes. The
  // sequence uses this object after the wait, so the object must still exist by then, even though
  // another component runs the sequence.
  co_await platform::wait(delayTime);
  // Set before the call, because ChangeTitle reads it there; the level-end restart button also
  // relies on it later to undo the level advance.
  GameConstants::levelComplete = true;
  if (wired(gameOverScript, "gameOverScript")) gameOverScript->LevelComplete();
}

platform::Sequence GamePlayScript::CallLevelFailed(float delayTime) {
  log().info("level failed called");
  co_await platform::wait(delayTime);
  // Raised before the call, as in the completed case, so the flag is already in place when the
  // level-end panel opens.
  GameConstants::levelFailed = true;
  if (wired(gameOverScript, "gameOverScript")) gameOverScript->LevelFailed();
}

void GamePlayScript::ShowPromptDialog(std::string text) {
  // The text is filled in before the sequence opens the box, so the box does not appear with the
  // previous prompt.
  if (wired(promptext, "promptext")) promptext->text = text;
  startSequence(promptdialogdelay());
}

platform::Sequence GamePlayScript::promptdialogdelay() {
  setActive(wired(promptdialog, "promptdialog"), true);
  co_await platform::wait(kPromptSeconds);
  setActive(wired(promptdialog, "promptdialog"), false);
}

void GamePlayScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("countDown", countDown);
  out.require("loadingimg", loadingimg);
  out.require("soundManager_Script", soundManager_Script);
  out.require("gameOverScript", gameOverScript);
  out.require("playerIntelligentDistanceCalculator", playerIntelligentDistanceCalculator);
  out.require("vehicleIntelligentDistanceCalculator", vehicleIntelligentDistanceCalculator);
  out.require("objective_UI", objective_UI);
  out.require("objective_Text", objective_Text);
  out.require("pause_Text", pause_Text);
  out.require("currentHero", currentHero);
  out.require("car", car);
  // The per-level arrays are listed with the level count, since startLevel indexes them by level
  // number - 1.
  out.requireEach("LevelsObject", LevelsObject, LevelConstants::kLevelCount);
  out.requireEach("LevelSpawnPoint", LevelSpawnPoint, LevelConstants::kLevelCount);
  out.requireEach("CarSpawnPoints", CarSpawnPoints, LevelConstants::kLevelCount);
  out.require("canvas_UI", canvas_UI);
  out.require("pauseDialog_UI", pauseDialog_UI);
  out.require("sitChairBtn", sitChairBtn);
  out.require("Player", Player);
  out.require("sitpoint", sitpoint);
  out.require("Female", Female);
  out.require("playercamera", playercamera);
  out.require("carcamera", carcamera);
  out.require("upper", upper);
  out.require("down", down);
  out.require("left", left);
  out.require("right", right);
  out.requireEach("PlayerCameraPoints", PlayerCameraPoints, LevelConstants::kLevelCount);
  out.requireEach("CarCameraPoints", CarCameraPoints, LevelConstants::kLevelCount);
  out.require("promptdialog", promptdialog);
  out.require("promptext", promptext);
  out.require("level2Contoller", level2Contoller);
  out.require("resumeCountdown_Script", resumeCountdown_Script);
}
