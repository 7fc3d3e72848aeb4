#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "common/GamePlayFixture.h"
#include "gameplay/CameraSmoothFollow.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using testing_support::GamePlayFixture;

namespace {

TEST(IntelligentDistanceCalculatorText, WholeMetresWithHalvesToEven) {
  struct Case {
    float distance;
    const char* text;
  };
  for (const Case c : {Case{12.4f, "12m"}, Case{2.5f, "2m"}, Case{3.5f, "4m"}, Case{0.49f, "0m"}, Case{3.0f, "3m"},
                       Case{999.6f, "1000m"}}) {
    EXPECT_EQ(IntelligentDistanceCalculator::distanceText(c.distance), c.text) << c.distance;
  }
}

/// The on-foot indicator of the gameplay scene, its camera at the origin looking along +Z on a
/// 1280 x 720 screen (60 degrees of vertical view: the edges at x = +-1.0264 z).
class IntelligentDistanceCalculatorTest : public GamePlayFixture {
 protected:
  void SetUp() override {
    playLevel(1);
    auto& camera = object("MainCamera");
    camera.getComponent<CameraSmoothFollow>()->setEnabled(false);
    camera.setPosition({0, 0, 0});
    camera.setRotation(glm::quat(1, 0, 0, 0));
    target = &scene().createObject("Target");
    indicator().targetDestination = target;
  }
  IntelligentDistanceCalculator& indicator() { return *gameplay().playerIntelligentDistanceCalculator; }
  void aimAt(glm::vec3 position) {
    target->setPosition(position);
    step();
  }
  bool arrowMode() { return shown("PlayerArrowImage") && shown("PlayerArrowDistance") && !shown("PlayerMarker"); }
  bool markerMode() { return shown("PlayerMarker") && !shown("PlayerArrowImage") && !shown("PlayerArrowDistance"); }
  /// How far, in degrees, the arrow's local rotation is from the Euler angles (0, 180, z).
  float arrowOffFrom(float z) {
    const glm::quat expected = glm::quat_cast(glm::eulerAngleYXZ(glm::radians(180.0f), 0.0f, glm::radians(z)));
    const float d = std::min(1.0f, std::abs(glm::dot(expected, object("PlayerArrowPivot").localRotation())));
    return glm::degrees(2.0f * std::acos(d));
  }
  glm::vec2 markerCentre() { return component<platform::RectTransform>("PlayerMarker").screenRect().center(); }

  platform::GameObject* target = nullptr;
};

TEST_F(IntelligentDistanceCalculatorTest, ModesAndTextsFollowWhereTheTargetIs) {
  struct Case {
    const char* where;
    glm::vec3 position;
    bool onScreen;
    const char* text;  // the marker's text on screen, the arrow's off it
    float arrow;       // degrees, off screen only
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, true, "10m", 0},
      {"just inside the right edge", {10.2f, 0, 10}, true, "14m", 0},
      {"just past the right edge", {10.4f, 0, 10}, false, "14m", 56.06f},
      {"just inside the left edge", {-10.2f, 0, 10}, true, "14m", 0},
      {"just past the left edge", {-10.4f, 0, 10}, false, "14m", -56.06f},
      {"behind the camera", {0, 0, -10}, false, "10m", 180.0f},
      {"behind, off to one side", {0.5f, 0, -10}, false, "10m", 177.8f},
      {"level with the reference point, to the right", {5, 0, 3}, false, "6m", 90.0f},
      {"high above the view", {0, 100, 10}, true, "100m", 0},
      {"2.99 units ahead", {0, 0, 2.99f}, true, " ", 0},
      {"3 units ahead", {0, 0, 3}, true, "3m", 0},
      {"closer than one unit", {0, 0, 0.5f}, false, "0m", 180.0f},
      {"2 units behind", {0, 0, -2}, false, "2m", 180.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    aimAt(c.position);
    if (c.onScreen) {
      EXPECT_TRUE(markerMode());
      EXPECT_EQ(text("PlayerMarkerDistance"), c.text);
    } else {
      EXPECT_TRUE(arrowMode());
      EXPECT_EQ(text("PlayerArrowDistance"), c.text);
      EXPECT_LT(arrowOffFrom(c.arrow), 0.05f);
    }
  }
}

TEST_F(IntelligentDistanceCalculatorTest, TheSidesOfTheViewCountAsInIt) {
  // The x at which the target projects exactly onto a side of the view, 10 units ahead.
  const auto& camera = component<platform::Camera>("MainCamera");
  const float side = 10.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f) * camera.aspect();
  struct Case {
    float x;
    bool onScreen;
  };
  for (const Case c : {Case{side, true}, Case{-side, true}, Case{side * 1.001f, false}, Case{-side * 1.001f, false}}) {
    SCOPED_TRACE(c.x);
    aimAt({c.x, 0, 10});
    EXPECT_EQ(markerMode(), c.onScreen);
    EXPECT_EQ(arrowMode(), !c.onScreen);
  }
}

TEST_F(IntelligentDistanceCalculatorTest, TheMarkerFloatsFiftyPixelsAboveTheTarget) {
  aimAt({0, 0, 10});
  EXPECT_NEAR(markerCentre().x, 640.0f, 0.01f);
  EXPECT_NEAR(markerCentre().y, 360.0f + 50.0f, 0.01f);
  aimAt({0, 100, 10});
  EXPECT_GT(markerCentre().y, 720.0f);  // placed off the visible screen
}

// Rising from the middle of the view to above its top, the target sweeps the marker up through
// the countdown at the top: the marker and its distance never cover it, and step down below it
// only where they would.
TEST_F(IntelligentDistanceCalculatorTest, TheMarkerAndItsDistanceKeepClearOfTheCountdown) {
  const platform::UiRect panel = component<platform::RectTransform>("TimerPanel").screenRect();
  const auto* camera = object("MainCamera").getComponent<platform::Camera>();
  int steppedDown = 0;
  for (float y = 0.0f; y <= 7.0f; y += 0.1f) {
    SCOPED_TRACE(y);
    aimAt({0, y, 10});
    ASSERT_TRUE(markerMode());
    platform::UiRect drawn = component<platform::RectTransform>("PlayerMarker").screenRect();
    const platform::UiRect text = component<platform::RectTransform>("PlayerMarkerDistance").screenRect();
    drawn = {glm::min(drawn.min, text.min), glm::max(drawn.max, text.max)};
    const bool covers = drawn.min.y < panel.max.y && drawn.max.y > panel.min.y;
    EXPECT_FALSE(covers) << "marker from " << drawn.min.y << " to " << drawn.max.y;
    const float natural = camera->worldToScreenPoint(target->position()).y + 50.0f;
    EXPECT_NEAR(markerCentre().x, 640.0f, 0.01f);
    if (std::abs(markerCentre().y - natural) > 0.01f) {
      ++steppedDown;
      EXPECT_NEAR(drawn.max.y, panel.min.y, 0.01f) << "just below it";
    }
  }
  EXPECT_GT(steppedDown, 0) << "the sweep passed the countdown";
}

TEST_F(IntelligentDistanceCalculatorTest, StopFollowingHidesTheImagesButTheTextsGoOn) {
  aimAt({0, 0, 10});
  indicator().StopFollowing();
  aimAt({0, 0, 20});
  EXPECT_FALSE(component<platform::Image>("PlayerMarker").enabled());
  EXPECT_EQ(text("PlayerMarkerDistance"), "20m");
  aimAt({0, 0, -7});
  EXPECT_FALSE(component<platform::Image>("PlayerArrowImage").enabled());
  EXPECT_TRUE(object("PlayerArrowImage").activeSelf());
  EXPECT_EQ(text("PlayerArrowDistance"), "7m");
}

TEST_F(IntelligentDistanceCalculatorTest, SwitchedOffItShowsNothingAndBackOnItShowsTheCurrentMode) {
  // The driving indicator is disabled when the hero gets out, the on-foot one's camera while he
  // drives; neither's last frame may stay on the screen over the other's.
  platform::GameObject& camera = object("MainCamera");
  struct Case {
    glm::vec3 target;
    bool marker;
    bool byItsCamera;
  };
  for (const Case c : {Case{{0, 0, 10}, true, false}, Case{{0, 0, -7}, false, false}, Case{{0, 0, 10}, true, true},
                       Case{{0, 0, -7}, false, true}}) {
    SCOPED_TRACE(std::string(c.marker ? "marker" : "arrow") + (c.byItsCamera ? ", camera off" : ", disabled"));
    aimAt(c.target);
    ASSERT_TRUE(c.marker ? markerMode() : arrowMode());
    if (c.byItsCamera) {
      camera.setActive(false);
    } else {
      indicator().setEnabled(false);
    }
    step();
    for (const char* part : {"PlayerMarker", "PlayerMarkerDistance", "PlayerArrowImage", "PlayerArrowDistance"})
      EXPECT_FALSE(shown(part)) << part;
    if (c.byItsCamera) {
      camera.setActive(true);
    } else {
      indicator().setEnabled(true);
    }
    step();
    EXPECT_TRUE(c.marker ? markerMode() : arrowMode());
  }
}

TEST_F(IntelligentDistanceCalculatorTest, ANewTargetCountsFromTheNextFrame) {
  aimAt({0, 0, 10});
  auto& other = scene().createObject("OtherTarget");
  other.setPosition({0, 0, -30});
  indicator().targetDestination = &other;
  EXPECT_TRUE(markerMode());
  step();
  EXPECT_TRUE(arrowMode());
  EXPECT_EQ(text("PlayerArrowDistance"), "30m");
}

}  // namespace

namespace {

// One indicator with all it works from: a camera, a target, and a canvas holding the marker
// (its distance on it), the arrow, the arrow's distance and a panel the marker keeps clear of.
struct Indicator {
  platform::GameObject *camera = nullptr, *target = nullptr, *otherTarget = nullptr;
  platform::Canvas* canvas = nullptr;
  platform::RectTransform *marker = nullptr, *label = nullptr, *panel = nullptr;
  IntelligentDistanceCalculator* calc = nullptr;

  static platform::RectTransform& element(platform::Scene& s, const char* name, platform::GameObject& parent,
                                          glm::vec2 anchor, glm::vec2 size) {
    auto& rect = s.createObject(name, &parent).addComponent<platform::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.sizeDelta = size;
    return rect;
  }
  void build(platform::Scene& s) {
    camera = &s.createObject("Camera");
    camera->addComponent<platform::Camera>();
    target = &s.createObject("Target");
    target->setPosition({1, 0.5f, 12});
    otherTarget = &s.createObject("OtherTarget");
    otherTarget->setPosition({-3, 1, 20});
    auto& hud = s.createObject("Hud");
    canvas = &hud.addComponent<platform::Canvas>();
    marker = &element(s, "Marker", hud, {0.5f, 0.5f}, {40, 40});
    auto& markerImage = marker->gameObject().addComponent<platform::Image>();
    label = &element(s, "MarkerDistance", marker->gameObject(), {0.5f, 1.0f}, {120, 40});
    label->setAnchoredPosition({0, 30});
    auto& labelText = label->gameObject().addComponent<platform::Text>();
    auto& pivot = s.createObject("ArrowPivot", &hud);
    auto& arrowImage = element(s, "Arrow", pivot, {0.5f, 0.5f}, {60, 60}).gameObject().addComponent<platform::Image>();
    auto& arrowText = element(s, "ArrowDistance", hud, {0.5f, 0.2f}, {120, 40}).gameObject().addComponent<platform::Text>();
    panel = &element(s, "Panel", hud, {0.5f, 1.0f}, {200, 68});
    panel->setAnchoredPosition({0, -104});
    calc = &hud.addComponent<IntelligentDistanceCalculator>();
    calc->playerCamera = camera;
    calc->targetDestination = target;
    calc->arrow2D_Object = &pivot;
    calc->arrowImage = &arrowImage;
    calc->destinatonImage = &markerImage;
    calc->distanceWithArrow_Text = &arrowText;
    calc->distanceOnDestination_Text = &labelText;
    calc->keepClearOf = panel;
  }
};

// Two indicators get the same random changes: camera and target moves, a new target, camera
// settings, the screen's size and text size, the layout of every element (the marker, its
// label, the panel it keeps clear of, the canvas), texts and elements changed behind its back.
// One of them works every frame out afresh (its camera touched in place before each frame).
// Frames the other passes over leave everything exactly as working them out would.
TEST(IntelligentDistanceCalculatorSettleTest, FramesPassedOverAreThoseThatWouldChangeNothing) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](std::initializer_list<float> values) { return *(values.begin() + rng() % values.size()); };
    platform::Engine engine;
    Indicator ind[2];
    engine.scenes().registerScene("Hud", [&](platform::Scene& s) {
      for (Indicator& i : ind) i.build(s);
    });
    engine.scenes().loadNow("Hud");
    int passedOver = 0;
    for (int frame = 0; frame < 2500; ++frame) {
      const float a = pick({0.5f, -2.0f, 7.0f}), b = pick({0.0f, 0.25f, 1.0f});
      const float fov = pick({60.0f, 45.0f}), width = pick({1.0f, 0.5f}), size = pick({40.0f, 90.0f});
      const float tall = pick({40.0f, 400.0f}), low = pick({-104.0f, -400.0f}), wide = pick({200.0f, 900.0f});
      const float scale = pick({1.0f, 2.0f}), reference = pick({1280.0f, 800.0f});
      const int what = int(rng() % 300);  // about one change in twenty frames
      for (Indicator& i : ind) {
        if (what < 2) i.target->translate({a, 0, a});
        else if (what < 3) i.camera->translate({0, 0, -a});
        else if (what < 4) i.camera->rotate({0, a * 9, 0});
        else if (what < 5) i.calc->targetDestination = i.calc->targetDestination == i.target ? i.otherTarget : i.target;
        else if (what < 6) i.camera->getComponent<platform::Camera>()->fieldOfView = fov;
        else if (what < 7) i.camera->getComponent<platform::Camera>()->rect.width = width;
        else if (what < 8) i.marker->sizeDelta.x = size;
        else if (what < 9) i.marker->pivot.y = b;
        else if (what < 10) i.label->anchorMin.y = i.label->anchorMax.y = b;
        else if (what < 11) i.label->sizeDelta.y = tall;
        else if (what < 12) i.panel->setAnchoredPosition({0, low});
        else if (what < 13) i.panel->sizeDelta = {wide, 68};
        else if (what < 14) i.panel->gameObject().setLocalScale(glm::vec3(scale));
        else if (what < 15) i.canvas->referenceResolution.x = reference;
        else if (what < 16) i.canvas->matchWidthOrHeight = b;
        else if (what < 17) i.calc->distanceOnDestination_Text->text = "?";
        else if (what < 18) i.calc->destinatonImage->gameObject().setActive(false);
        else if (what < 19) i.calc->arrowImage->gameObject().setActive(true);
        else if (what < 20) i.calc->keepClearOf = i.calc->keepClearOf ? nullptr : i.panel;
        else if (what < 21) i.marker->gameObject().setLocalPosition({a * 30, 0, 0});
      }
      if (what == 21) engine.screen().width = int(pick({1280.0f, 1000.0f}));
      if (what == 22) engine.screen().height = int(pick({720.0f, 1000.0f}));
      if (what == 23) engine.screen().textScale = pick({1.0f, 1.0f, 1.4f});
      ind[1].camera->setLocalPosition(ind[1].camera->localPosition());  // worked out afresh
      const uint32_t version = ind[0].marker->gameObject().transformVersion();
      engine.fixedFrame();
      passedOver += ind[0].marker->gameObject().transformVersion() == version;
      const auto& [kept, fresh] = ind;
      ASSERT_EQ(kept.marker->gameObject().localPosition(), fresh.marker->gameObject().localPosition()) << frame;
      ASSERT_EQ(kept.calc->distanceOnDestination_Text->text, fresh.calc->distanceOnDestination_Text->text) << frame;
      ASSERT_EQ(kept.calc->distanceWithArrow_Text->text, fresh.calc->distanceWithArrow_Text->text) << frame;
      ASSERT_EQ(kept.calc->destinatonImage->gameObject().activeSelf(), fresh.calc->destinatonImage->gameObject().activeSelf());
      ASSERT_EQ(kept.calc->arrowImage->gameObject().activeSelf(), fresh.calc->arrowImage->gameObject().activeSelf());
      ASSERT_EQ(kept.calc->arrow2D_Object->localRotation(), fresh.calc->arrow2D_Object->localRotation()) << frame;
    }
    EXPECT_GT(passedOver, 500);  // the settled indicator did pass frames over
    engine.scenes().unloadAll();
  }
}

}  // namespace
