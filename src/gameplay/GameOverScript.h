#pragma once
#include <cstdint>

#include "platform/core/Component.h"

namespace platform {
class GameObject;
class RectTransform;
class RequiredReferences;
class Text;
}  // namespace platform
class Countdown;
class GamePlayScript;
class LoadingScript;
class SoundManagerScript;

/// The end of a level: the completed and failed panels with the reward, unlocking the next
/// level, the rating prompt, and the revive offer paid for by a rewarded video.
class GameOverScript : public platform::Component {
 public:
  GamePlayScript* gamePlayScript = nullptr;
  SoundManagerScript* soundManager_Script = nullptr;
  LoadingScript* loading_Image = nullptr;
  platform::GameObject* gamePlay_UI = nullptr;
  platform::GameObject* gameOver_Dialog = nullptr;
  platform::GameObject* rateUs_Dialog = nullptr;
  platform::GameObject* revive_Dialog = nullptr;
  platform::RectTransform* next_Button = nullptr;
  platform::RectTransform* restart_Button = nullptr;
  platform::Text* gameOverTitle_text = nullptr;
  platform::Text* missionReward_Text = nullptr;
  platform::Text* TotalMissionReward_Text = nullptr;
  bool IsLoaded = false;
  int32_t currentXP = 0;
  /// Reward paid for this level end; 0 on failure.
  int32_t currentCash = 0;
  Countdown* timer = nullptr;
  platform::GameObject* MiniMap = nullptr;

  /// The live level-end controller; the rewarded video's reward reaches GetMoreTime through it.
  static inline GameOverScript* Instance = nullptr;

  void LevelComplete();
  void LevelFailed();
  void ChangeTitle();
  /// The countdown has run out: a revive offer when a rewarded video is ready, else a failure.
  void FailChecker();
  /// The revive's reward: 60 more seconds.
  void GetMoreTime();

  void NextButton_OnClick();
  void RestartButton_OnClick();
  void MainMenuButton_OnClick();
  void RateUs_Yes();
  void RateUs_No();
  void Revive_Yes();
  void Revive_No();

  /// Every reference above that the scene must set.
  void listRequiredReferences(platform::RequiredReferences& out) const override;

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  platform::Sequence TimeScaleDelay(int timeScale);

  void playCue(const char* cue);
  /// Hides the play HUD (and the next button after a failure) and shows the level-end panel.
  void openPanel(bool hideNextButton);
  void putRestartWhereNextStands();
  void showCash();

  /// Counts the answers to the revive offer, so a freeze knows whether one came since it began.
  int reviveAnswers_ = 0;
};
