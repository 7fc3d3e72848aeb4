/*
 * Checks where a touch layout puts the virtual stick and which thumb can steer with it. The first
 * test lays the controls out on a 780 by 360 area and reads the stick's zone and radius; the
 * second drags a pointer across each half and reads the axis. Both set the layout before
 * layoutTouchControls.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

using platform::Input;
using platform::TouchLayout;

namespace {

// Where a thumb that goes down at `at` and moves right steers "Horizontal" to.
float steerFrom(Input& in, glm::vec2 at) {
  in.pointerDown(1, at);
  in.pointerMove(1, at + glm::vec2(40, 0));
  in.beginFrame();
  const float h = in.axis("Horizontal");
  in.pointerUp(1, at + glm::vec2(40, 0));
  in.beginFrame();
  return h;
}

TEST(TouchLayout, TheStickSitsOnTheChosenSideAtTheChosenSize) {
  // The zone is 0.4 of the width: 312 of 780, or 468 to 780 when mirrored. The radius scales with
  // the second layout field, 39.6 * 1.5 = 59.4.
  const struct {
    const char* what;
    TouchLayout layout;
    float zoneMinX, zoneMaxX, radius;
  } cases[] = {
      {"as laid out", {}, 0, 312, 39.6f},
      {"left-handed", {true, 1.0f, 1.0f}, 468, 780, 39.6f},
      {"larger", {false, 1.5f, 1.0f}, 0, 312, 59.4f},
      {"smaller, left-handed", {true, 0.75f, 0.5f}, 468, 780, 29.7f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Input in;
    in.setTouchLayout(c.layout);
    in.layoutTouchControls(780, 360);
    EXPECT_FLOAT_EQ(in.touchStick().zoneMin.x, c.zoneMinX);
    EXPECT_FLOAT_EQ(in.touchStick().zoneMax.x, c.zoneMaxX);
    EXPECT_FLOAT_EQ(in.touchStick().zoneMax.y, 216.0f);
    EXPECT_NEAR(in.touchStick().radius, c.radius, 1e-3f);
  }
}

TEST(TouchLayout, ALeftHandedPlayerSteersWithTheRightThumbOnly) {
  Input in;
  in.setControlMode(Input::kControlTouch);
  in.setTouchLayout({true, 1.0f, 1.0f});
  in.layoutTouchControls(780, 360);
  EXPECT_FLOAT_EQ(steerFrom(in, {100, 100}), 0.0f);
  EXPECT_GT(steerFrom(in, {650, 100}), 0.3f);
  in.setTouchLayout({});
  in.layoutTouchControls(780, 360);
  EXPECT_GT(steerFrom(in, {100, 100}), 0.3f);
  EXPECT_FLOAT_EQ(steerFrom(in, {650, 100}), 0.0f);
}

}  // namespace
