#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "common/GamePlayFixture.h"
#include "gameplay/CameraSmoothFollow.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "platform/camera/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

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
