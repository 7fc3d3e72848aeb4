#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/AutoplayDriving.h"

using app::BotDrivingSettings;
using app::BotPath;
using app::BotPose;

namespace {

constexpr float kWheelBase = 2.7f;
constexpr float kMaxSteer = 34.0f;

// Facing +z from the origin; +x is on its right.
BotPose facingZ(float speed = 5.0f) { return {{0.0f, 0.0f}, {0.0f, 1.0f}, speed}; }

TEST(AutoplayDrivingTest, PurePursuitTurnsTowardTheAimByHowFarAsideItLies) {
  struct Case {
    const char* what;
    glm::vec2 aim;
    float low, high;  // the steering expected, inclusive
  };
  const Case cases[] = {
      {"dead ahead", {0, 10}, 0.0f, 0.0f},
      {"a little right", {1, 10}, 0.01f, 0.2f},
      {"a little left", {-1, 10}, -0.2f, -0.01f},
      {"far right, near", {4, 4}, 0.9f, 1.0f},
      {"behind on the left", {-1, -5}, -1.0f, -1.0f},
      {"behind on the right", {1, -5}, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    const float steer = app::purePursuitSteering(facingZ(), c.aim, kWheelBase, kMaxSteer);
    EXPECT_GE(steer, c.low) << c.what;
    EXPECT_LE(steer, c.high) << c.what;
  }
  // The arc through the aim point: a 10 m radius turn asks for atan(2.7 / 10) of the wheels.
  const float radius = 10.0f;
  const glm::vec2 onCircle(radius - radius * std::cos(0.5f), radius * std::sin(0.5f));
  EXPECT_NEAR(app::purePursuitSteering(facingZ(), onCircle, kWheelBase, kMaxSteer),
              std::atan(kWheelBase / radius) * 57.29578f / kMaxSteer, 1e-3f);
}

TEST(AutoplayDrivingTest, PathsAreMeasuredAndProjectedWithoutCuttingBackAcross) {
  // Up +z for 20 m, across 4 m, back down: the way back runs beside the way out.
  const BotPath path({{0, 0}, {0, 20}, {4, 20}, {4, 0}});
  EXPECT_FLOAT_EQ(path.length(), 44.0f);
  EXPECT_EQ(path.pointAt(22.0f), glm::vec2(2, 20));
  EXPECT_EQ(path.pointAt(-3.0f), glm::vec2(0, 0));
  EXPECT_EQ(path.pointAt(99.0f), glm::vec2(4, 0));
  // From the start, a point between the legs belongs to the way out; searched from 30 m on, to the way back.
  EXPECT_NEAR(path.project({1.5f, 5}), 5.0f, 1e-4f);
  EXPECT_NEAR(path.project({2.5f, 5}, 30.0f), 39.0f, 1e-4f);
  float off = 0.0f;
  EXPECT_NEAR(path.project({0.5f, 10}, 0.0f, 15.0f, &off), 10.0f, 1e-4f);
  EXPECT_NEAR(off, 0.5f, 1e-4f);
  EXPECT_NEAR(path.turnAt(10.0f, 3.0f), 0.0f, 1e-5f);
  EXPECT_NEAR(path.turnAt(20.0f, 3.0f), 1.5707963f, 1e-4f);
  EXPECT_TRUE(BotPath({{1, 1}, {1, 1}}).empty()) << "repeated points make no way";
}

TEST(AutoplayDrivingTest, SpeedLimitsForCornersStopsAndWhatStandsAhead) {
  const BotDrivingSettings s;
  const BotPath straight({{0, 0}, {0, 500}});
  EXPECT_FLOAT_EQ(app::pathSpeedLimit(s, straight, 0.0f), s.cruiseSpeed);
  // Stopping where the path ends: v² = 2 b d, less half a metre's margin.
  EXPECT_NEAR(app::pathSpeedLimit(s, straight, 490.0f), std::sqrt(2.0f * s.braking * 9.5f), 1e-3f);
  EXPECT_FLOAT_EQ(app::pathSpeedLimit(s, straight, 500.0f), 0.0f);

  // A right angle 10 m ahead, one 60 m ahead and a gentle bend 10 m ahead.
  const BotPath corner({{0, 0}, {0, 10}, {200, 10}});
  const BotPath farCorner({{0, 0}, {0, 60}, {200, 60}});
  const BotPath gentle({{0, 0}, {0, 10}, {20, 210}});
  // A square corner is taken at walking pace or a little more; 10 m before it the car can still
  // brake down to that, but no faster.
  EXPECT_LT(app::pathSpeedLimit(s, corner, 10.0f), 4.5f);
  const float before = app::pathSpeedLimit(s, corner, 0.0f);
  EXPECT_LT(before, std::sqrt(4.5f * 4.5f + 2.0f * s.braking * 10.0f));
  EXPECT_GT(before, app::pathSpeedLimit(s, corner, 10.0f));
  EXPECT_GT(app::pathSpeedLimit(s, farCorner, 0.0f), before);
  EXPECT_GT(app::pathSpeedLimit(s, gentle, 0.0f), before);

  EXPECT_FLOAT_EQ(app::gapSpeedLimit(s, s.trafficGap), 0.0f);
  EXPECT_FLOAT_EQ(app::gapSpeedLimit(s, 1.0f), 0.0f) << "nearer than the gap: stand";
  EXPECT_NEAR(app::gapSpeedLimit(s, s.trafficGap + 6.0f), std::sqrt(2.0f * s.braking * 6.0f), 1e-4f);
  EXPECT_LT(app::lookAheadDistance(s, 0.0f), app::lookAheadDistance(s, 10.0f));
  EXPECT_FLOAT_EQ(app::lookAheadDistance(s, 100.0f), s.lookAheadMax);
}

TEST(AutoplayDrivingTest, ThePedalsSpeedUpBrakeAndStandStill) {
  const BotDrivingSettings s;
  struct Case {
    float speed, wanted, low, high;
  };
  const Case cases[] = {
      {0.0f, 13.0f, 1.0f, 1.0f},     // from rest: full throttle
      {10.0f, 10.5f, 0.01f, 0.5f},   // nearly there: a little
      {12.0f, 8.0f, -1.0f, -0.5f},   // too fast: brake
      {5.0f, 0.0f, -1.0f, -1.0f},    // stop: full brake
      {0.0f, 0.0f, 0.0f, 0.0f},      // standing: no pedal, which would back it up
  };
  for (const Case& c : cases) {
    const float pedal = app::pedalFor(s, c.speed, c.wanted);
    EXPECT_GE(pedal, c.low) << c.speed << " -> " << c.wanted;
    EXPECT_LE(pedal, c.high) << c.speed << " -> " << c.wanted;
  }
}

}  // namespace
