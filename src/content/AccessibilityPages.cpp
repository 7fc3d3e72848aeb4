/*
 * Builds three settings pages whose buttons call one script and whose captions that script
 * receives as pointers. Apart from the reset button, the buttons are made with empty captions, and
 * filling in the values is left to the script. The script therefore has to exist before the pages,
 * and it must live as long as their buttons, which hold a reference to it.
 */
#include "content/AccessibilityPages.h"

#include <functional>
#include <string>

#include "content/MenuLook.h"
#include "frontend/AccessibilitySettingsScript.h"
#include "state/PlayerSettings.h"

namespace content {

namespace {

using namespace menu;
using Script = AccessibilitySettingsScript;

// A setting's name at the left and a button at the right that changes it; returns the
// button's caption, which says the setting's value.
platform::Text* settingRow(platform::Scene& scene, platform::GameObject& page, const std::string& name,
                           const std::string& title, float y, std::function<void()> change) {
  // The label spans x from -340 to 80 and the button from 140 to 340, which leaves 60 units
  // between them.
  ui::label(scene, name + "Label", page, {{0.5f, 0.5f}, {-130, y}, {420, 52}}, title, 30, kWhite).alignment =
      platform::TextAlign::MiddleLeft;
  auto& button = ui::button(scene, name + "Button", page, {{0.5f, 0.5f}, {240, y}, {200, 52}}, "", kNeutral,
                            std::move(change));
  // Relies on the caption being the button's first child and carrying a Text; neither is checked.
  return button.gameObject().child(0)->getComponent<platform::Text>();
}

// A button filling one slot of a two-column grid of six rows, within the page's 250 units;
// returns its caption.
platform::Text* gridButton(platform::Scene& scene, platform::GameObject& page, const std::string& name, size_t slot,
                           platform::Color colour, std::function<void()> press) {
  // Even slots go left and odd ones right, and each pair shares a row: slot 5 lands at x 182, y
  // 100 - 40 * 2 = 20.
  const float x = slot % 2 == 0 ? -182.0f : 182.0f;
  const float y = 100.0f - 40.0f * float(slot / 2);
  auto& button = ui::button(scene, name, page, {{0.5f, 0.5f}, {x, y}, {352, 35}}, "", colour, std::move(press));
  auto* caption = button.gameObject().child(0)->getComponent<platform::Text>();
  caption->fontSize = 22;
  return caption;
}

void displayPage(platform::Scene& scene, SettingsDialog& d, Script& s) {
  auto& page = addSettingsPage(scene, d, "Display", "Display");
  s.textSize_Text = settingRow(scene, page, "TextSize", "Text size", 90, [&s] { s.TextSize_Next(); });
  s.safeMarkers_Text =
      settingRow(scene, page, "SafeMarkers", "Colour-blind-safe markers", 30, [&s] { s.SafeMarkers_Toggle(); });
  s.reducedMotion_Text =
      settingRow(scene, page, "ReducedMotion", "Reduced camera motion", -30, [&s] { s.ReducedMotion_Toggle(); });
  s.resumeCountdown_Text =
      settingRow(scene, page, "ResumeCountdown", "Count 3-2-1 on resume", -90, [&s] { s.ResumeCountdown_Toggle(); });
}

void controlsPage(platform::Scene& scene, SettingsDialog& d, Script& s) {
  auto& page = addSettingsPage(scene, d, "Controls", "Controls");
  const platform::KeyBindings bindings = PlayerSettings::DefaultBindings();
  // One index serves as grid slot, as argument to Rebind and as position in binding_Texts, so the
  // order of the default bindings ties them together. It is captured by value because the loop
  // variable is gone when a button is pressed.
  for (size_t i = 0; i < bindings.actions().size(); ++i)
    s.binding_Texts.push_back(gridButton(scene, page, "Bind" + bindings.actions()[i].id + "Button", i, kNeutral,
                                         [&s, i] { s.Rebind(i); }));
  // The three extra buttons take the slots straight after the actions. Twelve slots in all leave
  // room for at most nine actions before the grid runs past its sixth row.
  s.boarding_Text = gridButton(scene, page, "BoardingButton", bindings.actions().size(), kNeutral,
                               [&s] { s.Boarding_Toggle(); });
  s.routeGuidance_Text = gridButton(scene, page, "RouteGuidanceButton", bindings.actions().size() + 1, kNeutral,
                                    [&s] { s.RouteGuidance_Toggle(); });
  // This caption is constant, so it is written once here and no pointer to it is kept.
  gridButton(scene, page, "ResetControlsButton", bindings.actions().size() + 2, kOff, [&s] { s.ResetControls(); })
      ->text = "Reset to defaults";
}

void touchPage(platform::Scene& scene, SettingsDialog& d, Script& s) {
  auto& page = addSettingsPage(scene, d, "Touch", "Touch");
  s.touchHand_Text = settingRow(scene, page, "TouchHand", "Stick for the hand", 70, [&s] { s.TouchHand_Toggle(); });
  s.touchSize_Text = settingRow(scene, page, "TouchSize", "Control size", 0, [&s] { s.TouchSize_Next(); });
  s.touchOpacity_Text = settingRow(scene, page, "TouchOpacity", "Control opacity", -70, [&s] { s.TouchOpacity_Next(); });
}

}  // namespace

void buildAccessibilityPages(platform::Scene& scene, SettingsDialog& d) {
  auto& script = d.panel->addComponent<Script>();
  displayPage(scene, d, script);
  controlsPage(scene, d, script);
  touchPage(scene, d, script);
}

}  // namespace content
