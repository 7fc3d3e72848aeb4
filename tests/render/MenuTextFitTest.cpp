/*
 * Measures the menus' texts with the font at two screen sizes and compares them with the boxes
 * they are placed in. The test sets the screen, then the saved values, then opens the level page,
 * so the layout follows from all three. It clicks through the levels and then the cars, and
 * measures the whole scene again after each click, because a selection can change the texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/MainMenuFixture.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/Font.h"
#include "state/LevelConstants.h"

namespace {

using testing_support::MainMenuFixture;

// Every text of the menus fits its box, as the painter wraps it, on a desktop window and on a
// phone held sideways: with every level and every car selected, and the dialogs' texts too.
class MenuTextFitTest : public MainMenuFixture, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    engine->screen().width = GetParam().x;
    engine->screen().height = GetParam().y;
  }
  void expectEveryTextFits(const std::string& when) {
    for (const auto& object : scene().objects()) {
      const auto* text = object->getComponent<platform::Text>();
      if (!text || text->text.empty()) continue;
      const auto at = platform::RectTransform::placementOf(*object);
      // The font size is scaled like the layout: 20 at a unit of 0.5 is measured at 10, against
      // the box as placed on this screen.
      const float size = text->fontSize * at.unit;
      const glm::vec2 box = at.rect.size();
      std::vector<std::string_view> lines;
      // The wrap width is never under one font size, but the check below keeps to the real box. At
      // size 20 in a box 10 wide, lines wrap at 20, and one that measures 15 fails against 11.
      render::Font::wrap(text->text, size, std::max(box.x, size), lines);
      float widest = 0.0f;
      for (const auto& line : lines) widest = std::max(widest, render::Font::measure(line, size));
      const float tall = render::Font::lineHeight(size) * float(lines.size());
      EXPECT_LE(widest, box.x + 1.0f) << when << ": " << object->name() << " \"" << text->text << "\" is too wide";
      EXPECT_LE(tall, box.y + 1.0f) << when << ": " << object->name() << " \"" << text->text << "\" takes "
                                    << lines.size() << " lines, too tall";
    }
  }
};

TEST_P(MenuTextFitTest, EveryLevelAndEveryCar) {
  prefs().setInt("initialvalue", 1);
  prefs().setInt("unlocklevel", 11);
  prefs().setInt("cash", 2147483647);  // the longest cash there can be
  openLevels();
  for (int k = 1; k <= LevelConstants::kLevelCount; ++k) {
    // A failed click ends the test, since what follows would measure the previous selection again
    // under the wrong name.
    ASSERT_TRUE(click("Level" + std::to_string(k) + "Button"));
    expectEveryTextFits("level " + std::to_string(k));
  }
  ASSERT_TRUE(click("ChooseCarButton"));
  step();
  for (int car = 0; car < CarSelectionScript::kCarCount; ++car) {
    ASSERT_TRUE(click("Car" + std::to_string(car) + "Button"));
    expectEveryTextFits("car " + std::to_string(car));
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, MenuTextFitTest, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(780, 360)),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
