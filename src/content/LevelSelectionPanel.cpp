#include <string>

#include "content/LoadingOverlay.h"
#include "content/MainMenuPieces.h"
#include "content/MenuLook.h"
#include "frontend/LevelSelectionScript.h"
#include "frontend/MainMenuScript.h"
#include "gameplay/LoadingScript.h"
#include "state/LevelConstants.h"

namespace content {

namespace {

using namespace menu;
using platform::GameObject;
using platform::Scene;

// The strip: four pages 1000 units apart, in a band along the bottom of the panel, seen
// through a window 1000 units wide between two covers of the panel's own colour.
constexpr float kStripY = 125;        // band centre above the panel's bottom
constexpr float kBandHeight = 190;
constexpr float kWindowHalf = 500;
constexpr glm::vec2 kCardSize{250, 160};
constexpr float kCardStep = 320;
// Levels per page: 1-3, 4-6, 7-8, 9-10.
constexpr int kFirstOnPage[LevelSelectionScript::kPageCount + 1] = {1, 4, 7, 9, 11};
// The detail area's centre above the screen's middle; it fits at 720 and at phone heights.
constexpr float kDetailY = 67;

/// The picture of level k: its sprite, and a tint that tells the levels apart where the
/// renderer has no picture of that name.
std::string pictureOf(int level) { return "level" + std::to_string(level); }
platform::Color tintOf(int level) {
  static constexpr platform::Color kTints[] = {
      platform::rgba32(84, 128, 186), platform::rgba32(196, 120, 84), platform::rgba32(92, 150, 110),
      platform::rgba32(150, 104, 170), platform::rgba32(186, 150, 72), platform::rgba32(72, 150, 160),
      platform::rgba32(170, 84, 96), platform::rgba32(120, 120, 190), platform::rgba32(110, 160, 80),
      platform::rgba32(190, 96, 150)};
  return kTints[(level - 1) % 10];
}

/// A cover: the panel's colour from the screen's edge to the strip's window.
void cover(Scene& scene, const std::string& name, GameObject& panel, bool left) {
  auto& img = ui::image(scene, name, panel, {{0.5f, 0.0f}, {0, kStripY}, {10, kBandHeight}}, kBackdrop);
  auto* rect = img.gameObject().getComponent<platform::RectTransform>();
  rect->anchorMin = left ? glm::vec2(0.0f, 0.0f) : glm::vec2(0.5f, 0.0f);
  rect->anchorMax = left ? glm::vec2(0.5f, 0.0f) : glm::vec2(1.0f, 0.0f);
  rect->sizeDelta = {-kWindowHalf, kBandHeight};
  rect->setAnchoredPosition({left ? -kWindowHalf * 0.5f : kWindowHalf * 0.5f, kStripY});
}

void buildCard(Scene& scene, LevelSelectionScript& levels, GameObject& page, int level, glm::vec2 at) {
  const std::string name = "Level" + std::to_string(level) + "Button";
  // The press first, then the hover, which follows the press's verdict.
  auto& button = ui::button(scene, name, page, {{0.5f, 0.5f}, at, kCardSize}, "", kPanelLight,
                            [&levels, level] { levels.PressedLeveButton_OnClick(level); });
  GameObject& card = button.gameObject();
  button.addListener([&levels, &card] { levels.ChangeHove(card); });
  ui::image(scene, name + "Picture", card, {{0.5f, 1.0f}, {0, -58}, {kCardSize.x - 20, 100}}, tintOf(level),
            pictureOf(level))
      .raycastTarget = false;
  ui::label(scene, name + "Caption", card, {{0.5f, 0.0f}, {0, 24}, {kCardSize.x - 20, 40}},
            "Level " + std::to_string(level), 30, kWhite)
      .bold = true;
  auto& lock = ui::image(scene, name + "Lock", card, ui::kFill, platform::rgba32(8, 10, 16, 200));
  lock.raycastTarget = false;
  padlock(scene, name + "Lock", lock.gameObject(), {0, 30}, 1.0f, kSoft, platform::rgba32(30, 33, 42));
  ui::label(scene, name + "LockText", lock.gameObject(), {{0.5f, 0.5f}, {0, -22}, {200, 30}}, "LOCKED", 24, kSoft);
  levels.locked_Images[size_t(level - 1)] = &lock.gameObject();
}

void buildStrip(Scene& scene, LevelSelectionScript& levels, GameObject& panel) {
  auto& strip = ui::element(scene, "LevelStrip", panel, {{0.5f, 0.0f}, {0, kStripY}, {2 * kWindowHalf, kBandHeight}});
  levels.levelImage_Child = &strip;
  levels.locked_Images.assign(LevelConstants::kLevelCount, nullptr);
  for (int p = 0; p < LevelSelectionScript::kPageCount; ++p) {
    auto& page = ui::element(scene, "LevelPage" + std::to_string(p + 1), strip,
                             {{0.5f, 0.5f}, {float(p) * LevelSelectionScript::kPageWidth, 0}, {2 * kWindowHalf, kBandHeight}});
    const int first = kFirstOnPage[p], count = kFirstOnPage[p + 1] - first;
    for (int i = 0; i < count; ++i)
      buildCard(scene, levels, page, first + i, {(float(i) - float(count - 1) * 0.5f) * kCardStep, 0});
  }
  // The marker starts on level 1's card; it moves with the card it sits on.
  GameObject& firstCard = *strip.child(0)->child(0);
  levels.hover_Image = &outline(scene, "LevelHover", firstCard, {{0.5f, 0.5f}, {0, -10}, kCardSize + glm::vec2(14)},
                                kGold, 5);
  cover(scene, "StripCoverLeft", panel, true);
  cover(scene, "StripCoverRight", panel, false);
  auto arrow = [&](const char* name, const char* glyph, float x, std::function<void()> onClick) {
    auto& b = ui::button(scene, name, panel, {{0.5f, 0.0f}, {x, kStripY}, {84, 130}}, glyph, kNeutral, std::move(onClick));
    b.gameObject().child(0)->getComponent<platform::Text>()->fontSize = 60;
    return &b.gameObject();
  };
  levels.prevLevel_Button = arrow("LevelPrevButton", "<", -kWindowHalf - 62, [&levels] { levels.PreviousButton_OnClick(); });
  levels.nextLevel_Button = arrow("LevelNextButton", ">", kWindowHalf + 62, [&levels] { levels.NextButton_OnClick(); });
}

void buildDetails(Scene& scene, LevelSelectionScript& levels, GameObject& panel) {
  auto& frame = ui::image(scene, "LevelBigFrame", panel, {{0.5f, 0.5f}, {-270, kDetailY}, {440, 250}}, kPanel);
  auto& picture = ui::image(scene, "LevelBigImage", frame.gameObject(), {{0.5f, 0.5f}, {0, 0}, {420, 230}}, tintOf(1),
                            pictureOf(1));
  picture.raycastTarget = false;
  levels.levelBig_Image = &picture.gameObject();
  for (int k = 1; k <= LevelConstants::kLevelCount; ++k) levels.levelBig_Sprite.push_back(pictureOf(k));

  auto& info = ui::image(scene, "LevelInfo", panel, {{0.5f, 0.5f}, {250, kDetailY}, {500, 250}}, kPanel).gameObject();
  levels.levelNumber_Text = &ui::label(scene, "LevelNumberText", info, {{0.5f, 1.0f}, {0, -30}, {460, 50}}, "Level 1", 40, kGold);
  levels.levelNumber_Text->bold = true;
  auto row = [&](const char* name, const char* caption, float y) {
    ui::label(scene, std::string(name) + "Label", info, {{0.5f, 1.0f}, {-110, y}, {220, 36}}, caption, 28, kSoft)
        .alignment = platform::TextAlign::MiddleLeft;
    auto& value = ui::label(scene, std::string(name) + "Text", info, {{0.5f, 1.0f}, {110, y}, {220, 36}}, "", 28, kWhite);
    value.alignment = platform::TextAlign::MiddleRight;
    value.bold = true;
    return &value;
  };
  levels.levelTime_Text = row("LevelTime", "Time", -74);
  levels.levelReward_Text = row("LevelReward", "Reward", -108);
  levels.levelDifficulty_Text = row("LevelDifficulty", "Difficulty", -142);
  ui::button(scene, "ChooseCarButton", info, {{0.5f, 0.0f}, {-112, 44}, {210, 64}}, "Choose Car", kGo,
             [&levels] { levels.ChooseCarButton_OnClick(); })
      .gameObject().child(0)->getComponent<platform::Text>()->fontSize = 28;
  ui::button(scene, "LevelStartButton", info, {{0.5f, 0.0f}, {112, 44}, {210, 64}}, "Quick Play", kNeutral,
             [&levels] { levels.StartButton_OnClick(); })
      .gameObject().child(0)->getComponent<platform::Text>()->fontSize = 28;
}

void buildLockDialog(Scene& scene, LevelSelectionScript& levels, GameObject& canvas) {
  auto& panel = dialog(scene, "LockDialog", canvas, {620, 320}, "LOCKED");
  dialogText(scene, "LockText", panel, "Finish the level before it to unlock this level.", 10);
  ui::button(scene, "LockedOkButton", panel, {{0.5f, 0.0f}, {0, 62}, {220, 70}}, "OK", kGo,
             [&levels] { levels.Locked_OKBUtton_OnClick(); });
  levels.lockDialog = panel.parent();
}

}  // namespace

LevelSelectionScript& buildLevelSelection(Scene& scene, MainMenuParts& parts) {
  auto& panel = ui::image(scene, "LevelSelectionPanel", *parts.menuCanvas, ui::kFill, kBackdrop).gameObject();
  auto& levels = panel.addComponent<LevelSelectionScript>();
  levels.soundManager_Script = parts.sound;
  levels.levelSelection_UI = &panel;
  levels.mainMenu_UI = parts.menu ? parts.menu->mainMenu_UI : nullptr;
  levels.mainMenu_Objects = parts.backdrop;

  screenTitle(scene, "LevelSelectionTitle", panel, "SELECT LEVEL");
  ui::button(scene, "LevelBackButton", panel, {{0.0f, 1.0f}, {104, -50}, {168, 62}}, "Back", kStopRed,
             [&levels] { levels.BackButton_OnClick(); });
  levels.dollar_text = &cashDisplay(scene, "LevelCash", panel, {{1.0f, 1.0f}, {-134, -50}, {228, 62}});
  buildDetails(scene, levels, panel);
  buildStrip(scene, levels, panel);
  buildLockDialog(scene, levels, *parts.dialogCanvas);

  // The overlay lies in the panel: back starts it and it goes with the panel, the next showing
  // stops it; start shows it over the panel until the level loads.
  auto& overlay = ui::element(scene, "LevelLoading", panel, ui::kFill);
  levels.ls = &buildLoadingOverlay(scene, overlay);
  levels.loadingImage = &overlay;
  panel.setActive(false);
  return levels;
}

}  // namespace content
