#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

/// A HUD made for 1280x720: a full-screen panel, an OK button below the centre, a corner
/// button, and a dialog (inactive at first) whose background covers the OK button.
class UiSystemTest : public testing_support::EngineFixture {
 public:
  UiSystemTest() { build(); }
  ~UiSystemTest() override { tearDown(); }

  void tearDown() {
    engine->scenes().unloadAll();
    engine->removeSystem(*ui);
  }
  /// Starts over from a new engine with the same HUD.
  void rebuild() {
    tearDown();
    resetEngine();
    clicks.clear();
    build();
  }
  void build() {
    ui = std::make_unique<UiSystem>(*engine);
    engine->addSystem(*ui);
    loadScene("Hud", [this](Scene& s) {
      GameObject& canvas = s.createObject("Canvas");
      canvas.addComponent<Canvas>();
      GameObject& panel = s.createObject("Panel", &canvas);
      auto& pr = panel.addComponent<RectTransform>();
      pr.anchorMin = {0, 0};
      pr.anchorMax = {1, 1};
      pr.sizeDelta = {0, 0};
      panel.addComponent<Text>().text = "HUD";
      ok = &button(s, panel, "OkButton", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {200, 100});
      corner = &button(s, panel, "PauseButton", {1, 1}, {1, 1}, {-10, -10}, {100, 50});
      dialog = &s.createObject("Dialog", &canvas);
      auto& dr = dialog->addComponent<RectTransform>();
      dr.sizeDelta = {600, 400};
      dialog->addComponent<Image>();
      button(s, *dialog, "DialogOk", {0.5f, 0}, {0.5f, 0}, {0, 60}, {160, 60});
      dialog->setActive(false);
    });
  }

  Button& button(Scene& s, GameObject& parent, const std::string& name, glm::vec2 amin, glm::vec2 pivot,
                 glm::vec2 pos, glm::vec2 size) {
    GameObject& o = s.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = amin;
    rt.pivot = pivot;
    rt.setAnchoredPosition(pos);
    rt.sizeDelta = size;
    o.addComponent<Image>();
    auto& b = o.addComponent<Button>();
    b.addListener([this, name] { clicks.push_back(name); });
    return b;
  }
  UiRect rectOf(const char* name) { return engine->scenes().find(name)->getComponent<RectTransform>()->screenRect(); }

  std::unique_ptr<UiSystem> ui;
  Button* ok = nullptr;
  Button* corner = nullptr;
  GameObject* dialog = nullptr;
  std::vector<std::string> clicks;
};

}  // namespace

TEST_F(UiSystemTest, LayoutScalesTheReferenceResolutionToTheScreen) {
  const struct {
    int w, h;
    UiRect ok, corner;
  } cases[] = {
      {1280, 720, {{540, 210}, {740, 310}}, {{1170, 660}, {1270, 710}}},
      {2560, 1440, {{1080, 420}, {1480, 620}}, {{2340, 1320}, {2540, 1420}}},
      // Twice the height only: the scale is the geometric mean of 1 and 2.
      {1280, 1440, {{640 - 141.42f, 720 - 141.42f - 70.71f}, {640 + 141.42f, 720 - 141.42f + 70.71f}},
       {{1280 - 14.142f - 141.42f, 1440 - 14.142f - 70.71f}, {1280 - 14.142f, 1440 - 14.142f}}},
  };
  for (const auto& c : cases) {
    engine->screen() = {c.w, c.h};
    for (auto [name, want] : {std::pair{"OkButton", c.ok}, std::pair{"PauseButton", c.corner}}) {
      const UiRect got = rectOf(name);
      EXPECT_NEAR(got.min.x, want.min.x, 0.01f) << name << " at " << c.w << "x" << c.h;
      EXPECT_NEAR(got.min.y, want.min.y, 0.01f) << name << " at " << c.w << "x" << c.h;
      EXPECT_NEAR(got.max.x, want.max.x, 0.01f) << name << " at " << c.w << "x" << c.h;
      EXPECT_NEAR(got.max.y, want.max.y, 0.01f) << name << " at " << c.w << "x" << c.h;
    }
  }
}

TEST_F(UiSystemTest, HitTestFindsTheTopmostClickableButton) {
  const struct {
    const char* title;
    void (*setup)(UiSystemTest&);
    glm::vec2 point;
    const char* hit;  // nullptr: nothing
  } cases[] = {
      {"ok button", [](UiSystemTest&) {}, {640, 260}, "OkButton"},
      {"its edge", [](UiSystemTest&) {}, {740, 310}, "OkButton"},
      {"just outside", [](UiSystemTest&) {}, {741, 260}, nullptr},
      {"corner", [](UiSystemTest&) {}, {1200, 700}, "PauseButton"},
      {"not interactable", [](UiSystemTest& t) { t.ok->setInteractable(false); }, {640, 260}, nullptr},
      {"disabled", [](UiSystemTest& t) { t.ok->setEnabled(false); }, {640, 260}, nullptr},
      {"inactive", [](UiSystemTest& t) { t.ok->gameObject().setActive(false); }, {640, 260}, nullptr},
      {"covered by the dialog", [](UiSystemTest& t) { t.dialog->setActive(true); }, {700, 300}, nullptr},
      {"dialog's own button over ok", [](UiSystemTest& t) { t.dialog->setActive(true); }, {640, 250}, "DialogOk"},
      {"dialog background lets clicks through when told",
       [](UiSystemTest& t) {
         t.dialog->setActive(true);
         t.dialog->getComponent<Image>()->raycastTarget = false;
       },
       {700, 300}, "OkButton"},
  };
  for (const auto& c : cases) {
    rebuild();
    c.setup(*this);
    Button* got = ui->hitTest(c.point);
    if (c.hit) {
      ASSERT_NE(got, nullptr) << c.title;
      EXPECT_EQ(got->gameObject().name(), c.hit) << c.title;
    } else {
      EXPECT_EQ(got, nullptr) << c.title;
    }
  }
}

TEST_F(UiSystemTest, ClickByNameRespectsActiveAndInteractableAndSaysWhy) {
  EXPECT_TRUE(ui->click("OkButton"));
  EXPECT_FALSE(ui->click("DialogOk"));
  corner->setInteractable(false);
  EXPECT_FALSE(ui->click("PauseButton"));
  EXPECT_FALSE(ui->click("NoSuchButton"));
  EXPECT_EQ(clicks, std::vector<std::string>{"OkButton"});
  EXPECT_TRUE(logs->contains("UI: button \"DialogOk\" is not active"));
  EXPECT_TRUE(logs->contains("UI: button \"PauseButton\" is not interactable"));
  EXPECT_TRUE(logs->contains("UI: no button named \"NoSuchButton\""));
}

TEST_F(UiSystemTest, PressAndReleaseOverTheSameButtonClicksOnce) {
  const struct {
    const char* title;
    glm::vec2 down, up;
    bool pressedOk;
    std::vector<std::string> clicks;
  } cases[] = {
      {"tap", {640, 260}, {641, 261}, true, {"OkButton"}},
      {"slid off before release", {640, 260}, {900, 500}, true, {}},
      {"went down elsewhere", {900, 500}, {640, 260}, false, {}},
      {"from one button to another", {640, 260}, {1200, 700}, true, {}},
  };
  for (const auto& c : cases) {
    clicks.clear();
    engine->input().pointerDown(0, c.down);
    step();
    EXPECT_EQ(ui->isPressed(*ok), c.pressedOk) << c.title;
    engine->input().pointerMove(0, c.up);
    engine->input().pointerUp(0, c.up);
    step();
    EXPECT_EQ(clicks, c.clicks) << c.title;
    EXPECT_FALSE(ui->isPressed(*ok)) << c.title;
  }
}

TEST_F(UiSystemTest, DragOnAButtonTurnsNothingButOnTheViewItDoes) {
  Input& in = engine->input();
  in.pointerDown(0, {640, 260});
  in.pointerMove(0, {700, 260});
  step();
  EXPECT_EQ(in.axis("Mouse X"), 0.0f);
  in.pointerUp(0, {700, 260});
  in.pointerDown(1, {300, 500});
  in.pointerMove(1, {340, 500});
  step();
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 40 * 0.1f);
  step();
  EXPECT_EQ(in.axis("Mouse X"), 0.0f);  // a still finger turns nothing
}

TEST_F(UiSystemTest, ScreenPositionPlacesThePivotOnThePoint) {
  engine->screen() = {2560, 1440};
  auto* rt = ok->gameObject().getComponent<RectTransform>();
  rt->setScreenPosition({100, 1000});
  EXPECT_NEAR(rt->screenRect().center().x, 100.0f, 1e-3f);
  EXPECT_NEAR(rt->screenRect().center().y, 1000.0f, 1e-3f);
  EXPECT_NEAR(rt->screenRect().size().x, 400.0f, 1e-3f);
  ASSERT_TRUE(ui->centerOf("OkButton").has_value());
  EXPECT_NEAR(ui->centerOf("OkButton")->x, 100.0f, 1e-3f);
  EXPECT_TRUE(ui->clickAt({100, 1000}));
  EXPECT_FALSE(ui->clickAt({640, 260}));
}

TEST_F(UiSystemTest, LayoutListsOnlyShownElementsBackToFront) {
  std::vector<std::string> names;
  for (const UiElement& e : ui->layout()) names.push_back(e.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Panel", "OkButton", "PauseButton"}));
  dialog->setActive(true);
  names.clear();
  for (const UiElement& e : ui->layout()) names.push_back(e.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Panel", "OkButton", "PauseButton", "Dialog", "DialogOk"}));
}

TEST_F(UiSystemTest, HandlersBoundWhenTheClickBeganAllRunWhateverTheyDo) {
  std::vector<std::string> order;
  ok->removeAllListeners();
  ok->addListener([&] {
    order.push_back("first");
    for (int i = 0; i < 16; ++i) ok->addListener([&] { order.push_back("late"); });
    ok->gameObject().setActive(false);
    engine->scenes().activeScene()->destroy(ok->gameObject());
  });
  ok->addListener([&] { order.push_back("second"); });
  EXPECT_TRUE(ui->click("OkButton"));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  step();
  EXPECT_EQ(engine->scenes().find("OkButton"), nullptr);
}
