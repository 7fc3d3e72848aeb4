#include "gameplay/GamePlayScript.h"

#include <algorithm>

#include "ads/MaxManager.h"
#include "audio/SoundManagerScript.h"
#include "gameplay/GameOverScript.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "gameplay/LoadingScript.h"
#include "gameplay/ResumeCountdown.h"
#include "gameplay/SceneChanger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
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

platform::GameObject* entry(const std::vector<platform::GameObject*>& perLevel, size_t index) {
  return index < perLevel.size() ? perLevel[index] : nullptr;
}

void setActive(platform::GameObject* object, bool active) {
  if (object) object->setActive(active);
}

void placeAt(platform::GameObject* object, const platform::GameObject* point) {
  if (!object || !point) return;
  object->setPosition(point->position());
  object->setRotation(point->rotation());
}

}  // namespace

void GamePlayScript::onCreate() {
  MaxManager::HideBannerNow();
  MaxManager::LoadInstersitial();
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
  const size_t L = size_t(GameConstants::levelNo - 1);

  setActive(entry(LevelsObject, L), true);
  platform::ControlHub::resetDriving();
  if (playerIntelligentDistanceCalculator) {
    platform::GameObject& indicator = playerIntelligentDistanceCalculator->gameObject();
    indicator.setActive(false);
    indicator.setActive(true);
    playerIntelligentDistanceCalculator->targetDestination = car;
  }
  if (carcamera) carcamera->targetDestination = entry(CarCameraPoints, L);
  placeAt(currentHero, entry(LevelSpawnPoint, L));
  placeAt(car, entry(CarSpawnPoints, L));
  setActive(pauseDialog_UI, false);
  const std::string& objective = LevelConstants::levelObjective[L];
  if (objective_Text) objective_Text->text = objective;
  if (pause_Text) pause_Text->text = objective;
}

void GamePlayScript::onPhysicsStep() {
  const auto& input = scene().input();
  const float horizontal = input.axis("Horizontal");
  const float vertical = input.axis("Vertical");
  setActive(right, horizontal > 0.0f);
  setActive(left, horizontal < 0.0f);
  setActive(upper, vertical > 0.0f);
  setActive(down, vertical < 0.0f);
}

void GamePlayScript::playCue(const char* cue) {
  if (soundManager_Script) soundManager_Script->PlayAudioClip(cue);
}

void GamePlayScript::OkObjectiveButton_OnClick() {
  playCue("buttonClick");
  time().setTimeScale(1.0f);
  GameConstants::isGameStarted = true;
  if (canvas_UI) canvas_UI->gameObject().setActive(true);
  setActive(objective_UI, false);
}

void GamePlayScript::PauseButton_OnClick() {
  if (resumeCountdown_Script) resumeCountdown_Script->cancel();
  playCue("buttonClick");
  GameConstants::isGamePause = true;
  setActive(pauseDialog_UI, true);
  time().setTimeScale(0.0f);
}

void GamePlayScript::ResumeButton_OnClick() {
  if (PlayerSettings::current.resumeCountdown && resumeCountdown_Script) {
    playCue("buttonClick");
    setActive(pauseDialog_UI, false);
    resumeCountdown_Script->begin([this] { resumeNow(); });
    return;
  }
  time().setTimeScale(1.0f);
  playCue("buttonClick");
  resumeNow();
}

void GamePlayScript::resumeNow() {
  time().setTimeScale(1.0f);
  GameConstants::isGamePause = false;
  setActive(pauseDialog_UI, false);
}

bool GamePlayScript::ResumeCountdownRunning() const {
  return resumeCountdown_Script && resumeCountdown_Script->counting();
}

void GamePlayScript::RestartButton_OnClick() {
  GameConstants::ResetAllStatic2();
  time().setTimeScale(1.0f);
  SceneChanger::ChangeScene(*this, {.scene = kGamePlayScene, .sound = soundManager_Script, .overlay = loadingimg});
  MaxManager::ShowInterstitial();
}

void GamePlayScript::MainMenuButton_OnClick() {
  time().setTimeScale(1.0f);
  GameConstants::ResetAllStatic();
  GameConstants::goingToLevelSelection = false;
  SceneChanger::ChangeScene(*this, {.scene = kMainMenuScene, .sound = soundManager_Script, .overlay = loadingimg});
  MaxManager::ShowInterstitial();
}

platform::Sequence GamePlayScript::CallLevelComplete(float delayTime) {
  co_await platform::wait(delayTime);
  GameConstants::levelComplete = true;
  if (gameOverScript) gameOverScript->LevelComplete();
}

platform::Sequence GamePlayScript::CallLevelFailed(float delayTime) {
  log().info("level failed called");
  co_await platform::wait(delayTime);
  GameConstants::levelFailed = true;
  if (gameOverScript) gameOverScript->LevelFailed();
}

void GamePlayScript::ShowPromptDialog(std::string text) {
  if (promptext) promptext->text = text;
  startSequence(promptdialogdelay());
}

platform::Sequence GamePlayScript::promptdialogdelay() {
  setActive(promptdialog, true);
  co_await platform::wait(kPromptSeconds);
  setActive(promptdialog, false);
}
