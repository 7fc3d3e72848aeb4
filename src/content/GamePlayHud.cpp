/*
 * Builds a level's on-screen interface and stores pointers to its parts in the gameplay scripts,
 * which later show, hide and fill them. buildGamePlayHud comes first: it makes the canvases for
 * the HUD, the touch controls and the dialogs, and returns the parts its caller still has to wire.
 * buildLevelEnd and buildLevelFileProblem then add their panels to that dialogs canvas, and the
 * second also hides the objective that the first call made. Button handlers capture the scripts by
 * reference, so the scripts have to live as long as the buttons.
 */
#include "content/GamePlayHud.h"

#include <string>

#include "content/LevelData.h"
#include "content/LevelFileProblem.h"
#include "content/UiBuilder.h"
#include "gameplay/GameOverScript.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "gameplay/MarkerLook.h"
#include "gameplay/ResumeCountdown.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/visual/Palette.h"

namespace content {

namespace {

using platform::GameObject;
using platform::Scene;

// Interface colours.
constexpr platform::Color kPanel = platform::rgba32(20, 24, 32, 225);
// Lighter and slightly more opaque than kPanel (alpha 235 against 225); the prompt, rating and
// revive panels use it.
constexpr platform::Color kPanelLight = platform::rgba32(40, 46, 60, 235);
constexpr platform::Color kAccent = platform::rgba32(232, 176, 48);
// For the buttons that carry on: OK, Resume, Next, Rate Now and Watch Video. kStopRed marks Main
// Menu and No Thanks, kNeutral marks Restart and Later.
constexpr platform::Color kGo = platform::rgba32(62, 160, 92);
constexpr platform::Color kStopRed = platform::rgba32(196, 64, 56);
constexpr platform::Color kNeutral = platform::rgba32(70, 96, 150);
constexpr platform::Color kWhite = platform::rgba32(255, 255, 255);
constexpr platform::Color kGold = platform::rgba32(255, 210, 90);

/// An indicator's screen parts: the arrow's pivot with the arrow in it and its distance, and
/// the marker with its distance, which follows the marker.
void buildIndicatorUi(Scene& scene, const std::string& prefix, GameObject& hud,
                      IntelligentDistanceCalculator& indicator, float y) {
  auto& pivot = ui::element(scene, prefix + "ArrowPivot", hud, {{0.5f, 1.0f}, {0, y}, {90, 90}});
  // The indicator is given the pivot as well as the needle: turning the pivot swings the needle
  // round the pivot's centre, because the needle is its child and sits 18 units off that centre.
  indicator.arrow2D_Object = &pivot;
  // A needle from the pivot's centre, along the pivot's up.
  indicator.arrowImage = &ui::image(scene, prefix + "ArrowImage", pivot, {{0.5f, 0.5f}, {0, 18}, {20, 72}}, kAccent);
  // A child of the HUD and not of the pivot, so the figures stay upright when the arrow turns.
  // With y = -200 the text is placed at -262.
  indicator.distanceWithArrow_Text =
      &ui::label(scene, prefix + "ArrowDistance", hud, {{0.5f, 1.0f}, {0, y - 62}, {160, 36}}, "", 26, kWhite);
  // Anchored to the canvas's bottom left corner with no offset, so the offset set later is a plain
  // position measured from that corner.
  indicator.destinatonImage =
      &ui::image(scene, prefix + "Marker", hud, {{0.0f, 0.0f}, {0, 0}, {40, 40}}, kAccent, "circle");
  indicator.distanceOnDestination_Text =
      &ui::label(scene, prefix + "MarkerDistance", indicator.destinatonImage->gameObject(),
                 {{0.5f, 1.0f}, {0, 20}, {140, 32}}, "", 24, kWhite);
  // Only the two images get a MarkerLook, each pointing at its own image; the distance labels keep
  // their white.
  for (platform::Image* marker : {indicator.arrowImage, indicator.destinatonImage}) {
    auto& look = marker->gameObject().addComponent<MarkerLook>();
    look.image = marker;
    look.safeColor = platform::palette::safe::kTarget;
  }
  // Hidden until the indicator runs; each of its frames sets them anew.
  indicator.arrowImage->gameObject().setActive(false);
  // Switched off separately because it hangs on the HUD beside the pivot. The marker's distance
  // needs no such call: it is the marker's child and goes with it.
  indicator.distanceWithArrow_Text->gameObject().setActive(false);
  indicator.destinatonImage->gameObject().setActive(false);
}

// Fills only miniMap and timer in hudOut; the caller sets controls and dialogs. The canvas object
// itself is inactive while its children are added, so nothing here shows until that object is
// switched on, whatever a child's own state.
void buildHudCanvas(Scene& scene, GamePlayScript& gameplay, IntelligentDistanceCalculator& onFoot,
                    IntelligentDistanceCalculator& driving, GamePlayHud& hudOut) {
  auto& canvas = ui::canvas(scene, "HUDCanvas", 0);
  auto& hud = canvas.gameObject();
  hud.setActive(false);  // shown when the objective is confirmed

  // Below the banner's strip at the top centre.
  auto& timerPanel = ui::image(scene, "TimerPanel", hud, {{0.5f, 1.0f}, {0, -104}, {200, 68}}, kPanel).gameObject();
  // The first child carries the warning pulse the countdown switches on in the last seconds.
  auto& glow = ui::image(scene, "TimerWarning", timerPanel, ui::kFill, platform::rgba32(255, 111, 0, 0));
  // The glow starts with alpha 0 and its clip disabled, so the timer panel looks plain until the
  // component is enabled.
  auto& pulse = glow.gameObject().addComponent<platform::ClipAnimation>();
  auto& clip = pulse.addClip("TimerWarning", 1.0f);
  clip.loop = true;
  // A flash that fades: alpha is 0.45 at t = 0, 0.225 at t = 0.5 and 0 at t = 1, then jumps back
  // to 0.45 as the clip loops. The captured glow lives on the same object as the clip, so the
  // reference lasts as long as the clip does.
  clip.sample = [&glow](float t) { glow.color.a = 0.45f * (1.0f - t); };
  pulse.clip = "TimerWarning";
  pulse.setEnabled(false);
  // Made after the glow, which has to stay the panel's first child.
  auto& timer = ui::label(scene, "TimerText", timerPanel, ui::kFill, "0:00", 44, kWhite);
  timer.bold = true;

  // Escape is bound here and again on the pause dialog's Resume button, so a change of key has to
  // be made in both places.
  ui::button(scene, "PauseButton", hud, {{1.0f, 1.0f}, {-56, -46}, {76, 68}}, "II", kPanel,
             [&gameplay] { gameplay.PauseButton_OnClick(); })
      .hotkey = platform::Key::Escape;

  auto& miniMap = ui::image(scene, "MiniMap", hud, {{0.0f, 1.0f}, {112, -112}, {196, 196}},
                            platform::rgba32(46, 70, 52, 220), "minimap")
                      .gameObject();

  auto& arrows = ui::element(scene, "DirectionArrows", hud, {{0.0f, 0.0f}, {140, 140}, {200, 200}});
  gameplay.upper =
      &ui::label(scene, "ArrowUp", arrows, {{0.5f, 0.5f}, {0, 62}, {60, 60}}, "^", 52, kAccent).gameObject();
  gameplay.down =
      &ui::label(scene, "ArrowDown", arrows, {{0.5f, 0.5f}, {0, -62}, {60, 60}}, "v", 52, kAccent).gameObject();
  gameplay.left =
      &ui::label(scene, "ArrowLeft", arrows, {{0.5f, 0.5f}, {-62, 0}, {60, 60}}, "<", 52, kAccent).gameObject();
  gameplay.right =
      &ui::label(scene, "ArrowRight", arrows, {{0.5f, 0.5f}, {62, 0}, {60, 60}}, ">", 52, kAccent).gameObject();
  // Only the four glyphs are hidden, not their holder, so once the HUD is shown a single setActive
  // on one glyph is enough to show it.
  for (auto* arrow : {gameplay.upper, gameplay.down, gameplay.left, gameplay.right}) arrow->setActive(false);

  // Under the HUD the on-foot indicator is inactive until the canvas is shown. The driving one
  // stays on its own object, and only its screen parts are built here.
  onFoot.gameObject().setParent(&hud, false);
  // Both indicators get the same place on the screen; the prefix keeps their object names apart.
  buildIndicatorUi(scene, "Player", hud, onFoot, -200);
  buildIndicatorUi(scene, "Vehicle", hud, driving, -200);
  // A target far ahead puts the marker on the countdown.
  for (IntelligentDistanceCalculator* indicator : {&onFoot, &driving})
    indicator->keepClearOf = timerPanel.getComponent<platform::RectTransform>();
  gameplay.canvas_UI = &canvas;
  hudOut.miniMap = &miniMap;
  hudOut.timer = &timer;
}

// Leaves the objective and pause dialogs active, while the countdown and the prompt start hidden.
// The objective and pause texts are empty slots, filled through the pointers kept in gameplay.
void buildObjectiveAndPause(Scene& scene, GameObject& dialogs, GamePlayScript& gameplay) {
  auto& objective =
      ui::image(scene, "ObjectiveDialog", dialogs, {{0.5f, 0.5f}, {0, 0}, {680, 380}}, kPanel).gameObject();
  ui::label(scene, "ObjectiveTitle", objective, {{0.5f, 1.0f}, {0, -50}, {600, 60}}, "MISSION", 44, kGold).bold = true;
  gameplay.objective_Text = &ui::label(scene, "ObjectiveText", objective, {{0.5f, 0.5f}, {0, 10}, {620, 120}}, "", 34);
  ui::button(scene, "OkObjectiveButton", objective, {{0.5f, 0.0f}, {0, 70}, {220, 72}}, "OK", kGo,
             [&gameplay] { gameplay.OkObjectiveButton_OnClick(); });
  gameplay.objective_UI = &objective;

  auto& pause = ui::image(scene, "PauseDialog", dialogs, {{0.5f, 0.5f}, {0, 0}, {760, 420}}, kPanel).gameObject();
  ui::label(scene, "PauseTitle", pause, {{0.5f, 1.0f}, {0, -50}, {600, 60}}, "PAUSED", 46, kGold).bold = true;
  gameplay.pause_Text = &ui::label(scene, "PauseText", pause, {{0.5f, 0.5f}, {0, 30}, {680, 100}}, "", 32);
  // The three buttons are 210 wide and placed 240 apart, which leaves gaps of 30; together they
  // span 690 of the panel's 760. A wider button needs new offsets as well.
  ui::button(scene, "ResumeButton", pause, {{0.5f, 0.0f}, {-240, 72}, {210, 72}}, "Resume", kGo,
             [&gameplay] { gameplay.ResumeButton_OnClick(); })
      .hotkey = platform::Key::Escape;
  ui::button(scene, "PauseRestartButton", pause, {{0.5f, 0.0f}, {0, 72}, {210, 72}}, "Restart", kNeutral,
             [&gameplay] { gameplay.RestartButton_OnClick(); });
  ui::button(scene, "PauseMainMenuButton", pause, {{0.5f, 0.0f}, {240, 72}, {210, 72}}, "Main Menu", kStopRed,
             [&gameplay] { gameplay.MainMenuButton_OnClick(); });
  gameplay.pauseDialog_UI = &pause;  // level start hides it

  // Over everything but the dialogs' buttons: play goes on when it has counted down.
  auto& countdown = ui::label(scene, "ResumeCountdownText", dialogs, {{0.5f, 0.5f}, {0, -90}, {150, 120}}, "3", 110, kGold);
  countdown.bold = true;
  countdown.gameObject().setActive(false);
  // Put on the canvas object and not on the label, so that switching the label off does not switch
  // off the component that drives it.
  auto& resumeCountdown = dialogs.addComponent<ResumeCountdown>();
  resumeCountdown.count_Text = &countdown;
  gameplay.resumeCountdown_Script = &resumeCountdown;

  // On the dialogs canvas, so a prompt can be seen even while the HUD canvas is hidden.
  auto& prompt =
      ui::image(scene, "PromptDialog", dialogs, {{0.5f, 1.0f}, {0, -200}, {760, 84}}, kPanelLight).gameObject();
  gameplay.promptext = &ui::label(scene, "PromptText", prompt, ui::kFill, "", 34, kWhite);
  prompt.setActive(false);
  gameplay.promptdialog = &prompt;
}

}  // namespace

// On return all four fields are set; the HUD canvas is inactive, the other two are not. The result
// holds plain pointers to objects of the scene and owns nothing.
GamePlayHud buildGamePlayHud(Scene& scene, GamePlayScript& gameplay, IntelligentDistanceCalculator& onFoot,
                             IntelligentDistanceCalculator& driving) {
  GamePlayHud hud;
  buildHudCanvas(scene, gameplay, onFoot, driving, hud);
  hud.controls = &ui::canvas(scene, "GamePlayUI", 5).gameObject();
  hud.dialogs = &ui::canvas(scene, "DialogCanvas", 10).gameObject();
  buildObjectiveAndPause(scene, *hud.dialogs, gameplay);
  return hud;
}

// Leaves all three panels hidden and hands them to gameOver, whose methods the buttons call.
void buildLevelEnd(Scene& scene, GameObject& dialogs, GameOverScript& gameOver) {
  auto& panel = ui::image(scene, "GameOverDialog", dialogs, {{0.5f, 0.5f}, {0, 0}, {760, 500}}, kPanel).gameObject();
  // Empty here because one panel serves both a completed and a failed level.
  gameOver.gameOverTitle_text =
      &ui::label(scene, "GameOverTitle", panel, {{0.5f, 1.0f}, {0, -60}, {700, 70}}, "", 54, kGold);
  gameOver.gameOverTitle_text->bold = true;
  ui::label(scene, "MissionRewardLabel", panel, {{0.5f, 0.5f}, {-150, 70}, {280, 50}}, "Reward", 34);
  gameOver.missionReward_Text =
      &ui::label(scene, "MissionRewardText", panel, {{0.5f, 0.5f}, {150, 70}, {280, 50}}, "0", 38, kGold);
  ui::label(scene, "TotalRewardLabel", panel, {{0.5f, 0.5f}, {-150, 0}, {280, 50}}, "Total Cash", 34);
  gameOver.TotalMissionReward_Text =
      &ui::label(scene, "TotalMissionRewardText", panel, {{0.5f, 0.5f}, {150, 0}, {280, 50}}, "0", 38, kGold);
  // Three places along the bottom; after the last level or a failure restart takes next's.
  ui::button(scene, "MainMenuButton", panel, {{0.2f, 0.16f}, {0, 0}, {210, 72}}, "Main Menu", kStopRed,
             [&gameOver] { gameOver.MainMenuButton_OnClick(); });
  // The buttons have anchors at 0.2, 0.5 and 0.8 of the panel's width and no offset: on 760 units
  // that is 152, 380 and 608. Moving one into another's place is therefore a matter of its anchor
  // alone.
  auto& restart = ui::button(scene, "RestartButton", panel, {{0.5f, 0.16f}, {0, 0}, {210, 72}}, "Restart", kNeutral,
                             [&gameOver] { gameOver.RestartButton_OnClick(); });
  auto& next = ui::button(scene, "NextButton", panel, {{0.8f, 0.16f}, {0, 0}, {210, 72}}, "Next", kGo,
                          [&gameOver] { gameOver.NextButton_OnClick(); });
  // The rectangles are handed over, not the buttons, since it is their place that changes at the
  // level's end.
  gameOver.restart_Button = restart.gameObject().getComponent<platform::RectTransform>();
  gameOver.next_Button = next.gameObject().getComponent<platform::RectTransform>();
  panel.setActive(false);
  gameOver.gameOver_Dialog = &panel;

  auto& rate = ui::image(scene, "RateUsDialog", dialogs, {{0.5f, 0.5f}, {0, 0}, {600, 320}}, kPanelLight).gameObject();
  ui::label(scene, "RateUsText", rate, {{0.5f, 0.5f}, {0, 60}, {540, 110}},
            "Enjoying Motorcade?\nRate us in the store!", 32);
  ui::button(scene, "RateUsYesButton", rate, {{0.5f, 0.0f}, {-130, 64}, {200, 70}}, "Rate Now", kGo,
             [&gameOver] { gameOver.RateUs_Yes(); });
  ui::button(scene, "RateUsNoButton", rate, {{0.5f, 0.0f}, {130, 64}, {200, 70}}, "Later", kNeutral,
             [&gameOver] { gameOver.RateUs_No(); });
  rate.setActive(false);
  gameOver.rateUs_Dialog = &rate;

  auto& revive =
      ui::image(scene, "ReviveDialog", dialogs, {{0.5f, 0.5f}, {0, 0}, {640, 340}}, kPanelLight).gameObject();
  ui::label(scene, "ReviveTitle", revive, {{0.5f, 1.0f}, {0, -50}, {560, 60}}, "Out of time!", 42, kGold).bold = true;
  // The 60 is plain text: a change to the seconds granted has to be repeated in this string.
  ui::label(scene, "ReviveText", revive, {{0.5f, 0.5f}, {0, 20}, {580, 90}}, "Watch a video for 60 more seconds?", 30);
  ui::button(scene, "ReviveYesButton", revive, {{0.5f, 0.0f}, {-140, 64}, {220, 70}}, "Watch Video", kGo,
             [&gameOver] { gameOver.Revive_Yes(); });
  ui::button(scene, "ReviveNoButton", revive, {{0.5f, 0.0f}, {140, 64}, {220, 70}}, "No Thanks", kStopRed,
             [&gameOver] { gameOver.Revive_No(); });
  revive.setActive(false);
  gameOver.revive_Dialog = &revive;
}

/// In place of the objective, when the level's file is faulty: what is wrong, and the way back
/// to the menu.
void buildLevelFileProblem(Scene& scene, GameObject& dialogs, GamePlayScript& gameplay, int level,
                           const std::vector<LevelError>& errors) {
  scene.log().info("Level " + std::to_string(level) + " cannot be played: its file is faulty; back to the menu");
  // Not switched off after it is built, unlike the level-end panels, so it shows at once.
  auto& dialog =
      ui::image(scene, "LevelFileProblemDialog", dialogs, {{0.5f, 0.5f}, {0, 0}, {860, 420}}, kPanel).gameObject();
  ui::label(scene, "LevelFileProblemTitle", dialog, {{0.5f, 1.0f}, {0, -50}, {800, 60}},
            "Level " + std::to_string(level) + " cannot be played", 42, kGold)
      .bold = true;
  std::string text = "Its level file has a mistake:";
  // Appended in two steps: gcc 12's optimiser takes "\n" + text() for an overlapping copy (-Wrestrict).
  for (size_t i = 0; i < errors.size() && i < 3; ++i) {
    text += '\n';
    text += errors[i].text();
  }
  // At most three mistakes are listed, to fit the text box: five errors give three lines and "(and
  // 2 more)", while three give no such line.
  if (errors.size() > 3) text += "\n(and " + std::to_string(errors.size() - 3) + " more)";
  ui::label(scene, "LevelFileProblemText", dialog, {{0.5f, 0.5f}, {0, 20}, {800, 200}}, text, 24, kWhite);
  // The component sits on the dialog that also holds the button, so the reference captured by the
  // button's handler lives as long as the button.
  auto& problem = dialog.addComponent<LevelFileProblem>();
  problem.gameplay = &gameplay;
  ui::button(scene, "LevelFileProblemButton", dialog, {{0.5f, 0.0f}, {0, 64}, {260, 72}}, "Main Menu", kStopRed,
             [&problem] { problem.BackToMenu_OnClick(); });
  // objective_UI is set by buildGamePlayHud; if that has not run there is no objective to hide.
  if (gameplay.objective_UI) gameplay.objective_UI->setActive(false);
}

}  // namespace content
