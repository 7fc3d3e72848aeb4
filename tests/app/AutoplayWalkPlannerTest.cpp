/*
 * Checks the ways planned on foot round solid boxes: that they keep clear of the solids, are not
 * needlessly long, and still come to something sensible when the start or the goal is hemmed in.
 * The solids come from box, the planner returns a list of points, and two helpers measure that
 * list and sample it against the same solids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/AutoplayWalkPlanner.h"

using app::WalkObstacle;
using app::WalkPlanSettings;

namespace {

// The angle becomes a unit axis: 0 degrees gives (1, 0), so halfSize.x lies along x, and 45
// degrees gives about (0.71, 0.71).
WalkObstacle box(glm::vec2 center, glm::vec2 halfSize, float degrees = 0.0f) {
  const float a = glm::radians(degrees);
  return {center, {std::cos(a), std::sin(a)}, halfSize};
}

float lengthOf(const std::vector<glm::vec2>& way) {
  float total = 0.0f;
  for (size_t i = 0; i + 1 < way.size(); ++i) total += glm::distance(way[i], way[i + 1]);
  return total;
}

/// The first point every 5 cm along the way that comes nearer a solid than `clearance`; none: -1.
float firstBlockedAt(const std::vector<WalkObstacle>& solids, const std::vector<glm::vec2>& way, float clearance) {
  float along = 0.0f;
  // Writing i + 1 < size() keeps an empty way from wrapping the unsigned size round; a repeated
  // point makes a leg of 0, which the inner loop skips before it could divide by it.
  for (size_t i = 0; i + 1 < way.size(); ++i) {
    const float leg = glm::distance(way[i], way[i + 1]);
    for (float s = 0.0f; s < leg; s += 0.05f)
      if (app::walkBlocked(solids, glm::mix(way[i], way[i + 1], s / leg), clearance)) return along + s;
    along += leg;
  }
  return -1.0f;
}

TEST(AutoplayWalkPlannerTest, WaysGoRoundSolidsAndAreNoLongerThanNeeded) {
  const WalkPlanSettings settings;
  struct Case {
    const char* what;
    std::vector<WalkObstacle> solids;
    glm::vec2 from, to;
    float longest;  // metres
  };
  // Each limit leaves a little slack over the shortest way. The door spans y from -1 to 1, so the
  // way through it is about 2 * sqrt(25 + 9) = 11.7 m, within 13.5; round the wall's end at y = 11
  // it would be over 17 m and fail.
  const Case cases[] = {
      {"open ground", {}, {0, 0}, {10, 5}, 11.2f},
      {"a car across the way", {box({5, 0}, {0.9f, 2.2f})}, {0, 0}, {10, 0}, 12.5f},
      {"a car turned half round", {box({5, 0}, {0.9f, 2.2f}, 45.0f)}, {0, 0}, {10, 0}, 12.5f},
      {"a wall with a door in it", {box({5, -6}, {0.2f, 5.0f}), box({5, 6}, {0.2f, 5.0f})}, {0, 4}, {10, 4}, 13.5f},
      {"round the far side of a long block", {box({0, 5}, {8.0f, 1.0f})}, {-2, 0}, {-2, 10}, 24.0f},
  };
  for (const Case& c : cases) {
    const std::vector<glm::vec2> way = app::planWalk(c.solids, c.from, c.to, settings);
    ASSERT_GE(way.size(), 2u) << c.what;
    EXPECT_EQ(way.front(), c.from) << c.what;
    EXPECT_EQ(way.back(), c.to) << c.what;
    // One cell less than the planned clearance is asked for, as slack for a way laid out on cells.
    EXPECT_EQ(firstBlockedAt(c.solids, way, settings.clearance - settings.cell), -1.0f) << c.what;
    EXPECT_LE(lengthOf(way), c.longest) << c.what;
  }
}

TEST(AutoplayWalkPlannerTest, AGoalInsideASolidIsReachedAtItsEdgeAndNoWayAtAllGoesStraight) {
  const WalkPlanSettings settings;
  const std::vector<WalkObstacle> kiosk{box({8, 0}, {1.0f, 1.0f})};
  const std::vector<glm::vec2> way = app::planWalk(kiosk, {0, 0}, {8, 0}, settings);
  ASSERT_GE(way.size(), 2u);
  EXPECT_FALSE(app::walkBlocked(kiosk, way.back(), settings.clearance - settings.cell));
  // From the kiosk's centre to its side is 1 m; the clearance and two cells of slack come on top.
  EXPECT_LT(glm::distance(way.back(), glm::vec2(8, 0)), 1.0f + settings.clearance + 2.0f * settings.cell);

  // Shut in a ring of walls: nothing to plan round, so straight at the goal.
  const std::vector<WalkObstacle> ring{box({0, 3}, {3.5f, 0.2f}), box({0, -3}, {3.5f, 0.2f}), box({3, 0}, {0.2f, 3.5f}),
                                       box({-3, 0}, {0.2f, 3.5f})};
  const std::vector<glm::vec2> out = app::planWalk(ring, {0, 0}, {10, 0}, settings);
  // The walls stand 3 m out and reach 3.5 m to each side, so they overlap at the corners and leave
  // no gap.
  EXPECT_EQ(out, (std::vector<glm::vec2>{{0, 0}, {10, 0}}));
}

TEST(AutoplayWalkPlannerTest, AStartBesideASolidLeavesItByTheNearestFreeCell) {
  const WalkPlanSettings settings;
  // Just out of a car's door: nearer the body than the clearance.
  const std::vector<WalkObstacle> car{box({0, 0}, {0.9f, 2.2f})};
  // The body's side is at x = -0.9, so the start is 0.2 m from it.
  const std::vector<glm::vec2> way = app::planWalk(car, {-1.1f, 0}, {-1.1f, 8}, settings);
  ASSERT_GE(way.size(), 2u);
  EXPECT_EQ(way.front(), glm::vec2(-1.1f, 0));
  EXPECT_LE(lengthOf(way), 8.0f + 2.0f * settings.clearance + 1.0f);
  // The first leg is left out, since the start itself is too near the car; the size check above
  // makes begin() + 1 valid.
  EXPECT_EQ(firstBlockedAt(car, {way.begin() + 1, way.end()}, settings.clearance - settings.cell), -1.0f);
}

}  // namespace
