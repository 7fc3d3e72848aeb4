#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// A 1280x720 layout: a centred dialog with a caption, a corner button, a dialog nearly as wide
// as the screen with a note under it, a full-screen overlay and a picture with no text.
class TextScaleTest : public testing_support::EngineFixture {
 public:
  TextScaleTest() {
    loadScene("Ui", [this](Scene& s) {
      GameObject& canvas = s.createObject("Canvas");
      canvas.addComponent<Canvas>();
      GameObject& dialog = place(s, canvas, "Dialog", {0.5f, 0.5f}, {0, 0}, {600, 400});
      place(s, dialog, "Caption", {0.5f, 1.0f}, {0, -40}, {400, 50}).addComponent<Text>();
      place(s, canvas, "Picture", {0.5f, 0.0f}, {0, 60}, {100, 100});  // no text: keeps its size
      place(s, canvas, "Corner", {1, 1}, {-60, -40}, {100, 60}).addComponent<Text>();
      place(s, canvas, "Wide", {0.5f, 0.3f}, {0, 0}, {1200, 100}).addComponent<Text>();
      place(s, canvas, "WideNote", {0.5f, 0.3f}, {0, -100}, {100, 40});
      GameObject& overlay = place(s, canvas, "Overlay", {0, 0}, {0, 0}, {0, 0});
      overlay.getComponent<RectTransform>()->anchorMax = {1, 1};
    });
  }
  GameObject& place(Scene& s, GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    GameObject& o = s.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.setAnchoredPosition(pos);
    rt.sizeDelta = size;
    return o;
  }
  RectTransform::Placement at(const char* name) {
    return RectTransform::placementOf(*engine->scenes().find(name));
  }
  void setScreen(int w, int h, float textScale) {
    engine->screen().width = w;
    engine->screen().height = h;
    engine->screen().textScale = textScale;
  }
};

TEST_F(TextScaleTest, APanelGrowsAsAWholeAboutItsAnchorWithItsTexts) {
  setScreen(1280, 720, 1.0f);
  const auto dialog = at("Dialog"), caption = at("Caption");
  setScreen(1280, 720, 1.5f);
  const auto bigDialog = at("Dialog"), bigCaption = at("Caption");
  EXPECT_FLOAT_EQ(bigDialog.rect.size().x, 1.5f * dialog.rect.size().x);
  EXPECT_FLOAT_EQ(bigDialog.rect.size().y, 1.5f * dialog.rect.size().y);
  EXPECT_EQ(bigDialog.rect.center(), dialog.rect.center());
  EXPECT_FLOAT_EQ(bigCaption.unit, 1.5f * caption.unit);  // the font size in pixels
  EXPECT_FLOAT_EQ(bigCaption.rect.size().x, 1.5f * caption.rect.size().x);
  // The caption keeps its place in the grown dialog: 40 units below its top, scaled too.
  EXPECT_FLOAT_EQ(bigDialog.rect.max.y - bigCaption.rect.center().y, 1.5f * (dialog.rect.max.y - caption.rect.center().y));
}

struct GrowthCase {
  const char* element;
  int width, height;
  float wanted;
  float expectedGrowth;  // of the element's width
};

TEST_F(TextScaleTest, EachPanelGrowsOnlyAsFarAsItStaysOnTheScreen) {
  const GrowthCase cases[] = {
      {"Dialog", 1280, 720, 1.25f, 1.25f},
      {"Dialog", 1280, 720, 1.5f, 1.5f},
      {"Dialog", 780, 360, 1.5f, 1.5f},
      {"Wide", 1280, 720, 1.5f, 1280.0f / 1200.0f},  // stops at the screen's sides
      {"Corner", 1280, 720, 1.5f, 1.5f},             // about its corner, margin and all
      {"WideNote", 1280, 720, 1.5f, 1280.0f / 1200.0f},  // with what shares its anchor
      {"Overlay", 1280, 720, 1.5f, 1.0f},             // already the whole screen
      {"Picture", 1280, 720, 1.5f, 1.0f},             // no text in it
      {"Dialog", 1280, 720, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
    setScreen(c.width, c.height, 1.0f);
    const float before = at(c.element).rect.size().x;
    setScreen(c.width, c.height, c.wanted);
    const UiRect after = at(c.element).rect;
    EXPECT_NEAR(after.size().x / before, c.expectedGrowth, 1e-4f);
    EXPECT_GE(after.min.x, -1e-3f);
    EXPECT_GE(after.min.y, -1e-3f);
    EXPECT_LE(after.max.x, float(c.width) + 1e-3f);
    EXPECT_LE(after.max.y, float(c.height) + 1e-3f);
  }
}

}  // namespace
