/*
 * Builds the main-menu scene: the sound manager and the menu script first, then the canvases, and
 * on them the panels and dialogs. Buttons call the menu script's methods, and the script in turn
 * gets pointers to the panels and dialogs it works with. MainMenuParts carries the shared objects
 * to the level-selection and car-selection builders, so its fields have to be filled before those
 * two run. The keyboard focus frame has a canvas of its own.
 */
#include "ads/MaxManager.h"
#include "audio/SoundManagerScript.h"
#include "content/MainMenuPieces.h"
#include "content/MenuLook.h"
#include "content/Scenes.h"
#include "content/AccessibilityPages.h"
#include "content/SettingsDialog.h"
#include "content/SoundManagerObject.h"
#include "frontend/GameUtilities.h"
#include "frontend/LevelSelectionScript.h"
#include "frontend/MainMenuScript.h"
#include "platform/input/TouchStickHider.h"
#include "platform/ui/MenuNavigator.h"

namespace content {

namespace {

using namespace menu;
using platform::GameObject;
using platform::Scene;

GameObject& buildBackdrop(Scene& scene, GameObject& canvas) {
  auto& backdrop = ui::image(scene, "MenuBackdrop", canvas, ui::kFill, kBackdrop).gameObject();
  ui::image(scene, "MenuStripe", backdrop, {{0.5f, 1.0f}, {0, -52}, {520, 6}}, kAccent);
  auto& title = ui::label(scene, "MenuTitle", backdrop, {{0.5f, 1.0f}, {0, -120}, {900, 110}}, "MOTORCADE", 92, kGold);
  title.bold = true;
  ui::label(scene, "MenuSubtitle", backdrop, {{0.5f, 1.0f}, {0, -196}, {900, 44}}, "Chief of Security", 32, kSoft);
  ui::image(scene, "MenuStripeLow", backdrop, {{0.5f, 1.0f}, {0, -232}, {520, 6}}, kAccent);
  return backdrop;
}

GameObject& buildMainPanel(Scene& scene, GameObject& canvas, MainMenuScript& menu) {
  auto& panel = ui::element(scene, "MainMenuPanel", canvas, ui::kFill);
  // The click handlers hold the script by reference, so it must live as long as the buttons; here
  // both belong to the same scene.
  ui::button(scene, "PlayButton", panel, {{0.5f, 0.5f}, {0, -40}, {320, 96}}, "PLAY", kGo,
             [&menu] { menu.PlayButton_OnClick(); });
  struct Entry {
    const char* name;
    const char* caption;
    platform::Color color;
    std::function<void()> onClick;
  };
  const Entry row[] = {
      {"SettingsButton", "Settings", kNeutral, [&menu] { menu.SettingsShow(); }},
      {"RateUsButton", "Rate Us", kNeutral, [&menu] { menu.RateUsButton_OnClick(); }},
      {"MoreAppsButton", "More Apps", kNeutral, [&menu] { menu.MoreAppsButton_OnClick(); }},
      {"PrivacyButton", "Privacy", kNeutral, [&menu] { menu.OpenPrivacy(GameUtilities::privacyUrl); }},
      {"ExitButton", "Exit", kStopRed, [&menu] { menu.Exit_Button(); }},
  };
  constexpr float kWidth = 200, kGap = 22;
  // Centre of the leftmost button, which puts the middle of five at zero: -(200 + 22) * 2 = -444,
  // then -222, 0, 222 and 444. The factor 2 fits five entries only, so adding or removing one
  // means changing it too.
  const float first = -(kWidth + kGap) * 2.0f;
  for (size_t i = 0; i < std::size(row); ++i) {
    auto& b = ui::button(scene, row[i].name, panel, {{0.5f, 0.5f}, {first + float(i) * (kWidth + kGap), -180}, {kWidth, 68}},
                         row[i].caption, row[i].color, row[i].onClick);
    // Relies on the button's first child being its caption; the smaller font is for the 200-unit
    // buttons.
    b.gameObject().child(0)->getComponent<platform::Text>()->fontSize = 28;
  }
  return panel;
}

GameObject& buildExitDialog(Scene& scene, GameObject& canvas, MainMenuScript& menu) {
  auto& panel = dialog(scene, "ExitDialog", canvas, {640, 330}, "EXIT");
  dialogText(scene, "ExitText", panel, "Do you want to leave the game?", 10);
  ui::button(scene, "ExitYesButton", panel, {{0.5f, 0.0f}, {-140, 64}, {220, 72}}, "Yes", kStopRed,
             [&menu] { menu.Yes_ExitButton_OnClick(); });
  ui::button(scene, "ExitNoButton", panel, {{0.5f, 0.0f}, {140, 64}, {220, 72}}, "No", kNeutral,
             [&menu] { menu.No_ExitButton_OnClick(); });
  // Returns the shade, not the panel: the shade is what dialog() made inactive, so it is the
  // object to switch on to open the dialog.
  return *panel.parent();
}

/// The frame that shows which button the arrow keys or the gamepad have reached.
void buildKeyboardFocus(Scene& scene) {
  auto& canvas = ui::canvas(scene, "FocusCanvas", 40);
  auto& navigator = canvas.gameObject().addComponent<platform::MenuNavigator>();
  auto& frame = outline(scene, "FocusFrame", canvas.gameObject(), {{0.5f, 0.5f}, {0, 0}, {100, 100}}, kWhite, 5);
  frame.setActive(false);
  navigator.focusFrame = &frame;
}

}  // namespace

void buildMainMenu(Scene& scene) {
  scene.createObject("MaxManager").addComponent<MaxManager>();
  scene.createObject("TouchStickHider").addComponent<platform::TouchStickHider>();
  MainMenuParts parts;
  parts.sound = &buildSoundManager(scene, "mainmenu");
  auto& menu = scene.createObject("MainMenuScript").addComponent<MainMenuScript>();
  // Set before the piece builders run, since they receive the script and the sound manager through
  // `parts`.
  parts.menu = &menu;
  menu.soundManager_Script = parts.sound;

  parts.menuCanvas = &ui::canvas(scene, "MenuCanvas", 0).gameObject();
  parts.dialogCanvas = &ui::canvas(scene, "MenuDialogCanvas", 20).gameObject();
  parts.backdrop = &buildBackdrop(scene, *parts.menuCanvas);
  menu.mainMenu_UI = &buildMainPanel(scene, *parts.menuCanvas, menu);

  LevelSelectionScript& levels = buildLevelSelection(scene, parts);
  menu.levelSelection_UI = levels.levelSelection_UI;
  // The two screens are linked here because the car selection's root exists only after its builder
  // returns, while the level selection needs it for its button.
  levels.carSelection_UI = &buildCarSelection(scene, parts);

  // The dialog has to exist before the accessibility pages, which are added to it.
  SettingsDialog settings = buildSettingsDialog(scene, *parts.dialogCanvas, menu);
  // Further settings pages go here, one line each: addSettingsPage(scene, settings, ...).
  buildAccessibilityPages(scene, settings);
  menu.exit_Dialog = &buildExitDialog(scene, *parts.dialogCanvas, menu);
  buildKeyboardFocus(scene);
}

}  // namespace content
