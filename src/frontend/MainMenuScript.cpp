/*
 * Moves between the main menu, level selection and the dialogs by activating and deactivating
 * their objects. Start-up hides the exit dialog, fills in first-run preferences and then picks the
 * panel from a flag in GameConstants. The Escape key, polled each frame, shares its handler with
 * the exit button. Each music or sound handler updates three things together: the sound manager,
 * the two faces of the switch and the flag in GameConstants, from which SettingsShow later
 * restores the switches.
 */
#include "frontend/MainMenuScript.h"

#include "ads/MaxManager.h"
#include "audio/SoundManagerScript.h"
#include "frontend/GameUtilities.h"
#include "frontend/SceneRefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/input/Input.h"
#include "platform/services/AppQuit.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/Preferences.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"

using scene_refs::setActive;

void MainMenuScript::onStart() {
  setActive(wired(exit_Dialog, "exit_Dialog"), false);
  WriteFirstRunValues();
  if (GameConstants::goingToLevelSelection) {
    setActive(wired(mainMenu_UI, "mainMenu_UI"), false);
    setActive(wired(levelSelection_UI, "levelSelection_UI"), true);
    // The request is good for one start. Left set, it would skip the main menu the next time this
    // scene starts as well.
    GameConstants::goingToLevelSelection = false;
  }
}

void MainMenuScript::WriteFirstRunValues() {
  platform::Preferences& prefs = scene().prefs();
  // Without this check each start would put a returning player's cash back to 1000 and lock the
  // levels already won.
  if (prefs.getInt(PrefKeys::kInitialValue, 0) != 0) return;
  prefs.setInt(PrefKeys::kXpLevel, 500);
  prefs.setInt(PrefKeys::kCash, 1000);
  prefs.setInt(PrefKeys::kUnlockLevel, 1);
  prefs.setString(PrefKeys::kSteeringMode, "wheel");
  // The marker goes last, so if the steps above are cut short it still reads 0 and the next start
  // writes the whole set again.
  prefs.setInt(PrefKeys::kInitialValue, 1);
}

// Escape only opens the dialog; No_ExitButton_OnClick is what closes it.
void MainMenuScript::onFrame() {
  if (scene().input().keyPressed(platform::Key::Escape)) Exit_Button();
}

void MainMenuScript::playCue(const char* cue) {
  if (wired(soundManager_Script, "soundManager_Script")) soundManager_Script->PlayAudioClip(cue);
}

void MainMenuScript::PlayButton_OnClick() {
  playCue("buttonClick");
  setActive(wired(mainMenu_UI, "mainMenu_UI"), false);
  setActive(wired(levelSelection_UI, "levelSelection_UI"), true);
  MaxManager::ShowInterstitial();
}

void MainMenuScript::Exit_Button() {
  playCue("buttonClick");
  setActive(wired(exit_Dialog, "exit_Dialog"), true);
  MaxManager::ShowInterstitial();
}

void MainMenuScript::Yes_ExitButton_OnClick() {
  log().info("*** Application Quit ***");
  playCue("buttonClick");
  // Without a quit service the press does no more than log and play the click.
  if (platform::AppQuit* quit = scene().services().quit) quit->quit();
}

void MainMenuScript::No_ExitButton_OnClick() {
  playCue("buttonClick");
  setActive(wired(exit_Dialog, "exit_Dialog"), false);
}

void MainMenuScript::RateUsButton_OnClick() {
  playCue("buttonClick");
  GameUtilities::rateUsLink(scene().services().urlOpener);
}

void MainMenuScript::MoreAppsButton_OnClick() {
  playCue("buttonClick");
  GameUtilities::moreAppsLink(scene().services().urlOpener);
}

// The address comes from the caller, unlike the store links, which GameUtilities holds itself. An
// empty one opens nothing.
void MainMenuScript::OpenPrivacy(const std::string& url) {
  playCue("buttonClick");
  if (platform::UrlOpener* opener = scene().services().urlOpener; opener && !url.empty()) opener->open(url);
}

// Runs the switch handlers themselves, so opening the dialog also applies the stored state to the
// sound manager again. Each handler writes back the flag value that selected it, so the settings
// do not change.
void MainMenuScript::SettingsShow() {
  setActive(wired(SettingsDialog, "SettingsDialog"), true);
  if (GameConstants::isGameMusic) {
    log().info("here setting shwo");
    Music_On();
  } else {
    Music_Off();
  }
  if (GameConstants::isGameSound) Sound_On();
  else Sound_Off();
}

void MainMenuScript::Settings_Ok() {
  playCue("buttonClick");
  setActive(wired(SettingsDialog, "SettingsDialog"), false);
}

// `MusicOff` is the face shown while music is off, so it is activated as `MusicOn` is hidden. The
// flag must follow, or the next SettingsShow would turn music on again.
void MainMenuScript::Music_Off() {
  log().info("Button is clicked");
  if (wired(soundManager_Script, "soundManager_Script")) soundManager_Script->TurnOffMusic();
  setActive(wired(MusicOff, "MusicOff"), true);
  setActive(wired(MusicOn, "MusicOn"), false);
  GameConstants::isGameMusic = false;
}

void MainMenuScript::Music_On() {
  if (wired(soundManager_Script, "soundManager_Script")) soundManager_Script->TurnOnMusic();
  setActive(wired(MusicOff, "MusicOff"), false);
  setActive(wired(MusicOn, "MusicOn"), true);
  GameConstants::isGameMusic = true;
}

// Same steps as for music, on a separate flag, so either can be off while the other is on.
void MainMenuScript::Sound_Off() {
  if (wired(soundManager_Script, "soundManager_Script")) soundManager_Script->TurnOffSound();
  setActive(wired(SoundOff, "SoundOff"), true);
  setActive(wired(SoundOn, "SoundOn"), false);
  GameConstants::isGameSound = false;
}

void MainMenuScript::Sound_On() {
  if (wired(soundManager_Script, "soundManager_Script")) soundManager_Script->TurnOnSound();
  setActive(wired(SoundOff, "SoundOff"), false);
  setActive(wired(SoundOn, "SoundOn"), true);
  GameConstants::isGameSound = true;
}

// Lists scene references only; the quit and URL services are checked where they are used.
void MainMenuScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("mainMenu_UI", mainMenu_UI);
  out.require("levelSelection_UI", levelSelection_UI);
  out.require("exit_Dialog", exit_Dialog);
  out.require("soundManager_Script", soundManager_Script);
  out.require("MusicOn", MusicOn);
  out.require("MusicOff", MusicOff);
  out.require("SoundOn", SoundOn);
  out.require("SoundOff", SoundOff);
  out.require("SettingsDialog", SettingsDialog);
}
