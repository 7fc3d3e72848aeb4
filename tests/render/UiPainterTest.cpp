/*
 * Builds small UI scenes in an engine, paints them into a vertex batch for a 1280 by 720 screen
 * and checks the vertices, so no pixels are read. The fixture makes a canvas holding a green
 * button with an "OK" caption and steps once; the tests then change the button, the pointer or the
 * scene and paint again. A vertex's params.x tells the kinds apart: 1 marks a glyph, 2 a radial
 * fill, and whatever is not 1 counts as panel. Pointer input needs a step before the paint that
 * should show it, while changes made on the button's own components are painted without one.
 */
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "render/UiPainter.h"

namespace {

// The colour of the first panel vertex painted for an element covering `centre` (top-left pixels).
glm::vec4 panelColorAt(const render::UiBatch& batch, glm::vec2 centre) {
  // Stays at -1 in all four channels when no panel covers the point, a value that cannot equal the
  // normal colour.
  glm::vec4 found(-1.0f);
  const auto& v = batch.vertices();
  // Six vertices form one quad. Vertices 0 and 2 are opposite corners, the first with the smaller
  // x and y, and i + 5 < size() keeps an incomplete tail from being read.
  for (size_t i = 0; i + 5 < v.size(); i += 6) {
    const glm::vec2 lo = v[i].pos, hi = v[i + 2].pos;
    if (v[i].params.x != 1.0f && centre.x > lo.x && centre.x < hi.x && centre.y > lo.y && centre.y < hi.y)
      found = v[i].color;  // the last one drawn is the one on top
  }
  return found;
}

class UiPainterTest : public testing_support::EngineFixture {
 public:
  platform::UiSystem ui{*engine};
  platform::Button* button = nullptr;
  UiPainterTest() {
    engine->addSystem(ui);
    loadScene("Hud", [this](platform::Scene& s) {
      auto& canvas = s.createObject("Canvas");
      canvas.addComponent<platform::Canvas>();
      auto& ok = s.createObject("OkButton", &canvas);
      auto& rect = ok.addComponent<platform::RectTransform>();
      // The default anchors must put this over (640, 360), the middle of the screen, where the
      // colour test presses and samples.
      rect.sizeDelta = {200, 80};
      ok.addComponent<platform::Image>().color = {0.2f, 0.6f, 0.3f, 1.0f};
      button = &ok.addComponent<platform::Button>();
      auto& caption = s.createObject("Caption", &ok);
      caption.addComponent<platform::Text>().text = "OK";
    });
    step();
  }
  render::UiBatch paint() {
    render::UiBatch batch;
    render::paintUi(*engine, 1280, 720, batch);
    return batch;
  }
};

}  // namespace

TEST_F(UiPainterTest, AButtonLooksPressedWhileHeldAndGreyWhenItCannotBeUsed) {
  const glm::vec2 centre(640, 360);
  const glm::vec4 normal = panelColorAt(paint(), centre);
  EXPECT_EQ(normal, glm::vec4(0.2f, 0.6f, 0.3f, 1.0f));

  engine->input().pointerDown(0, {640, 360});
  step();
  const glm::vec4 held = panelColorAt(paint(), centre);
  EXPECT_LT(held.g, normal.g);  // darker while the finger is on it
  // The finger goes up first, so the colour read below comes from the disabled state and not from
  // a press still held.
  engine->input().pointerUp(0, {640, 360});
  step();

  button->setInteractable(false);
  const glm::vec4 off = panelColorAt(paint(), centre);
  EXPECT_LT(off.a, normal.a);
  // The normal colour gives |0.2 - 0.6| = 0.4, so red and green must end up closer together than
  // that.
  EXPECT_LT(std::abs(off.r - off.g), std::abs(normal.r - normal.g));  // towards grey
}

TEST_F(UiPainterTest, TheCaptionIsDrawnAsGlyphsOverTheButtonAndHiddenWithIt) {
  auto glyphs = [](const render::UiBatch& b) {
    size_t n = 0;
    for (const auto& v : b.vertices()) n += v.params.x == 1.0f;
    return n / 6;
  };
  // Two letters, each painted twice, make 4 quads or 24 vertices, which the lambda divides by 6.
  EXPECT_EQ(glyphs(paint()), 4u);  // "OK" and its shadow
  button->gameObject().setActive(false);
  EXPECT_TRUE(paint().empty());
}

TEST_F(UiPainterTest, ARadialFillSweepsFromItsOrigin) {
  auto& image = *button->gameObject().getComponent<platform::Image>();
  image.fillMethod = platform::FillMethod::Radial360;
  image.fillOrigin = 0;  // from the bottom
  image.setFillAmount(0.25f);
  const auto batch = paint();
  bool radial = false;
  for (const auto& v : batch.vertices())
    if (v.params.x == 2.0f) {
      radial = true;
      EXPECT_FLOAT_EQ(v.params.y, 0.25f);
      EXPECT_FLOAT_EQ(v.params.w, 0.5f);  // half a turn from the top
    }
  EXPECT_TRUE(radial);
}

TEST_F(UiPainterTest, AMapIsLeftForTheWorldViewWithWhatLiesOverItAfter) {
  loadScene("Map", [](platform::Scene& s) {
    auto& canvas = s.createObject("Canvas");
    canvas.addComponent<platform::Canvas>();
    auto& map = s.createObject("MiniMap", &canvas);
    auto& rect = map.addComponent<platform::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 1};  // top-left corner
    rect.pivot = {0, 1};
    rect.sizeDelta = {200, 150};
    map.addComponent<platform::Image>().sprite = "minimap";
    auto& label = s.createObject("North", &map);
    label.addComponent<platform::Text>().text = "N";
  });
  step();
  render::UiBatch batch;
  std::vector<render::MapSpot> maps;
  render::paintUi(*engine, 1280, 720, batch, &maps);
  // Stops the test here when no map was collected, because the lines below read maps[0].
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(maps[0].rect, glm::vec4(0, 0, 200, 150));
  EXPECT_GT(maps[0].firstAbove, 0u);                  // the map's own panel comes first
  EXPECT_LT(maps[0].firstAbove, batch.vertices().size());  // the label is drawn over the map
}
