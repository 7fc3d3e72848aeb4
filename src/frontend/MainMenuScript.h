#pragma once
#include <string>

#include "platform/core/Component.h"

namespace platform {
class GameObject;
}
class SoundManagerScript;

/// The main menu: writes the first-run values of the saved preferences, shows the main-menu
/// panel (or level selection when the game state asks for it) and answers its buttons: play,
/// settings with the music and sound switches, the store links, privacy, and exit with its
/// confirmation dialog, which the Escape key opens too.
class MainMenuScript : public platform::Component {
 public:
  platform::GameObject* mainMenu_UI = nullptr;
  platform::GameObject* levelSelection_UI = nullptr;
  platform::GameObject* exit_Dialog = nullptr;
  SoundManagerScript* soundManager_Script = nullptr;
  /// The two faces of each switch; exactly one of a pair is active.
  platform::GameObject* MusicOn = nullptr;
  platform::GameObject* MusicOff = nullptr;
  platform::GameObject* SoundOn = nullptr;
  platform::GameObject* SoundOff = nullptr;
  platform::GameObject* SettingsDialog = nullptr;

  void PlayButton_OnClick();
  void SettingsShow();
  void Settings_Ok();
  void Music_On();
  void Music_Off();
  void Sound_On();
  void Sound_Off();
  void RateUsButton_OnClick();
  void MoreAppsButton_OnClick();
  void OpenPrivacy(const std::string& url);
  void Exit_Button();
  void Yes_ExitButton_OnClick();
  void No_ExitButton_OnClick();

  /// First-run values, written in this order when saved "initialvalue" reads 0.
  void WriteFirstRunValues();

 protected:
  void listRequiredReferences(platform::RequiredReferences& out) const override;
  void onStart() override;
  void onFrame() override;

 private:
  void playCue(const char* cue);
};
