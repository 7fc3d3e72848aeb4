/*
 * Keeps one selected level for the panel: start-up takes it from the game state and clamps it, a
 * press on an open level replaces it, and starting or choosing a car writes it back to
 * GameConstants for whatever comes next. Paging is separate from selection. An arrow changes the
 * page index and starts a slide of the strip, and `readyToClick` stays false until the slide's end
 * callback, so slides never overlap. Cash and the unlocked level are read from the preferences
 * once, in onStart.
 */
#include "frontend/LevelSelectionScript.h"

#include <algorithm>
#include <string>

#include "audio/SoundManagerScript.h"
#include "frontend/SceneRefs.h"
#include "gameplay/LoadingScript.h"
#include "gameplay/SceneChanger.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Scene.h"
#include "platform/kits/Tween.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/GameConstants.h"
#include "state/LevelConstants.h"
#include "state/PrefKeys.h"

using scene_refs::setActive;
using scene_refs::setText;

// Ends the loading state that BackButton_OnClick starts on `ls` when it leaves this panel.
void LevelSelectionScript::onEnable() {
  if (wired(ls, "ls")) ls->StopLoading();
}

void LevelSelectionScript::onStart() {
  setActive(wired(lockDialog, "lockDialog"), false);
  platform::Preferences& prefs = scene().prefs();
  currentCash = prefs.getInt(PrefKeys::kCash, 0);
  // Only a level of the table can be selected: a level number past the last (11 once level 10
  // is won) or below the first shows, and starts, a level that exists.
  currentLevelNumber = GameConstants::levelNo != 0 ? GameConstants::levelNo : 1;
  currentLevelNumber = std::clamp(currentLevelNumber, 1, LevelConstants::kLevelCount);
  // Level 1 is open to every player, whatever the store holds; the store is left as it is.
  UnLockedLevelNumber = std::max(prefs.getInt(PrefKeys::kUnlockLevel, 0), 1);
  // A cash value below zero in the store is shown as none.
  setText(wired(dollar_text, "dollar_text"), std::to_string(std::max(currentCash, 0)));
  // The smaller of the two bounds the loop, so a saved number past the marker list cannot index
  // beyond it: 11 unlocked with 10 markers gives k from 1 to 10, indices 0 to 9.
  const int32_t unlocked = std::min<int64_t>(UnLockedLevelNumber, int64_t(locked_Images.size()));
  for (int32_t k = 1; k <= unlocked; ++k) setActive(locked_Images[size_t(k - 1)], false);
  ShowSpecification(currentLevelNumber);
  // The strip starts on page 0, so there is no page to go back to.
  tint(wired(prevLevel_Button, "prevLevel_Button"), kGrey);
}

void LevelSelectionScript::playCue(const char* cue) {
  if (wired(soundManager_Script, "soundManager_Script")) soundManager_Script->PlayAudioClip(cue);
}

// Changes the colour and nothing else. A grey arrow is not disabled here; the page checks in the
// two arrow handlers are what stop a move past either end.
void LevelSelectionScript::tint(platform::GameObject* arrow, platform::Color color) {
  if (!arrow) return;
  if (auto* image = arrow->getComponent<platform::Image>()) image->color = color;
}

void LevelSelectionScript::ShowSpecification(int32_t n) {
  setText(wired(levelNumber_Text, "levelNumber_Text"), "Level " + std::to_string(n));
  // The tables below are read at n - 1, so a number outside them must stop here; only the title
  // has been written by then.
  if (!LevelConstants::IsLevel(n)) return;
  setText(wired(levelTime_Text, "levelTime_Text"), LevelConstants::levelTime_LS[size_t(n - 1)]);
  setText(wired(levelReward_Text, "levelReward_Text"), std::to_string(LevelConstants::levelReward[size_t(n - 1)]));
  if (!wired(levelDifficulty_Text, "levelDifficulty_Text")) return;
  // Levels 1 to 3 are easy, 4 to 6 medium and the rest hard: level 4 reads table index 3 and shows
  // "Medium" in yellow.
  if (n <= 3) {
    levelDifficulty_Text->text = "Easy";
    levelDifficulty_Text->color = kGreen;
  } else if (n <= 6) {
    levelDifficulty_Text->text = "Medium";
    levelDifficulty_Text->color = kYellow;
  } else {
    levelDifficulty_Text->text = "Hard";
    levelDifficulty_Text->color = kRed;
  }
}

// A refused press opens the lock dialog and leaves the selection, picture and texts as they were.
// With 4 levels unlocked, pressing 4 selects it and pressing 5 is refused. `needToChangeHover`
// carries the outcome to ChangeHove, so for one button this handler has to run first.
void LevelSelectionScript::PressedLeveButton_OnClick(int pressedLeveNumber) {
  playCue("buttonClick");
  if (pressedLeveNumber > UnLockedLevelNumber || !LevelConstants::IsLevel(pressedLeveNumber)) {
    needToChangeHover = false;
    setActive(wired(lockDialog, "lockDialog"), true);
    return;
  }
  needToChangeHover = true;
  currentLevelNumber = pressedLeveNumber;
  const size_t picture = size_t(pressedLeveNumber - 1);
  // The sprite list is not among the required references and may be shorter than the level table;
  // the previous picture then stays.
  if (levelBig_Image && picture < levelBig_Sprite.size())
    if (auto* image = levelBig_Image->getComponent<platform::Image>()) image->sprite = levelBig_Sprite[picture];
  ShowSpecification(pressedLeveNumber);
}

// Moves the marker only after an accepted press. The offset is set after the new parent, so it
// counts from that button.
void LevelSelectionScript::ChangeHove(platform::GameObject& levelButtonObject) {
  if (!needToChangeHover || !hover_Image) return;
  hover_Image->setParent(&levelButtonObject, false);
  hover_Image->setLocalPosition({0.0f, -10.0f, 0.0f});
}

void LevelSelectionScript::Locked_OKBUtton_OnClick() {
  playCue("buttonClick");
  setActive(wired(lockDialog, "lockDialog"), false);
}

// Works out the target from where the strip is now, so it must be called with the strip at rest:
// from x = 0, a `by` of -1000 ends at -1000. Started halfway through a slide, it would leave the
// strip between two pages.
void LevelSelectionScript::slideStrip(float by) {
  if (!wired(levelImage_Child, "levelImage_Child")) return;
  const glm::vec3 at = levelImage_Child->localPosition();
  platform::TweenSettings slide;
  slide.duration = kSlideSeconds;
  platform::Tween::moveAnchored(*levelImage_Child, {at.x + by, at.y}, slide, [this] { makeReadyToClick(); });
}

void LevelSelectionScript::NextButton_OnClick() {
  playCue("buttonClick");
  tint(wired(prevLevel_Button, "prevLevel_Button"), kWhite);
  // With four pages, indices 0 to 2 may advance and 3 may not; a click during a slide is dropped,
  // not queued.
  if (ii > kPageCount - 2 || !readyToClick) return;
  ++ii;
  if (ii == kPageCount - 1) tint(wired(nextLevel_Button, "nextLevel_Button"), kGrey);
  log().info("1");
  // The strip moves towards negative x to bring in the page on its right.
  slideStrip(-kPageWidth);
  readyToClick = false;
}

void LevelSelectionScript::PreviousButton_OnClick() {
  playCue("buttonClick");
  tint(wired(nextLevel_Button, "nextLevel_Button"), kWhite);
  // Mirror of the check in NextButton_OnClick: page 0 has nothing before it.
  if (ii < 1 || !readyToClick) return;
  --ii;
  if (ii == 0) tint(wired(prevLevel_Button, "prevLevel_Button"), kGrey);
  slideStrip(kPageWidth);
  readyToClick = false;
}

void LevelSelectionScript::makeReadyToClick() {
  log().info("making it click");
  readyToClick = true;
}

void LevelSelectionScript::StartButton_OnClick() {
  setActive(wired(loadingImage, "loadingImage"), true);
  GameConstants::levelNo = currentLevelNumber;
  // Read by MainMenuScript::onStart, so that the next time the menu scene starts it opens on level
  // selection.
  GameConstants::goingToLevelSelection = true;
  scene().prefs().flush();
  SceneChanger::ChangeScene(*this, {.scene = kGamePlayScene, .sound = soundManager_Script, .overlay = ls});
}

// Swaps panels within the scene. The selection is not written to GameConstants here; it stays in
// this component only.
void LevelSelectionScript::BackButton_OnClick() {
  playCue("buttonClick");
  if (wired(soundManager_Script, "soundManager_Script")) soundManager_Script->PlayAudioClip("mainmenu");
  if (wired(ls, "ls")) ls->StartLoading();
  setActive(wired(mainMenu_Objects, "mainMenu_Objects"), true);
  setActive(wired(mainMenu_UI, "mainMenu_UI"), true);
  setActive(wired(levelSelection_UI, "levelSelection_UI"), false);
}

void LevelSelectionScript::ChooseCarButton_OnClick() {
  playCue("buttonClick");
  // Has to be stored before leaving, because the car panel is a separate component and has no
  // reference to this one's selection.
  GameConstants::levelNo = currentLevelNumber;
  // The car stands in the showroom, which the menu's scenery would hide.
  setActive(wired(mainMenu_Objects, "mainMenu_Objects"), false);
  setActive(wired(levelSelection_UI, "levelSelection_UI"), false);
  setActive(wired(carSelection_UI, "carSelection_UI"), true);
}

void LevelSelectionScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("soundManager_Script", soundManager_Script);
  out.require("loadingImage", loadingImage);
  out.require("mainMenu_Objects", mainMenu_Objects);
  out.require("levelSelection_UI", levelSelection_UI);
  out.require("mainMenu_UI", mainMenu_UI);
  out.require("lockDialog", lockDialog);
  // One marker per level is required, matching the k - 1 indexing in onStart.
  out.requireEach("locked_Images", locked_Images, LevelConstants::kLevelCount);
  out.require("levelImage_Child", levelImage_Child);
  out.require("levelBig_Image", levelBig_Image);
  out.require("hover_Image", hover_Image);
  out.require("prevLevel_Button", prevLevel_Button);
  out.require("nextLevel_Button", nextLevel_Button);
  out.require("dollar_text", dollar_text);
  out.require("levelNumber_Text", levelNumber_Text);
  out.require("levelTime_Text", levelTime_Text);
  out.require("levelReward_Text", levelReward_Text);
  out.require("levelDifficulty_Text", levelDifficulty_Text);
  out.require("ls", ls);
  out.require("carSelection_UI", carSelection_UI);
}
