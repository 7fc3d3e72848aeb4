/*
 * Checks that a Spin component turns its object at a rate in degrees per second, about the
 * object's local axes and in scaled time. Each test puts one wheel in a fresh scene, sets a rate,
 * runs the engine and compares the rotation with what the rate and elapsed time predict.
 */
#include "platform/kits/Spin.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

class SpinTest : public testing_support::EngineFixture {
 protected:
  GameObject& wheel() {
    loadScene("Wheels", [](Scene& s) { s.createObject("Wheel").addComponent<Spin>(); });
    return *engine->scenes().activeScene()->find("Wheel");
  }
};

}  // namespace

TEST_F(SpinTest, TurnsAtItsRateAboutEachLocalAxisInScaledTime) {
  struct Case {
    glm::vec3 rate;
    glm::vec3 axis;  // local axis the turn is about
  };
  // The negative rate expects a positive angle about the flipped axis: -90 for half a second is 45
  // degrees about -y.
  for (const Case& c : {Case{{150, 0, 0}, {1, 0, 0}}, Case{{0, -90, 0}, {0, -1, 0}}, Case{{0, 0, 45}, {0, 0, 1}}}) {
    resetEngine();
    GameObject& o = wheel();
    o.setRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));  // a car facing off-axis
    const glm::quat before = o.rotation();
    o.getComponent<Spin>()->setRate(c.rate);
    runFor(0.5);
    // The new rotation is before * turn, so multiplying by the inverse of before on the left
    // leaves the turn alone, whatever way the car faces.
    const glm::quat turned = glm::inverse(before) * o.rotation();  // in the wheel's own frame
    const float degrees = glm::degrees(glm::angle(turned));
    EXPECT_NEAR(degrees, glm::length(c.rate) * 0.5f, 0.5f);
    EXPECT_NEAR(glm::dot(glm::axis(turned), c.axis), 1.0f, 1e-3f);
  }
}

TEST_F(SpinTest, HoldsStillWhenPausedOrAtZeroAndTakesANewRateAtOnce) {
  GameObject& o = wheel();
  Spin& spin = *o.getComponent<Spin>();
  runFor(1.0);
  // No rate has been set yet, so the wheel must still have its identity rotation.
  EXPECT_EQ(o.rotation(), glm::quat(1, 0, 0, 0));
  spin.setRate({90, 0, 0});
  engine->time().setTimeScale(0.0f);
  runFor(1.0);
  EXPECT_EQ(o.rotation(), glm::quat(1, 0, 0, 0)) << "a paused game holds the wheel";
  engine->time().setTimeScale(1.0f);
  step();
  EXPECT_NEAR(glm::degrees(glm::angle(o.rotation())), 1.5f, 0.01f) << "one frame at 90 degrees per second";
  spin.setRate({});
  const glm::quat held = o.rotation();
  runFor(1.0);
  EXPECT_EQ(o.rotation(), held);
}
