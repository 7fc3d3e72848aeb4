/*
 * Works out on each frame the control mode, whether a level is in play and whether the hero is on
 * foot or seated, and derives from these what is visible and what the hub's driving inputs hold.
 * Boarding and getting out lie between on foot and seated, and then neither set of controls shows.
 */
#include "vehicles/TouchDrivingControls.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/kits/ControlHub.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Text.h"
#include "state/GameConstants.h"
#include "vehicles/DriveVehicle.h"

using platform::ControlHub;

namespace {

bool levelInPlay() {
  return GameConstants::isGameStarted && !GameConstants::isGamePause && !GameConstants::isGameOver &&
         !GameConstants::levelComplete && !GameConstants::levelFailed;
}

void show(platform::GameObject* o, bool shown) {
  if (o && o->activeSelf() != shown) o->setActive(shown);
}

float pressed(const platform::HoldButton* b) { return b && b->held() ? 1.0f : 0.0f; }

}  // namespace

void TouchDrivingControls::onFrame() {
  platform::Input& in = scene().input();
  const bool touch = in.controlMode() == ControlHub::kControlTouch;
  const bool playing = levelInPlay();
  const bool onFoot = !boarding || (!boarding->gettingOnCar && !boarding->gettingOnBike);
  const bool seated = boarding && boarding->seated();
  // The dialogs hide the stick themselves; here it steps aside while he is in a vehicle. Hides
  // are counted, so only the changes are told.
  if (hidesStick_ != !onFoot) {
    hidesStick_ = !onFoot;
    in.setTouchStickHidden(hidesStick_);
  }
  show(onFootControls, touch && playing && onFoot);
  show(drivingControls, touch && playing && seated);

  if (touch && playing && seated) {
    ControlHub::accelerationForward = pressed(accelerator);
    ControlHub::accelerationBackward = pressed(brake);
    // Both held cancel out: 1 - 1 = 0.
    ControlHub::steering = pressed(steerRight) - pressed(steerLeft);
  } else if (touch) {
    // Zeroed on every touch frame outside driving, so a pedal held when play pauses does not stay
    // on; in keyboard mode the inputs are left alone.
    ControlHub::accelerationForward = ControlHub::accelerationBackward = ControlHub::steering = 0.0f;
  }

  const char* hint = nullptr;
  if (!touch && playing && onFoot && getInButton && getInButton->activeSelf()) hint = "F: get in";
  if (!touch && playing && seated) hint = "F: get out    C: camera    Space: handbrake";
  show(keyHint, hint != nullptr);
  if (hint)
    if (auto* text = keyHint->getComponent<platform::Text>(); text && text->text != hint) text->text = hint;
}

void TouchDrivingControls::onDisable() {
  // Gives back the one hide this component holds; otherwise the stick would stay hidden after it
  // is switched off.
  if (hidesStick_) scene().input().setTouchStickHidden(false);
  hidesStick_ = false;
}
