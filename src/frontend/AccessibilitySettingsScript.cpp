/*
 * Changes player settings from button presses and shows their values as captions. Each handler
 * edits the shared PlayerSettings::current and ends in changed, which saves, applies and redraws
 * everything. Rebinding takes two steps: Rebind marks an action as waiting, and onFrame picks up
 * the next raw key or button on a later frame.
 */
#include "frontend/AccessibilitySettingsScript.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/KeyNames.h"
#include "platform/ui/Text.h"
#include "state/PlayerSettings.h"

namespace {

// The order is the order of the presses, and the first entry is also where an unlisted stored
// value lands. Sizes grow and opacities fall.
constexpr int kTouchSizes[] = {75, 100, 125, 150};
constexpr int kTouchOpacities[] = {100, 70, 50, 30};

// The value after `now` in `choices`, round again after the last; the first for a value not in it.
template <size_t N>
int nextOf(const int (&choices)[N], int now) {
  // With the touch sizes, 100 gives 125, 150 wraps to 75, and an unlisted 90 also gives 75.
  const int* at = std::find(std::begin(choices), std::end(choices), now);
  // The end test has to come first, because stepping past the end is not allowed.
  if (at == std::end(choices) || std::next(at) == std::end(choices)) return choices[0];
  return *std::next(at);
}

// A caption that was not wired up is skipped, so a page may leave some out.
void say(platform::Text* text, const std::string& caption) {
  if (text) text->text = caption;
}

}  // namespace

void AccessibilitySettingsScript::onStart() { showAll(); }

void AccessibilitySettingsScript::TextSize_Next() {
  auto& v = PlayerSettings::current;
  v.textSizePercent = nextOf(PlayerSettings::kTextSizes, v.textSizePercent);
  changed();
}

void AccessibilitySettingsScript::SafeMarkers_Toggle() {
  PlayerSettings::current.safeMarkers = !PlayerSettings::current.safeMarkers;
  changed();
}

void AccessibilitySettingsScript::ReducedMotion_Toggle() {
  PlayerSettings::current.reducedMotion = !PlayerSettings::current.reducedMotion;
  changed();
}

void AccessibilitySettingsScript::RouteGuidance_Toggle() {
  PlayerSettings::current.routeGuidance = !PlayerSettings::current.routeGuidance;
  changed();
}

void AccessibilitySettingsScript::ResumeCountdown_Toggle() {
  PlayerSettings::current.resumeCountdown = !PlayerSettings::current.resumeCountdown;
  changed();
}

void AccessibilitySettingsScript::Boarding_Toggle() {
  auto& b = PlayerSettings::current.boarding;
  b = b == PlayerSettings::Boarding::Hold ? PlayerSettings::Boarding::Toggle : PlayerSettings::Boarding::Hold;
  changed();
}

void AccessibilitySettingsScript::TouchHand_Toggle() {
  auto& h = PlayerSettings::current.touchHand;
  h = h == PlayerSettings::TouchHand::Right ? PlayerSettings::TouchHand::Left : PlayerSettings::TouchHand::Right;
  changed();
}

void AccessibilitySettingsScript::TouchSize_Next() {
  auto& v = PlayerSettings::current;
  v.touchSizePercent = nextOf(kTouchSizes, v.touchSizePercent);
  changed();
}

void AccessibilitySettingsScript::TouchOpacity_Next() {
  auto& v = PlayerSettings::current;
  v.touchOpacityPercent = nextOf(kTouchOpacities, v.touchOpacityPercent);
  changed();
}

void AccessibilitySettingsScript::Rebind(size_t index) {
  // Another action may still show its prompt; its caption goes back to the stored binding before
  // the wait moves on.
  if (waitingFor_) showBinding(*waitingFor_);
  if (index >= binding_Texts.size()) return;
  waitingFor_ = index;
  waitingSince_ = time().frameCount();
  say(binding_Texts[index], PlayerSettings::DefaultBindings().actions()[index].name + ": press a key");
}

// Clears the player's own keys and buttons, so the defaults hold again, and returns boarding to
// Hold; touch and display settings stay. The wait is dropped before changed so that the prompt's
// row is redrawn as well.
void AccessibilitySettingsScript::ResetControls() {
  PlayerSettings::current.keys.clear();
  PlayerSettings::current.buttons.clear();
  PlayerSettings::current.boarding = PlayerSettings::Boarding::Hold;
  waitingFor_.reset();
  changed();
}

void AccessibilitySettingsScript::onFrame() {
  // If Rebind ran in frame 500, input is first read in frame 501, so the press that chose the
  // action is not taken as its binding.
  if (!waitingFor_ || time().frameCount() == waitingSince_) return;
  const platform::Input& input = scene().input();
  const auto key = input.rawKeyPressed();
  const auto button = input.rawButtonPressed();
  if (!key && !button) return;
  // Ends the wait before anything is redrawn; showAll would otherwise pass over this row and leave
  // the prompt standing.
  const size_t index = *std::exchange(waitingFor_, std::nullopt);
  // An empty key never equals Escape, so a gamepad button alone goes on to be bound. Escape wins
  // over a button pressed in the same frame.
  if (key == platform::Key::Escape) {  // keeps the old key
    showBinding(index);
    return;
  }
  // Starts from the bindings in force, so the other actions keep theirs, and writes the result
  // back into the settings before changed saves them.
  platform::KeyBindings bindings = PlayerSettings::Bindings(PlayerSettings::current);
  if (key) bindings.bindKey(index, *key);
  if (button) bindings.bindButton(index, *button);
  PlayerSettings::KeepBindings(bindings, PlayerSettings::current);
  changed();
}

void AccessibilitySettingsScript::changed() {
  PlayerSettings::Save(PlayerSettings::current, scene().engine().prefs());
  PlayerSettings::Apply(PlayerSettings::current, scene().engine());
  showAll();
}

void AccessibilitySettingsScript::showAll() {
  const auto& v = PlayerSettings::current;
  say(textSize_Text, std::to_string(v.textSizePercent) + " %");
  say(safeMarkers_Text, SwitchCaption(v.safeMarkers));
  say(reducedMotion_Text, SwitchCaption(v.reducedMotion));
  say(resumeCountdown_Text, SwitchCaption(v.resumeCountdown));
  say(boarding_Text, v.boarding == PlayerSettings::Boarding::Hold ? "Hold to board" : "Tap to board");
  say(routeGuidance_Text, std::string("Route guidance ") + SwitchCaption(v.routeGuidance));
  say(touchHand_Text, v.touchHand == PlayerSettings::TouchHand::Right ? "RIGHT" : "LEFT");
  say(touchSize_Text, std::to_string(v.touchSizePercent) + " %");
  say(touchOpacity_Text, std::to_string(v.touchOpacityPercent) + " %");
  const platform::KeyBindings b = PlayerSettings::Bindings(PlayerSettings::current);
  // The row that waits for a key keeps its prompt, even when another setting changes meanwhile.
  // With no wait, every row is redrawn.
  for (size_t i = 0; i < binding_Texts.size(); ++i)
    if (i != waitingFor_) showBinding(b, i);
}

void AccessibilitySettingsScript::showBinding(size_t index) {
  showBinding(PlayerSettings::Bindings(PlayerSettings::current), index);
}

// Gives "name: key", followed by " / button" where the action has a gamepad button.
void AccessibilitySettingsScript::showBinding(const platform::KeyBindings& b, size_t index) {
  if (index >= binding_Texts.size()) return;
  std::string caption = b.actions()[index].name + ": " + platform::keyName(b.key(index));
  if (auto button = b.button(index)) caption += " / " + platform::buttonName(*button);
  say(binding_Texts[index], caption);
}
