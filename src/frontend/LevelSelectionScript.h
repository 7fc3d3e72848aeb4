#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Color.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform
class LoadingScript;
class SoundManagerScript;

/// The level-selection panel: ten level buttons on a strip that slides between four pages, the
/// lock markers of the levels still locked, the selected level's time, reward and difficulty, the lock
/// dialog, and the start of the chosen level.
class LevelSelectionScript : public platform::Component {
 public:
  static constexpr int kPageCount = 4;
  static constexpr float kPageWidth = 1000.0f;     ///< strip units between two pages
  static constexpr float kSlideSeconds = 0.5f;      ///< scaled time

  static constexpr platform::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr platform::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
  static constexpr platform::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr platform::Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
  static constexpr platform::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

  SoundManagerScript* soundManager_Script = nullptr;
  platform::GameObject* loadingImage = nullptr;
  platform::GameObject* mainMenu_Objects = nullptr;
  platform::GameObject* levelSelection_UI = nullptr;
  platform::GameObject* mainMenu_UI = nullptr;
  platform::GameObject* lockDialog = nullptr;
  /// The lock marker of level k at index k - 1.
  std::vector<platform::GameObject*> locked_Images;
  /// The strip of level buttons; it slides along its local x.
  platform::GameObject* levelImage_Child = nullptr;
  /// Carries the UI image that shows the selected level's picture.
  platform::GameObject* levelBig_Image = nullptr;
  /// The picture (sprite name) of level k at index k - 1.
  std::vector<std::string> levelBig_Sprite;
  platform::GameObject* hover_Image = nullptr;
  /// The page arrows, each with a UI image whose tint says whether it can move.
  platform::GameObject* prevLevel_Button = nullptr;
  platform::GameObject* nextLevel_Button = nullptr;
  platform::Text* dollar_text = nullptr;
  platform::Text* levelNumber_Text = nullptr;
  platform::Text* levelTime_Text = nullptr;
  platform::Text* levelReward_Text = nullptr;
  platform::Text* levelDifficulty_Text = nullptr;
  LoadingScript* ls = nullptr;
  /// The car-selection panel, which the choose-car button opens for the selected level.
  platform::GameObject* carSelection_UI = nullptr;

  void PressedLeveButton_OnClick(int pressedLeveNumber);
  void ChangeHove(platform::GameObject& levelButtonObject);
  void NextButton_OnClick();
  void PreviousButton_OnClick();
  void Locked_OKBUtton_OnClick();
  void StartButton_OnClick();
  void BackButton_OnClick();
  /// Called by the strip's slide when it ends.
  void makeReadyToClick();
  /// Takes the selected level to car selection, whose play button then starts it.
  void ChooseCarButton_OnClick();

  int32_t selectedLevel() const { return currentLevelNumber; }
  int32_t page() const { return ii; }

 protected:
  void listRequiredReferences(platform::RequiredReferences& out) const override;
  void onEnable() override;
  void onStart() override;

 private:
  void playCue(const char* cue);
  void ShowSpecification(int32_t levelNumber);
  void tint(platform::GameObject* arrow, platform::Color color);
  void slideStrip(float by);

  int32_t currentCash = 0;
  int32_t currentLevelNumber = 1;
  int32_t UnLockedLevelNumber = 1;
  int32_t ii = 0;
  bool readyToClick = true;
  bool needToChangeHover = false;
};
