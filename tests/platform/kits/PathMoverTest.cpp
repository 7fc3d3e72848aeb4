/*
 * Checks how an object is carried along a path of waypoints: at an even speed, through each point,
 * facing its way, with events at waypoints and a report at the end. The tests share one sequence:
 * set a path, start it, let engine time run, then compare the position and the count of end
 * reports. Setting a path does not start it, and start puts the object on the first waypoint at
 * once. Most expected times are just path length over speed, with the run cut a little shorter or
 * longer than that.
 */
#include "platform/kits/PathMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/EngineFixture.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class PathMoverTest : public testing_support::EngineFixture {
 protected:
  // Loads an empty scene on first use, so tests that reset the engine between cases get a new one
  // without asking.
  Scene& scene() {
    if (!engine->scenes().activeScene()) loadScene("Paths", [](Scene&) {});
    return *engine->scenes().activeScene();
  }
  // The count of ends goes back to zero here, so cases in a loop count afresh, while a second path
  // set on the same mover adds to it. The result of setPath is dropped, so tests of refused paths
  // build their own mover.
  PathMover& mover(WaypointPath path, float speed = 5.0f) {
    auto& o = scene().createObject("Walker");
    auto& m = o.addComponent<PathMover>();
    m.settings().speed = speed;
    m.setPath(std::move(path));
    ends = 0;
    m.addEndListener([this] { ++ends; });
    return m;
  }
  int ends = 0;
};

struct SpeedCase {
  const char* name;
  std::vector<glm::vec3> points;
  float speed;
};

class PathMoverSpeedTest : public PathMoverTest, public testing::WithParamInterface<SpeedCase> {};

}  // namespace

// Distance covered in each second of the walk, measured along the object's own track.
TEST_P(PathMoverSpeedTest, CoversTheSameDistanceEverySecondOnStraightsAndCurves) {
  const SpeedCase& c = GetParam();
  PathMover& m = mover(WaypointPath(c.name, c.points), c.speed);
  m.start();
  GameObject& o = m.gameObject();
  // Read after the start, which moves the object to the first waypoint; that jump must not count
  // as distance walked.
  glm::vec3 last = o.position();
  float inThisSecond = 0.0f;
  int seconds = 0;
  for (int frame = 1; m.isMoving(); ++frame) {
    step();
    inThisSecond += glm::length(o.position() - last);
    last = o.position();
    // Sixty frames make a second. The last, partly walked one is left out, because the mover has
    // already stopped by then.
    if (frame % 60 == 0 && m.isMoving()) {
      EXPECT_NEAR(inThisSecond, c.speed, 0.03f * c.speed) << c.name << " second " << seconds;
      inThisSecond = 0.0f;
      ++seconds;
    }
    // Ten minutes of frames, so a mover that never arrives fails instead of hanging the run.
    ASSERT_LT(frame, 60 * 600) << "never reached the end";
  }
  EXPECT_GE(seconds, 3) << "path too short to measure";
  EXPECT_NEAR(m.distance(), m.length(), 1e-3f);
  EXPECT_EQ(o.position(), c.points.back()) << "ends on the last waypoint";
  EXPECT_EQ(ends, 1);
}

// The uneven straight has legs of 1, 24 and 1 m: a mover giving each leg the same time would
// crawl, race and crawl, while an even 4 m/s takes 6.5 s.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathMoverSpeedTest,
    testing::Values(
        SpeedCase{"Straight", {{0, 0, 0}, {30, 0, 0}}, 5.0f},
        SpeedCase{"StraightUnevenPoints", {{0, 0, 0}, {1, 0, 0}, {25, 0, 0}, {26, 0, 0}}, 4.0f},
        SpeedCase{"CityCorner", {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}}, 8.0f},
        SpeedCase{"Zigzag", {{0, 0, 0}, {5, 0, 5}, {10, 0, 0}, {15, 0, 5}, {20, 0, 0}}, 3.0f},
        SpeedCase{"Hairpin", {{0, 0, 0}, {20, 0, 0}, {20, 0, 1}, {0, 0, 1}}, 6.0f},
        SpeedCase{"Slope", {{0, 0, 0}, {10, 3, 0}, {20, 3, 10}}, 2.5f}),
    [](const testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

TEST_F(PathMoverTest, PassesThroughEveryWaypointWithoutLoopsAtSharpCorners) {
  // Unevenly spaced points and a near reversal: a uniform Catmull-Rom curve loops here.
  const std::vector<glm::vec3> points = {{0, 0, 0}, {1, 0, 0}, {30, 0, 0}, {30, 0, 2}, {29, 0, 2}};
  PathMover& m = mover(WaypointPath("Kinks", points));
  // For each waypoint, the gap to the closest curve sample and that sample's index, which later
  // marks where one leg ends and the next begins.
  std::vector<float> nearest(points.size(), 1e9f), at(points.size(), 0.0f);
  std::vector<glm::vec3> curve;
  for (float d = 0.0f; d <= m.length(); d += 0.01f) {
    const glm::vec3 p = m.pointAt(d);
    curve.push_back(p);
    for (size_t i = 0; i < points.size(); ++i) {
      const float gap = glm::length(p - points[i]);
      if (gap < nearest[i]) nearest[i] = gap, at[i] = float(curve.size() - 1);
    }
  }
  // Samples lie 1 cm apart and the last may fall up to 1 cm short of the end, so 2 cm is as near
  // as can be asked.
  for (size_t i = 0; i < points.size(); ++i) EXPECT_LT(nearest[i], 0.02f) << "waypoint " << i;
  // Between two waypoints the curve never runs back against the way from one to the next.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::vec3 chord = points[i + 1] - points[i];
    // A step against the chord has a negative dot product; the small allowance is for float
    // rounding.
    for (size_t k = size_t(at[i]) + 1; k <= size_t(at[i + 1]); ++k)
      ASSERT_GE(glm::dot(curve[k] - curve[k - 1], chord), -1e-5f) << "segment " << i << " loops";
  }
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const glm::vec3& p : curve) lo = glm::min(lo, p), hi = glm::max(hi, p);
  EXPECT_LT(hi.x, 30.6f) << "swings wide of the hairpin by less than a lane";
  EXPECT_GT(lo.z, -1.0f);
  EXPECT_LT(hi.z, 2.6f);
}

// The 2 m take 0.5 s at 4 m/s, so the checks at 0.4 s and 0.6 s fall on either side of the end.
TEST_F(PathMoverTest, ReportsTheEndOncePerFinishedRunAndAgainAfterARestart) {
  PathMover& m = mover(WaypointPath("Short", {{0, 0, 0}, {2, 0, 0}}), 4.0f);
  m.start();
  runFor(0.4);
  EXPECT_EQ(ends, 0);
  runFor(0.2);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(m.isMoving());
  runFor(2.0);
  EXPECT_EQ(ends, 1) << "holding at the end reports nothing more";
  m.start();
  EXPECT_EQ(m.gameObject().position(), glm::vec3(0, 0, 0)) << "a start begins at the first waypoint";
  runFor(1.0);
  EXPECT_EQ(ends, 2);
}

TEST_F(PathMoverTest, ANewPathMidwayDropsTheOldOneAndReportsOnlyTheNewEnd) {
  PathMover& m = mover(WaypointPath("Old", {{0, 0, 0}, {10, 0, 0}}), 5.0f);
  int newEndEvents = 0;
  m.start();
  // Halfway: 5 of the 10 m are done, so the old path still has an end it could wrongly report.
  runFor(1.0);
  WaypointPath next("New", {{0, 0, 5}, {0, 0, 8}});
  next.onWaypoint(1, [&] { ++newEndEvents; });
  EXPECT_TRUE(m.setPath(next));
  EXPECT_FALSE(m.isMoving()) << "a new path waits for its start";
  runFor(2.0);
  EXPECT_EQ(ends, 0);
  EXPECT_NEAR(m.gameObject().position().x, 5.0f, 0.2f) << "stopped where the old path left it";
  m.start();
  runFor(1.0);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(newEndEvents, 1);
  EXPECT_EQ(m.gameObject().position(), glm::vec3(0, 0, 8));
  EXPECT_EQ(m.waypointCount(), 2u);
}

TEST_F(PathMoverTest, APathWithNothingToFollowLogsAndReportsItsEndOnce) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> points;
  };
  // With no points the object stays where it was put; with one it is moved there. Both still
  // report an end, so whoever waits for it is not left hanging.
  for (const Case& c : {Case{"Empty", {}}, Case{"OnePoint", {{3, 0, 4}}}}) {
    resetEngine();
    PathMover& m = mover(WaypointPath(c.name, c.points));
    m.gameObject().setPosition({1, 0, 1});
    m.start();
    runFor(1.0);
    EXPECT_EQ(ends, 1) << c.name;
    EXPECT_TRUE(logs->contains(std::string("path '") + c.name + "' has " +
                               std::to_string(c.points.size()) + " waypoints: nothing to follow"))
        << c.name;
    const glm::vec3 expected = c.points.empty() ? glm::vec3(1, 0, 1) : c.points[0];
    EXPECT_EQ(m.gameObject().position(), expected) << c.name;
  }
}

TEST_F(PathMoverTest, RefusesPathsWithNonFiniteOrRepeatedPointsNamingThem) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::vector<glm::vec3> points;
    const char* reason;
  };
  // The reason names the offending point by its index from 0, and for a repeat the later of the
  // two.
  for (const Case& c : {Case{"NanPath", {{0, 0, 0}, {nan, 0, 1}, {2, 0, 2}}, "waypoint 1 is not a finite point"},
                        Case{"InfPath", {{0, 0, inf}, {1, 0, 1}}, "waypoint 0 is not a finite point"},
                        Case{"Stutter", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, "waypoint 2 repeats waypoint 1"}}) {
    resetEngine();
    auto& o = scene().createObject("Walker");
    auto& m = o.addComponent<PathMover>();
    EXPECT_FALSE(m.setPath(WaypointPath(c.name, c.points))) << c.name;
    EXPECT_TRUE(logs->contains(std::string("path '") + c.name + "' refused: " + c.reason)) << c.name;
    // A refused path leaves nothing behind, not even the points before the bad one.
    EXPECT_EQ(m.waypointCount(), 0u) << c.name;
    int ended = 0;
    m.addEndListener([&] { ++ended; });
    m.start();
    runFor(1.0);
    EXPECT_EQ(ended, 1) << c.name << ": a refused path ends like an empty one";
    EXPECT_TRUE(std::isfinite(o.position().x) && std::isfinite(o.position().z)) << c.name;
  }
}

TEST_F(PathMoverTest, SpeedZeroStandsStillAndNeverEnds) {
  PathMover& m = mover(WaypointPath("Parked", {{0, 0, 0}, {10, 0, 0}}), 0.0f);
  m.start();
  runFor(5.0);
  EXPECT_EQ(m.gameObject().position(), glm::vec3(0, 0, 0));
  EXPECT_TRUE(m.isMoving());
  EXPECT_EQ(ends, 0);
  // The speed is read while moving, not just at the start: 10 m at 10 m/s take 1 s, within the 1.1
  // s given.
  m.settings().speed = 10.0f;
  runFor(1.1);
  EXPECT_EQ(ends, 1) << "a speed written later takes effect";
}

TEST_F(PathMoverTest, AStopHoldsThePlaceAndAPausedGameHoldsTheMover) {
  PathMover& m = mover(WaypointPath("Street", {{0, 0, 0}, {20, 0, 0}}), 5.0f);
  m.start();
  runFor(1.0);
  // The 3 s at scale 0 must add nothing: 1 s before and 1 s after at 5 m/s give the 10 m checked
  // below, half of the street, so no end is due.
  engine->time().setTimeScale(0.0f);
  const glm::vec3 paused = m.gameObject().position();
  runFor(3.0);
  EXPECT_EQ(m.gameObject().position(), paused);
  engine->time().setTimeScale(1.0f);
  runFor(1.0);
  m.stop();
  const glm::vec3 stopped = m.gameObject().position();
  EXPECT_NEAR(stopped.x, 10.0f, 0.2f);
  runFor(5.0);
  EXPECT_EQ(m.gameObject().position(), stopped);
  EXPECT_EQ(ends, 0);
}

TEST_F(PathMoverTest, TurnsOnlyAboutUpToFaceAlongThePath) {
  // Up a slope, then round a corner to +Z.
  PathMover& m = mover(WaypointPath("Ramp", {{0, 0, 0}, {10, 5, 0}, {10, 5, 10}}), 5.0f);
  m.start();
  // After 2.5 m the object is on the ramp, which rises 5 m over 10 m. Facing +X with its up still
  // vertical shows that only the heading follows the path.
  runFor(0.5);
  GameObject& o = m.gameObject();
  EXPECT_NEAR(o.forward().x, 1.0f, 0.02f) << "facing +X along the ramp";
  EXPECT_NEAR(o.up().y, 1.0f, 1e-5f) << "no pitch on the slope";
  while (m.isMoving()) step();
  EXPECT_NEAR(o.forward().z, 1.0f, 0.02f) << "facing +Z after the corner";
  EXPECT_NEAR(o.up().y, 1.0f, 1e-5f);

  m.settings().orientToPath = false;
  // The quaternion takes w first, so this is no rotation at all, a known value to compare with
  // exactly.
  o.setRotation(glm::quat(1, 0, 0, 0));
  m.start();
  runFor(0.5);
  EXPECT_EQ(o.rotation(), glm::quat(1, 0, 0, 0)) << "orientation off leaves the rotation alone";
}

TEST_F(PathMoverTest, ChildrenRideAlongAndAMoverOnAChildFollowsWorldPoints) {
  PathMover& m = mover(WaypointPath("Road", {{0, 0, 0}, {0, 0, 10}}), 5.0f);
  GameObject& car = m.gameObject();
  GameObject& passenger = scene().createObject("Passenger", &car);
  // The offset is sideways and up only, so the passenger's z equals the car's while it drives
  // along Z.
  passenger.setLocalPosition({0.5f, 1, 0});
  m.start();
  runFor(1.0);
  EXPECT_NEAR(passenger.position().z, car.position().z, 1e-4f);
  EXPECT_NEAR(passenger.position().z, 5.0f, 0.2f);

  auto& carrier = scene().createObject("Carrier");
  carrier.setPosition({100, 0, 0});
  auto& rider = scene().createObject("Rider", &carrier);
  auto& riderMover = rider.addComponent<PathMover>();
  // The speed stays at its default, and 2 m in 0.4 s expects that to be 5 m/s. Points taken as
  // local to the carrier would give an x near 102.
  riderMover.setPath(WaypointPath("World", {{0, 0, 0}, {4, 0, 0}}));
  riderMover.start();
  runFor(0.4);
  EXPECT_NEAR(rider.position().x, 2.0f, 0.1f) << "waypoints are world points under a parent too";
}

TEST_F(PathMoverTest, WaypointEventsRunOnceEachInOrderAndMayStopOrReplaceThePath) {
  std::vector<int> reached;
  WaypointPath path("Tour", {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}});
  // The index is captured by value, since each handler runs long after the loop has ended.
  for (int i = 0; i < 4; ++i) path.onWaypoint(size_t(i), [&reached, i] { reached.push_back(i); });
  PathMover& m = mover(path, 6.0f);
  m.start();
  EXPECT_EQ(reached, std::vector<int>{0}) << "the first waypoint is reached at the start";
  runFor(2.0);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ends, 1);

  // A stop bound to the last waypoint (a car halting at its destination) keeps the end report.
  path.onWaypoint(3, [&m] { m.stop(); });
  // The mover was given a copy, so the handler added to this path reaches it only by setting the
  // path again.
  m.setPath(path);
  m.start();
  runFor(2.0);
  EXPECT_EQ(ends, 2);

  // A handler that switches to another path mid-way: the old path's later events never run.
  reached.clear();
  WaypointPath detour("Detour", {{9, 0, 0}, {9, 0, 3}});
  WaypointPath first("First", {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}});
  // The path is replaced from inside one of its own handlers, so the mover must drop the rest of
  // the old walk when the handler returns. The detour is captured by reference and has to outlive
  // the run.
  first.onWaypoint(1, [&] {
    m.setPath(detour);
    m.start();
  });
  first.onWaypoint(2, [&] { reached.push_back(2); });
  m.setPath(first);
  m.start();
  runFor(2.0);
  EXPECT_TRUE(reached.empty());
  EXPECT_EQ(m.gameObject().position(), glm::vec3(9, 0, 3));
  EXPECT_EQ(ends, 3) << "only the detour's end";
}

TEST_F(PathMoverTest, AnEndListenerMayRestartThePathAndARemovedOneHearsNothing) {
  PathMover& m = mover(WaypointPath("Loop", {{0, 0, 0}, {1, 0, 0}}), 10.0f);
  int laps = 0;
  // The restart comes from within the end report itself. Ends one and two start another lap and
  // the third does not, so three laps of 0.1 s fit easily into the 2 s.
  m.addEndListener([&] {
    if (++laps < 3) m.start();
  });
  const int quiet = m.addEndListener([] { ADD_FAILURE() << "removed listener called"; });
  m.removeEndListener(quiet);
  m.start();
  runFor(2.0);
  EXPECT_EQ(laps, 3);
  EXPECT_EQ(ends, 3);
}
