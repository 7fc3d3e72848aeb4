/*
 * Checks the tween that carries an object's local x and y to a target over a set time: its path,
 * its end handler, replacement, time scale and cancelling. Each test begins with one element at
 * (100, 20, 7), starts a move, lets time run, then reads the position and the count of ends.
 */
#include "platform/kits/Tween.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

using platform::Tween;
using platform::TweenSettings;

class TweenTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    loadScene("Tweens", [this](platform::Scene& scene) {
      element = &scene.createObject("Element");
      element->setLocalPosition({100, 20, 7});
    });
  }
  glm::vec3 at() const { return element->localPosition(); }
  static TweenSettings over(float seconds, bool unscaled = false) {
    TweenSettings s;
    s.duration = seconds;
    s.unscaledTime = unscaled;
    return s;
  }
  platform::GameObject* element = nullptr;
  int ends = 0;
};

TEST_F(TweenTest, MovesLinearlyToTheTargetAndEndsOnce) {
  Tween::moveAnchored(*element, {-900, 60}, over(0.5f), [this] { ++ends; });
  runFor(0.25);
  // Half of 0.5 s puts x midway from 100 to -900 and y midway from 20 to 60. At 2000 units a
  // second, 25 units of x allow 0.0125 s of frame rounding.
  EXPECT_NEAR(at().x, -400.0f, 25.0f);
  EXPECT_NEAR(at().y, 40.0f, 2.0f);
  EXPECT_EQ(ends, 0);
  runFor(0.3);
  EXPECT_EQ(at(), glm::vec3(-900, 60, 7));  // z is not the tween's
  EXPECT_EQ(ends, 1);
  runFor(1.0);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(element->getComponent<Tween>()->running());
}

TEST_F(TweenTest, ANewMoveOnTheElementReplacesTheRunningOne) {
  int firstEnds = 0;
  Tween::moveAnchored(*element, {0, 0}, over(1.0f), [&] { ++firstEnds; });
  runFor(0.5);
  // Aiming the second move at the x already reached means x must not change from here on, so any
  // drift would come from the replaced move.
  const float halfway = at().x;
  Tween& tween = Tween::moveAnchored(*element, {halfway, 500}, over(0.5f), [this] { ++ends; });
  EXPECT_EQ(element->getComponents<Tween>().size(), 1u);
  EXPECT_EQ(tween.target(), glm::vec2(halfway, 500));
  runFor(1.0);
  EXPECT_EQ(firstEnds, 0);
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(at().x, halfway);
  EXPECT_FLOAT_EQ(at().y, 500.0f);
}

TEST_F(TweenTest, ScaledTimeHoldsAtTimeScaleZeroAndUnscaledGoesOn) {
  for (bool unscaled : {false, true}) {
    SCOPED_TRACE(unscaled);
    element->setLocalPosition({0, 0, 0});
    ends = 0;
    engine->time().setTimeScale(0.0f);
    Tween::moveAnchored(*element, {100, 0}, over(0.5f, unscaled), [this] { ++ends; });
    runFor(1.0);
    EXPECT_EQ(ends, unscaled ? 1 : 0);
    EXPECT_FLOAT_EQ(at().x, unscaled ? 100.0f : 0.0f);
    // The held move now runs to its end; the unscaled one is already over, so its count must stay
    // at 1.
    engine->time().setTimeScale(1.0f);
    runFor(1.0);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(at().x, 100.0f);
  }
}

TEST_F(TweenTest, AnEndHandlerMayStartTheNextMoveAndAZeroDurationJumps) {
  Tween::moveAnchored(*element, {10, 0}, over(0.0f), [this] {
    ++ends;
    // Started from inside the first move's end, on the same element, so finishing the first must
    // not stop it.
    Tween::moveAnchored(*element, {10, 90}, over(0.2f), [this] { ++ends; });
  });
  step();
  EXPECT_EQ(at().x, 10.0f);
  EXPECT_EQ(ends, 1);
  runFor(0.3);
  EXPECT_EQ(ends, 2);
  EXPECT_FLOAT_EQ(at().y, 90.0f);
}

TEST_F(TweenTest, CancelStopsWhereItIsWithoutTheEnd) {
  Tween& tween = Tween::moveAnchored(*element, {0, 0}, over(1.0f), [this] { ++ends; });
  runFor(0.5);
  tween.cancel();
  // Read after the cancel, so the later comparison can be exact.
  const glm::vec3 stopped = at();
  runFor(1.0);
  EXPECT_EQ(at(), stopped);
  EXPECT_EQ(ends, 0);
}

}  // namespace
