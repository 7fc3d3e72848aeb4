/*
 * Plays cars over the crossing of two streets and checks that each gets through while no two
 * conflicting paths are driven at once. JunctionRun is the traffic: it moves cars along entry,
 * turn and exit lanes, asks for a grant at the stop line and gives it back past the turn. In each
 * step the cars move first, then the control is updated with the room on the lanes, then the paths
 * in use are compared. Two further tests call the control directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/kits/JunctionControl.h"
#include "platform/kits/RoadGraph.h"
#include "RoadFixtures.h"

using platform::JunctionControl;
using platform::Lane;
using platform::LaneKind;
using platform::RoadGraph;
using platform::TurnKind;

namespace {

RoadGraph plus() { return testing_support::plusOfStreets(); }

// Arms by the way a car comes in: from the south heading +z, and so on.
enum Arm { South, East, North, West };
glm::vec2 heading(Arm a) {
  switch (a) {
    case South: return {0, 1};
    case East: return {-1, 0};
    case North: return {0, -1};
    case West: return {1, 0};
  }
  return {};
}

// A turn lane starts in the direction its car came in, and that tells the arm: a left turn from
// the south starts along +z and counts as South. The 0.99 allows about 8 degrees. Gives -1 when
// the junction has no such turn.
int turnOf(const RoadGraph& g, Arm arm, TurnKind kind) {
  for (int id : g.junctions()[0].turns)
    if (glm::dot(g.lane(id).directionAt(0), heading(arm)) > 0.99f && g.lane(id).turn == kind) return id;
  return -1;
}

int entryOf(const RoadGraph& g, int turn) {
  for (int e : g.junctions()[0].entries)
    if (std::find(g.lane(e).next.begin(), g.lane(e).next.end(), turn) != g.lane(e).next.end()) return e;
  return -1;
}

struct Car {
  Arm arm;
  TurnKind turn;
  float delay;  // seconds before it sets off, 30 m before its stop line
};

/// Cars on a lane one after the other, driven at 8 m/s or not at all: enough to see who the
/// junction lets in, and that those inside it never cross paths.
struct JunctionRun {
  const RoadGraph& g;
  JunctionControl control;
  struct State {
    int lane, turn;
    float s;
    bool done = false;
    float delay;
  };
  std::vector<State> cars;
  std::vector<std::string> overlaps;

  JunctionRun(const RoadGraph& graph, const std::vector<Car>& table) : g(graph), control(graph) {
    for (const Car& c : table) {
      const int turn = turnOf(g, c.arm, c.turn);
      // The table may only name turns the graph has: a -1 from turnOf would be used as a lane id
      // here.
      cars.push_back({entryOf(g, turn), turn, g.lane(entryOf(g, turn)).length - 30.0f, false, c.delay});
    }
  }

  // Room reaches from the start of the lane to 4.5 m behind the rearmost car's position. It goes
  // negative while a car is still rolling in: at s = 3 it is -1.5. Finished cars have lane -1 and
  // take up none.
  float roomOn(int lane) const {
    float room = g.lane(lane).length;
    for (const State& c : cars)
      if (c.lane == lane) room = std::min(room, c.s - 4.5f);
    return room;
  }

  /// Steps until every car is 20 m down its exit lane; false if that takes over a minute.
  bool drive() {
    const float dt = 0.02f;
    for (int step = 0; step < 3000; ++step) {
      const double now = step * dt;
      bool all = true;
      for (size_t i = 0; i < cars.size(); ++i) {
        State& c = cars[i];
        // A car waiting out its delay is skipped but keeps all false, so the run can't end before
        // it has set off.
        if (c.done || now < c.delay) {
          all = all && c.done;
          continue;
        }
        all = false;
        const Lane& lane = g.lane(c.lane);
        float move = 8.0f * dt;
        // Keep 7 m behind whoever is ahead on the same lane.
        for (const State& o : cars)
          if (&o != &c && o.lane == c.lane && o.s > c.s) move = std::min(move, std::max(0.0f, o.s - c.s - 7.0f));
        // Entry and exit lanes are both of kind Driving; the exit is told apart as the lane that
        // follows the car's turn.
        if (lane.kind == LaneKind::Driving && c.lane != g.lane(c.turn).next.front()) {
          if (lane.length - c.s < 0.5f) {
            control.request(int(i), c.turn, 6.0f, now);
            // The request is repeated in each step; without a grant the car keeps its place at the
            // line.
            if (!control.granted(int(i))) continue;
            c.lane = c.turn;
            c.s = 0;
          }
          c.s = std::min(c.s + move, lane.length);
        } else if (lane.kind == LaneKind::Turn) {
          c.s += move;
          if (c.s >= lane.length) {
            c.s -= lane.length;
            c.lane = lane.next.front();
          }
        } else {
          c.s += move;
          // Only now is the car's tail, 4.5 m behind s, off the turn; an earlier release would
          // open crossing paths while it still stands on them.
          if (c.s > 4.5f) control.release(int(i));
          if (c.s > 20.0f) {
            c.done = true;
            c.lane = -1;  // off the map
          }
        }
      }
      control.update(now, [&](int lane) { return roomOn(lane); });
      checkInside(now);
      if (all) return true;
    }
    return false;
  }

  // The done test has to come before the lane lookup, as a finished car's lane is -1.
  void checkInside(double now) {
    for (size_t a = 0; a < cars.size(); ++a)
      for (size_t b = a + 1; b < cars.size(); ++b)
        if (!cars[a].done && !cars[b].done && g.lane(cars[a].lane).kind == LaneKind::Turn && g.lane(cars[b].lane).kind == LaneKind::Turn &&
            control.conflict(cars[a].lane, cars[b].lane))
          overlaps.push_back("cars " + std::to_string(a) + " and " + std::to_string(b) + " at " + std::to_string(now));
  }
};

struct ArrivalCase {
  const char* name;
  std::vector<Car> cars;
};

class JunctionArrivalTest : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(JunctionArrivalTest, EveryCarGetsThroughAndNoneCrossInside) {
  const RoadGraph g = plus();
  JunctionRun run(g, GetParam().cars);
  EXPECT_TRUE(run.drive()) << "the junction locked up";
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(run.overlaps.empty()) << run.overlaps.front();
  EXPECT_EQ(run.control.grantedIn(0), 0);
}

using K = TurnKind;
// The delays set the spacing: at 8 m/s the 1.5 s in the queues make 12 m, more than the 7 m that
// cars keep.
INSTANTIATE_TEST_SUITE_P(
    Orders, JunctionArrivalTest,
    ::testing::Values(
        ArrivalCase{"TwoOppositeStraight", {{South, K::Straight, 0}, {North, K::Straight, 0}}},
        ArrivalCase{"TwoCrossingAtOnce", {{South, K::Straight, 0}, {East, K::Straight, 0}}},
        ArrivalCase{"TwoCrossingEastFirst", {{South, K::Straight, 0.5f}, {East, K::Straight, 0}}},
        ArrivalCase{"LeftAcrossOncoming", {{South, K::Left, 0}, {North, K::Straight, 0.2f}}},
        ArrivalCase{"ThreeFromThreeSides", {{South, K::Left, 0}, {East, K::Straight, 0.1f}, {West, K::Right, 0.2f}}},
        ArrivalCase{"ThreeReversed", {{South, K::Left, 0.2f}, {East, K::Straight, 0.1f}, {West, K::Right, 0}}},
        ArrivalCase{"FourStraightAtOnce",
                    {{South, K::Straight, 0}, {East, K::Straight, 0}, {North, K::Straight, 0}, {West, K::Straight, 0}}},
        ArrivalCase{"FourLeftAtOnce", {{South, K::Left, 0}, {East, K::Left, 0}, {North, K::Left, 0}, {West, K::Left, 0}}},
        ArrivalCase{"FourLeftInTurn",
                    {{West, K::Left, 0}, {North, K::Left, 0.3f}, {East, K::Left, 0.6f}, {South, K::Left, 0.9f}}},
        ArrivalCase{"FourMixed",
                    {{North, K::Right, 0.4f}, {South, K::Left, 0}, {East, K::Left, 0.2f}, {West, K::Straight, 0.1f}}},
        ArrivalCase{"QueuesOnTwoArms",
                    {{South, K::Straight, 0}, {South, K::Left, 1.5f}, {South, K::Right, 3}, {East, K::Straight, 0},
                     {East, K::Left, 1.5f}, {East, K::Right, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JunctionControlTest, AFullExitHoldsItsCarButNotTheOthersForLong) {
  const RoadGraph g = plus();
  JunctionControl control(g);
  const int blocked = turnOf(g, South, TurnKind::Straight);
  const int free = turnOf(g, East, TurnKind::Left);  // crosses the first one's path, exits elsewhere
  ASSERT_TRUE(control.conflict(blocked, free));
  const int fullExit = g.lane(blocked).next.front();
  auto room = [&](int lane) { return lane == fullExit ? 2.0f : 100.0f; };
  control.request(0, blocked, 6, 0.0);
  control.request(1, free, 6, 0.1);
  double now = 0.1;
  // The time is advanced once more after the update that grants, so it ends one step of 0.02 s
  // late; the tolerance of 0.05 below covers that.
  for (; now < 30 && !control.granted(1); now += 0.02) control.update(now, room);
  EXPECT_FALSE(control.granted(0));
  EXPECT_TRUE(control.granted(1));
  EXPECT_NEAR(now, 0.1 + platform::JunctionControlSettings{}.roomWait, 0.05);  // it asked at 0.1 s
  // Once the second has gone through and the exit has room, the first goes.
  control.release(1);
  // The first car's request from 0.0 s still stands and is not made again.
  control.update(now, [](int) { return 100.0f; });
  EXPECT_TRUE(control.granted(0));
}

TEST(JunctionControlTest, OnlyPathsThatMeetConflict) {
  const RoadGraph g = plus();
  JunctionControl control(g);
  struct Pair {
    Arm a;
    K ta;
    Arm b;
    K tb;
    bool conflict;
  };
  // Paths that merge count like those that cross: a right turn from the south and a straight from
  // the west both leave eastwards.
  const Pair pairs[] = {
      {South, K::Straight, North, K::Straight, false}, {South, K::Right, North, K::Right, false},
      {South, K::Straight, East, K::Straight, true},   {South, K::Left, North, K::Straight, true},
      {South, K::Right, West, K::Straight, true},      {South, K::Left, South, K::Right, true},
      {South, K::Right, East, K::Right, false},
  };
  for (const Pair& p : pairs)
    EXPECT_EQ(control.conflict(turnOf(g, p.a, p.ta), turnOf(g, p.b, p.tb)), p.conflict)
        << p.a << " " << int(p.ta) << " / " << p.b << " " << int(p.tb);
}

}  // namespace
