/*
 * Runs the car selection screen: browsing cars, buying them with stored cash, and leaving for the
 * game or the main menu. currentCar is the car on show, while GameConstants::carNo is the one to
 * be driven and changes only for an owned car. Ownership and cash live in the preferences;
 * currentCash is a working copy read at the start and written back after a purchase. PurchaseCar
 * only opens a dialog, and Yes_BuyCar_Button carries the purchase out.
 */
#include "frontend/CarSelectionScript.h"

#include <algorithm>
#include <string>

#include "audio/SoundManagerScript.h"
#include "frontend/SceneRefs.h"
#include "gameplay/SceneChanger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredReferences.h"
#include "platform/core/Scene.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"

using scene_refs::setActive;
using scene_refs::setText;

void CarSelectionScript::onStart() {
  // carNo counts from 1 and currentCar from 0, so car 0 is stored as 1.
  GameConstants::carNo = currentCar + 1;
  currentOrbitCamera_Script = gameObject().getComponent<platform::OrbitCamera>();
  platform::Preferences& prefs = scene().prefs();
  currentCash = prefs.getInt(PrefKeys::kCash, 0);
  showCash();
  currentLevelNumber = GameConstants::levelNo;
  setText(wired(levelNumber_Text, "levelNumber_Text"), "Level " + std::to_string(currentLevelNumber));
  // The car shown first is marked as owned on every start. This has to precede the loop over the
  // lock pictures so that its own lock is hidden too, and it is why Play can be shown without a
  // test.
  prefs.setInt(PrefKeys::carKey(currentCar), 1);
  setActive(wired(buy_Button, "buy_Button"), false);
  setActive(wired(play_Button, "play_Button"), true);
  for (int i = 0; i < kCarCount; ++i)
    if (owned(i) && size_t(i) < locked.size()) setActive(locked[size_t(i)], false);
  ShowSpecification(currentCar);
  // Dims the previous button's picture to half grey; the button itself is not switched off.
  if (wired(carPrev_Button, "carPrev_Button"))
    if (auto* image = carPrev_Button->getComponent<platform::Image>()) image->color = {0.5f, 0.5f, 0.5f, 1.0f};
}

// Only a stored 1 counts as owned; a car with no entry reads as 0.
bool CarSelectionScript::owned(int32_t car) const { return scene().prefs().getInt(PrefKeys::carKey(car), 0) == 1; }

void CarSelectionScript::playCue(const char* cue) {
  if (wired(soundManager_Script, "soundManager_Script")) soundManager_Script->PlayAudioClip(cue);
}

// A cash value below zero in the store is shown as none; the purchase test still sees it.
void CarSelectionScript::showCash() { setText(wired(dollar_text, "dollar_text"), std::to_string(std::max(currentCash, 0))); }

// An index outside the table leaves the texts of the last car standing. The price goes into the
// text on the buy button's first child, and is skipped if there is no such child.
void CarSelectionScript::ShowSpecification(int32_t car) {
  if (car < 0 || size_t(car) >= carSpecification.size()) return;
  const CarSpecification& spec = carSpecification[size_t(car)];
  setText(wired(power_Text, "power_Text"), spec.power);
  setText(wired(weight_Text, "weight_Text"), spec.weight);
  setText(wired(torque_Text, "torque_Text"), spec.torque);
  setText(wired(damage_Text, "damage_Text"), spec.damage + "%");
  if (platform::GameObject* price = buy_Button ? buy_Button->child(0) : nullptr)
    setText(price->getComponent<platform::Text>(), std::to_string(spec.price));
}

void CarSelectionScript::PressedPlayerButton(int Player) {
  playCue("buttonClick");
  // Set even for a car not owned, since PurchaseCar and the dialog work on currentCar. Going from
  // car 0 to an unowned car 2 makes currentCar 2 but leaves carNo at 1, the last owned choice.
  currentCar = Player;
  log().info(std::to_string(Player));
  ShowSpecification(Player);
  if (!owned(Player)) {
    setActive(wired(play_Button, "play_Button"), false);
    setActive(wired(buy_Button, "buy_Button"), true);
    return;
  }
  setActive(wired(play_Button, "play_Button"), true);
  setActive(wired(buy_Button, "buy_Button"), false);
  if (Player >= 0 && size_t(Player) < locked.size()) setActive(locked[size_t(Player)], false);
  GameConstants::carNo = Player + 1;
}

// One highlight picture serves all buttons: it is moved under the given one and its local position
// zeroed, so no offset from the previous parent remains.
void CarSelectionScript::ChangeHove(platform::GameObject& levelButtonObject) {
  if (!wired(hover_Image, "hover_Image")) return;
  hover_Image->setParent(&levelButtonObject, false);
  hover_Image->setLocalPosition({0.0f, 0.0f, 0.0f});
}

void CarSelectionScript::PurchaseCar() {
  playCue("buttonClick");
  setActive(wired(superHero, "superHero"), false);
  // A car outside the table has no price and cannot be bought.
  if (currentCar < 0 || size_t(currentCar) >= carSpecification.size()) return;
  const int32_t price = carSpecification[size_t(currentCar)].price;
  log().info("total Cash: " + std::to_string(currentCash));
  log().info("current car price: " + std::to_string(price));
  // Cash equal to the price is enough: 500 against a price of 500 opens the purchase dialog. No
  // money moves here, and the hero model stays hidden while either dialog is open.
  if (currentCash < price) setActive(wired(notEnoughCash_ForCar_Dialog, "notEnoughCash_ForCar_Dialog"), true);
  else setActive(wired(buyCar_Dailog, "buyCar_Dailog"), true);
}

// The price was compared with the cash in PurchaseCar and is not compared again here, so the
// dialog should be opened only from there.
void CarSelectionScript::Yes_BuyCar_Button() {
  playCue("buttonClick");
  if (currentCar >= 0 && size_t(currentCar) < carSpecification.size()) {
    playCue("successfullyPurchased");
    platform::Preferences& prefs = scene().prefs();
    prefs.setInt(PrefKeys::carKey(currentCar), 1);
    setActive(wired(play_Button, "play_Button"), true);
    setActive(wired(buy_Button, "buy_Button"), false);
    if (size_t(currentCar) < locked.size()) setActive(locked[size_t(currentCar)], false);
    GameConstants::carNo = currentCar + 1;
    // With 5000 in cash and a price of 3000, 2000 is shown and stored. The subtraction must come
    // before both.
    currentCash -= carSpecification[size_t(currentCar)].price;
    showCash();
    prefs.setInt(PrefKeys::kCash, currentCash);
  }
  setActive(wired(buyCar_Dailog, "buyCar_Dailog"), false);
  setActive(wired(superHero, "superHero"), true);
}

void CarSelectionScript::No_BuyCar_Button() {
  playCue("buttonClick");
  setActive(wired(buyCar_Dailog, "buyCar_Dailog"), false);
  setActive(wired(superHero, "superHero"), true);
}

void CarSelectionScript::DialogBackButton_OnClick() {
  playCue("buttonClick");
  setActive(wired(notEnoughCash_ForCar_Dialog, "notEnoughCash_ForCar_Dialog"), false);
  setActive(wired(superHero, "superHero"), true);
}

// The preferences are flushed before the scene changes, so a purchase made here is written out
// first. The loading picture goes up before the delayed load starts, which covers the wait.
void CarSelectionScript::leaveFor(const char* sceneName) {
  playCue("buttonClick");
  scene().prefs().flush();
  setActive(wired(superHero, "superHero"), false);
  setActive(wired(loading_Image, "loading_Image"), true);
  startSequence(SceneChanger::LoadAfterDelay(*this, sceneName));
}

void CarSelectionScript::LetsStart() { leaveFor(kGamePlayScene); }

void CarSelectionScript::BackButton_OnClick() { leaveFor(kMainMenuScene); }

// Each name repeats the one given to wired for that field, so keep the two in step when renaming.
// The lock pictures are checked against kCarCount, one for each car.
void CarSelectionScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("soundManager_Script", soundManager_Script);
  out.require("loading_Image", loading_Image);
  out.require("superHero", superHero);
  out.require("play_Button", play_Button);
  out.require("buy_Button", buy_Button);
  out.require("carPrev_Button", carPrev_Button);
  out.require("levelNumber_Text", levelNumber_Text);
  out.require("dollar_text", dollar_text);
  out.require("hover_Image", hover_Image);
  out.require("notEnoughCash_ForCar_Dialog", notEnoughCash_ForCar_Dialog);
  out.require("power_Text", power_Text);
  out.require("weight_Text", weight_Text);
  out.require("torque_Text", torque_Text);
  out.require("damage_Text", damage_Text);
  out.requireEach("locked", locked, kCarCount);
  out.require("buyCar_Dailog", buyCar_Dailog);
}
