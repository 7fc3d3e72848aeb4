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
constexpr float kStripY = 110;        // band centre above the panel's bottom
constexpr float kBandHeight = 220;
constexpr float kStripHeight = 180;
constexpr float kWindowHalf = 500;
constexpr glm::vec2 kCardSize{250, 150};
// Far enough apart that the next page's first card lies wholly beyond a phone's edge.
constexpr float kCardStep = 290;
// Levels per page: 1-3, 4-6, 7-8, 9-10.
constexpr int kFirstOnPage[LevelSelectionScript::kPageCount + 1] = {1, 4, 7, 9, 11};
// The detail area between the top bar and the strip, with room to grow with the text size at
// 720 and at phone heights.
constexpr float kDetailY = 42;
constexpr float kDetailHeight = 220;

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

/// A cover: the panel's colour from the strip's window out past the screen's edge.
void cover(Scene& scene, const std::string& name, GameObject& stripBand, bool left) {
  constexpr float kWidth = 900;
  const float x = (kWindowHalf + kWidth * 0.5f) * (left ? -1.0f : 1.0f);
  ui::image(scene, name, stripBand, {{0.5f, 0.5f}, {x, 0}, {kWidth, kBandHeight}}, kBackdrop);
}

void buildCard(Scene& scene, LevelSelectionScript& levels, GameObject& page, int level, glm::vec2 at) {
  const std::string name = "Level" + std::to_string(level) + "Button";
  // The press first, then the hover, which follows the press's verdict.
  auto& button = ui::button(scene, name, page, {{0.5f, 0.5f}, at, kCardSize}, "", kPanelLight,
                            [&levels, level] { levels.PressedLeveButton_OnClick(level); });
  GameObject& card = button.gameObject();
  button.addListener([&levels, &card] { levels.ChangeHove(card); });
  ui::image(scene, name + "Picture", card, {{0.5f, 1.0f}, {0, -55}, {kCardSize.x - 20, 90}}, tintOf(level),
            pictureOf(level))
      .raycastTarget = false;
  ui::label(scene, name + "Caption", card, {{0.5f, 0.0f}, {0, 22}, {kCardSize.x - 20, 38}},
            "Level " + std::to_string(level), 30, kWhite)
      .bold = true;
  auto& lock = ui::image(scene, name + "Lock", card, ui::kFill, platform::rgba32(8, 10, 16, 200));
  lock.raycastTarget = false;
  padlock(scene, name + "Lock", lock.gameObject(), {0, 30}, 1.0f, kSoft, platform::rgba32(30, 33, 42));
  ui::label(scene, name + "LockText", lock.gameObject(), {{0.5f, 0.5f}, {0, -22}, {200, 30}}, "LOCKED", 24, kSoft);
  levels.locked_Images[size_t(level - 1)] = &lock.gameObject();
}

void buildStrip(Scene& scene, LevelSelectionScript& levels, GameObject& panel) {
  GameObject& stripBand = band(scene, "LevelStripBand", panel, 0.0f, kStripY, kBandHeight);
  // Narrower than the window, so that it stays inside it when it grows with the text size.
  auto& strip = ui::element(scene, "LevelStrip", stripBand, {{0.5f, 0.5f}, {0, 0}, {900, kStripHeight}});
  levels.levelImage_Child = &strip;
  levels.locked_Images.assign(LevelConstants::kLevelCount, nullptr);
  for (int p = 0; p < LevelSelectionScript::kPageCount; ++p) {
    auto& page = ui::element(scene, "LevelPage" + std::to_string(p + 1), strip,
                             {{0.5f, 0.5f}, {float(p) * LevelSelectionScript::kPageWidth, 0}, {900, kStripHeight}});
    const int first = kFirstOnPage[p], count = kFirstOnPage[p + 1] - first;
    for (int i = 0; i < count; ++i)
      buildCard(scene, levels, page, first + i, {(float(i) - float(count - 1) * 0.5f) * kCardStep, 0});
  }
  // The marker starts on level 1's card; it moves with the card it sits on.
  GameObject& firstCard = *strip.child(0)->child(0);
  levels.hover_Image = &outline(scene, "LevelHover", firstCard, {{0.5f, 0.5f}, {0, -10}, kCardSize + glm::vec2(10)},
                                kGold, 5);
  cover(scene, "StripCoverLeft", stripBand, true);
  cover(scene, "StripCoverRight", stripBand, false);
  auto arrow = [&](const char* name, const char* glyph, float x, std::function<void()> onClick) {
    // Tinted white when it can move and grey when it cannot, with a dark arrow on it.
    auto& b = ui::button(scene, name, stripBand, {{0.5f, 0.5f}, {x, 0}, {84, 130}}, glyph, kWhite, std::move(onClick));
    auto* caption = b.gameObject().child(0)->getComponent<platform::Text>();
    caption->fontSize = 60;
    caption->color = kBackdrop;
    caption->bold = true;
    return &b.gameObject();
  };
  levels.prevLevel_Button = arrow("LevelPrevButton", "<", -kWindowHalf - 62, [&levels] { levels.PreviousButton_OnClick(); });
  levels.nextLevel_Button = arrow("LevelNextButton", ">", kWindowHalf + 62, [&levels] { levels.NextButton_OnClick(); });
}

void buildDetails(Scene& scene, LevelSelectionScript& levels, GameObject& panel) {
  // One box, so that picture and details grow together about its middle.
  auto& details = ui::element(scene, "LevelDetails", panel, {{0.5f, 0.5f}, {0, kDetailY}, {980, kDetailHeight}});
  auto& frame = ui::image(scene, "LevelBigFrame", details, {{0.5f, 0.5f}, {-255, 0}, {400, kDetailHeight}}, kPanel);
  auto& picture = ui::image(scene, "LevelBigImage", frame.gameObject(), {{0.5f, 0.5f}, {0, 0}, {384, kDetailHeight - 16}},
                            tintOf(1), pictureOf(1));
  picture.raycastTarget = false;
  levels.levelBig_Image = &picture.gameObject();
  for (int k = 1; k <= LevelConstants::kLevelCount; ++k) levels.levelBig_Sprite.push_back(pictureOf(k));

  auto& info = ui::image(scene, "LevelInfo", details, {{0.5f, 0.5f}, {235, 0}, {500, kDetailHeight}}, kPanel).gameObject();
  levels.levelNumber_Text = &ui::label(scene, "LevelNumberText", info, {{0.5f, 1.0f}, {0, -28}, {460, 46}}, "Level 1", 36, kGold);
  levels.levelNumber_Text->bold = true;
  auto row = [&](const char* name, const char* caption, float y) {
    ui::label(scene, std::string(name) + "Label", info, {{0.5f, 1.0f}, {-110, y}, {220, 32}}, caption, 26, kSoft)
        .alignment = platform::TextAlign::MiddleLeft;
    auto& value = ui::label(scene, std::string(name) + "Text", info, {{0.5f, 1.0f}, {110, y}, {220, 32}}, "", 26, kWhite);
    value.alignment = platform::TextAlign::MiddleRight;
    value.bold = true;
    return &value;
  };
  levels.levelTime_Text = row("LevelTime", "Time", -68);
  levels.levelReward_Text = row("LevelReward", "Reward", -100);
  levels.levelDifficulty_Text = row("LevelDifficulty", "Difficulty", -132);
  ui::button(scene, "ChooseCarButton", info, {{0.5f, 0.0f}, {-112, 38}, {210, 56}}, "Choose Car", kGo,
             [&levels] { levels.ChooseCarButton_OnClick(); })
      .gameObject().child(0)->getComponent<platform::Text>()->fontSize = 28;
  ui::button(scene, "LevelStartButton", info, {{0.5f, 0.0f}, {112, 38}, {210, 56}}, "Quick Play", kNeutral,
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

  levels.dollar_text = topBar(scene, "Level", panel, "SELECT LEVEL", [&levels] { levels.BackButton_OnClick(); }).cash;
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
