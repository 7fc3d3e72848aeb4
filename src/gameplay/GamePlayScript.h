#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Canvas;
class GameObject;
class RequiredReferences;
class Text;
}  // namespace platform
class AnimationPlayerScript;
class Countdown;
class GameOverScript;
class IntelligentDistanceCalculator;
class LoadingScript;
class ResumeCountdown;
class SoundManagerScript;

/// The controller of the gameplay scene, on the object named "GamePlayScript". It sets up the
/// chosen level, answers the objective, pause and scene-change buttons, shows the direction
/// arrows and the missions' prompts, and ends a level after the missions' delays.
class GamePlayScript : public platform::Component {
 public:
  bool temporaryEditorValue = false;
  int32_t levelNo = 1;
  int32_t carNumber = 1;
  Countdown* countDown = nullptr;
  LoadingScript* loadingimg = nullptr;
  SoundManagerScript* soundManager_Script = nullptr;
  GameOverScript* gameOverScript = nullptr;
  IntelligentDistanceCalculator* playerIntelligentDistanceCalculator = nullptr;
  IntelligentDistanceCalculator* vehicleIntelligentDistanceCalculator = nullptr;
  platform::GameObject* objective_UI = nullptr;
  platform::Text* objective_Text = nullptr;
  platform::Text* pause_Text = nullptr;
  platform::GameObject* currentHero = nullptr;
  platform::GameObject* car = nullptr;
  /// One entry per level, indexed with the level number - 1.
  std::vector<platform::GameObject*> LevelsObject;
  std::vector<platform::GameObject*> LevelSpawnPoint;
  std::vector<platform::GameObject*> CarSpawnPoints;
  platform::Canvas* canvas_UI = nullptr;
  platform::GameObject* pauseDialog_UI = nullptr;
  /// The sit-down button of the family meal.
  platform::GameObject* sitChairBtn = nullptr;
  /// The character that sits down; carries the animator with the bool "sit".
  platform::GameObject* Player = nullptr;
  /// Position and rotation of the seat.
  platform::GameObject* sitpoint = nullptr;
  /// The wife, carrying WomenControllerScript.
  platform::GameObject* Female = nullptr;
  IntelligentDistanceCalculator* playercamera = nullptr;
  IntelligentDistanceCalculator* carcamera = nullptr;
  platform::GameObject* upper = nullptr;
  platform::GameObject* down = nullptr;
  platform::GameObject* left = nullptr;
  platform::GameObject* right = nullptr;
  std::vector<platform::GameObject*> PlayerCameraPoints;
  std::vector<platform::GameObject*> CarCameraPoints;
  platform::GameObject* promptdialog = nullptr;
  platform::Text* promptext = nullptr;
  /// Counts 3-2-1 after the pause dialog's resume when the player asks for it in the settings.
  ResumeCountdown* resumeCountdown_Script = nullptr;
  /// The entrance zone of the family level's restaurant or home.
  AnimationPlayerScript* level2Contoller = nullptr;

  void OkObjectiveButton_OnClick();
  void PauseButton_OnClick();
  void ResumeButton_OnClick();
  void RestartButton_OnClick();
  void MainMenuButton_OnClick();
  /// True while the resume countdown runs: the level is still paused, its dialog closed.
  bool ResumeCountdownRunning() const;
  /// Seats `Player` at `sitpoint` and sends the wife off with the food.
  void OnSitChairBtn();

  /// Built here, run by the caller on its own component: ends the level as completed after
  /// `delayTime` seconds of scaled time.
  platform::Sequence CallLevelComplete(float delayTime);
  /// Likewise, as failed.
  platform::Sequence CallLevelFailed(float delayTime);

  /// Shows `text` in the prompt box for 2 s of scaled time.
  void ShowPromptDialog(std::string text);
  platform::Sequence promptdialogdelay();

  /// Every reference above that the scene must set.
  void listRequiredReferences(platform::RequiredReferences& out) const override;

 protected:
  void onCreate() override;
  void onPhysicsStep() override;

 private:
  void startLevel();
  void resumeNow();
  void playCue(const char* cue);
};
