#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "content/City.h"
#include "content/CityRoads.h"
#include "platform/core/Engine.h"

using content::CityLayout;
using platform::Lane;
using platform::LaneKind;
using platform::LanePoint;
using platform::RoadGraph;

namespace {

class CityRoadsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    layout_ = new CityLayout(content::cityLayout());
    graph_ = new RoadGraph(content::cityRoads(*layout_));
  }
  static void TearDownTestSuite() {
    delete graph_;
    delete layout_;
  }
  static const CityLayout& layout() { return *layout_; }
  static const RoadGraph& graph() { return *graph_; }

  static bool onRoad(glm::vec2 p) { return layout().onRoad({p.x, 0, p.y}); }

  /// Bellman-Ford over every lane until nothing improves: slow and plainly right.
  static float bruteForceLength(const LanePoint& from, const LanePoint& to) {
    const auto& lanes = graph().lanes();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> reach(lanes.size(), inf);  // start to the end of each lane
    reach[size_t(from.lane)] = lanes[size_t(from.lane)].length - from.s;
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t u = 0; u < lanes.size(); ++u) {
        if (reach[u] == inf) continue;
        for (int n : lanes[u].next)
          if (reach[u] + lanes[size_t(n)].length < reach[size_t(n)]) {
            reach[size_t(n)] = reach[u] + lanes[size_t(n)].length;
            changed = true;
          }
      }
    }
    float best = from.lane == to.lane && to.s >= from.s ? to.s - from.s : inf;
    for (size_t u = 0; u < lanes.size(); ++u)
      for (int n : lanes[u].next)
        if (n == to.lane && reach[u] != inf) best = std::min(best, reach[u] + to.s);
    return best;
  }

  static inline CityLayout* layout_ = nullptr;
  static inline RoadGraph* graph_ = nullptr;
};

TEST_F(CityRoadsTest, DrivingLanesKeepRightOfTheirStreetsCentreLine) {
  int driving = 0;
  for (const Lane& l : graph().lanes()) {
    if (l.kind != LaneKind::Driving && l.kind != LaneKind::Parking) continue;
    ++driving;
    const glm::vec2 d = l.directionAt(0);
    const glm::vec2 left{-d.y, d.x};
    const float offset = l.kind == LaneKind::Driving ? CityLayout::kLaneWidth / 2 : 4.75f;
    for (float s : {0.0f, l.length / 2, l.length}) {
      const glm::vec2 centre = l.pointAt(s) + left * offset;
      const bool onCentreLine = std::any_of(layout().streets.begin(), layout().streets.end(), [&](const auto& st) {
        const glm::vec2 sd = glm::normalize(st.to - st.from);
        const glm::vec2 rel = centre - st.from;
        const float t = glm::dot(rel, sd);
        return std::fabs(glm::dot(sd, d)) > 0.999f && glm::length(rel - sd * t) < 1e-3f && t > -1 &&
               t < glm::length(st.to - st.from) + 1;
      });
      EXPECT_TRUE(onCentreLine) << "lane at " << l.pointAt(s).x << "," << l.pointAt(s).y;
      EXPECT_TRUE(onRoad(l.pointAt(s)));
    }
  }
  EXPECT_GT(driving, 500);
}

TEST_F(CityRoadsTest, JunctionsHaveAnArmForEveryStreetLeavingThem) {
  for (const platform::Junction& j : graph().junctions()) {
    int roads = 0;
    for (glm::vec2 d : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)})
      if (onRoad(j.centre + d * 30.0f)) ++roads;
    // A far end of an avenue has the one arm it comes in by.
    EXPECT_EQ(j.arms, std::max(roads, 1)) << j.centre.x << "," << j.centre.y;
    EXPECT_EQ(int(j.turns.size()), j.arms == 1 ? 1 : j.arms * (j.arms - 1));
    for (int t : j.turns) {
      for (float s = 0; s <= graph().lane(t).length; s += 1.0f) {
        EXPECT_TRUE(onRoad(graph().lane(t).pointAt(s)));
      }
    }
  }
}

TEST_F(CityRoadsTest, EveryDrivingLaneReachesEveryOther) {
  const auto& lanes = graph().lanes();
  std::vector<char> seen(lanes.size(), 0);
  std::queue<int> open;
  const int first = graph().nearest({1.75f, 30}, platform::kRoadLanes).lane;
  open.push(first);
  seen[size_t(first)] = 1;
  while (!open.empty()) {
    const int u = open.front();
    open.pop();
    for (int n : lanes[size_t(u)].next)
      if (!seen[size_t(n)]) {
        seen[size_t(n)] = 1;
        open.push(n);
      }
  }
  for (size_t i = 0; i < lanes.size(); ++i)
    if (lanes[i].kind == LaneKind::Driving || lanes[i].kind == LaneKind::Turn) {
      EXPECT_TRUE(seen[i]) << "lane " << i << " at " << lanes[i].points.front().x << "," << lanes[i].points.front().y;
    }
}

TEST_F(CityRoadsTest, SidewalksLieOnSidewalksAndZebrasCrossTheArms) {
  int crossings = 0, sidewalks = 0;
  for (const Lane& l : graph().lanes()) {
    if (l.kind == LaneKind::Sidewalk) {
      ++sidewalks;
      for (float s = 0; s <= l.length; s += 2.0f) {
        EXPECT_TRUE(layout().onSidewalk({l.pointAt(s).x, 0, l.pointAt(s).y})) << l.pointAt(s).x << "," << l.pointAt(s).y;
      }
    } else if (l.kind == LaneKind::Crossing) {
      ++crossings;
      EXPECT_TRUE(onRoad(l.pointAt(l.length / 2)));
      EXPECT_NEAR(l.length, CityLayout::kRoadWidth + CityLayout::kSidewalkWidth, 1e-3f);
    }
  }
  EXPECT_GT(sidewalks, 200);
  EXPECT_GT(crossings, 150);
  // One walk network: from any corner every other is reachable.
  const auto& nodes = graph().walkNodes();
  std::vector<char> seen(nodes.size(), 0);
  std::queue<int> open;
  open.push(0);
  seen[0] = 1;
  size_t reached = 1;
  while (!open.empty()) {
    const int u = open.front();
    open.pop();
    for (int lane : nodes[size_t(u)].lanes) {
      const Lane& l = graph().lane(lane);
      const int v = l.fromNode == u ? l.toNode : l.fromNode;
      if (!seen[size_t(v)]) {
        seen[size_t(v)] = 1;
        ++reached;
        open.push(v);
      }
    }
  }
  EXPECT_EQ(reached, nodes.size());
}

/// From, to: a table of hand-picked trips and seeded random ones over the whole map.
std::vector<std::pair<glm::vec2, glm::vec2>> trips() {
  std::vector<std::pair<glm::vec2, glm::vec2>> out = {
      {{61.75f, 100}, {61.75f, 90}},      // just behind the start, one-way: round the block
      {{61.75f, 100}, {58.25f, 100}},     // the other side of the same street
      {{-200, -120}, {200, -60}},         // along one bank of the river, back on the other
      {{30, -150}, {30, -30}},            // over the river, by a bridge
      {{60, -100}, {180, -80}},           // odd streets stop at the river
      {{0, 650}, {0, -650}},              // avenue end to avenue end
      {{650, 0}, {-240, 240}},            // from the country to the ring's far corner
      {{-236, -236}, {236, 236}},         // ring corner to ring corner
      {{5, 5}, {-5, -5}},                 // across the central junction
  };
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> coord(-250, 250);
  for (int i = 0; i < 40; ++i) out.push_back({{coord(rng), coord(rng)}, {coord(rng), coord(rng)}});
  return out;
}

TEST_F(CityRoadsTest, RoutesAreAsShortAsAnExhaustiveSearchAndKeepToTheRoads) {
  platform::Route route;
  std::vector<glm::vec2> points;
  for (const auto& [from, to] : trips()) {
    SCOPED_TRACE(testing::Message() << "from " << from.x << "," << from.y << " to " << to.x << "," << to.y);
    graph().route(from, to, route);
    ASSERT_TRUE(route.found);
    const float best = bruteForceLength(route.start, route.end);
    EXPECT_LE(route.length, 1.05f * best + 1e-3f);
    EXPECT_GE(route.length, best - 1e-2f);
    // Lane after lane in their own direction, each carrying on from the one before.
    for (size_t k = 1; k < route.lanes.size(); ++k) {
      const auto& next = graph().lane(route.lanes[k - 1]).next;
      EXPECT_NE(std::find(next.begin(), next.end(), route.lanes[k]), next.end());
    }
    points.clear();
    route.appendPoints(graph(), points);
    float length = 0;
    for (size_t k = 1; k < points.size(); ++k) {
      const glm::vec2 a = points[k - 1], b = points[k];
      length += glm::length(b - a);
      for (float t = 0; t <= 1.0f; t += 0.1f) {
        EXPECT_TRUE(onRoad(glm::mix(a, b, t))) << glm::mix(a, b, t).x << "," << glm::mix(a, b, t).y;
      }
    }
    EXPECT_NEAR(length, route.length, 0.02f * route.length + 0.5f);
  }
}

}  // namespace

// Spread over calls that each get one step (their time is up at once), the shared graph comes out
// as the graph built at once, and a build under way for one layout starts anew for another.
TEST_F(CityRoadsTest, AGraphBuiltAStepACallIsTheOneBuiltAtOnceAndAnotherCityStartsAnew) {
  CityLayout smaller = layout();
  smaller.streets.pop_back();
  const RoadGraph whole = content::cityRoads(smaller);
  platform::Engine engine;
  // A few steps of the full city first: what they made must not reach the smaller city's graph.
  for (int i = 0; i < 5; ++i) ASSERT_FALSE(content::buildCityRoadsUntil(engine, layout(), std::chrono::steady_clock::now()));
  int calls = 1;
  std::shared_ptr<const RoadGraph> built;
  while (!(built = content::buildCityRoadsUntil(engine, smaller, std::chrono::steady_clock::now()))) ++calls;
  EXPECT_GT(calls, int(smaller.streets.size())) << "a street a call at most";
  ASSERT_EQ(built->lanes().size(), whole.lanes().size());
  for (size_t i = 0; i < whole.lanes().size(); ++i) {
    SCOPED_TRACE("lane " + std::to_string(i));
    const Lane& a = built->lanes()[i];
    const Lane& b = whole.lanes()[i];
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.points, b.points);
    EXPECT_EQ(a.next, b.next);
    EXPECT_EQ(a.junction, b.junction);
    EXPECT_EQ(a.fromNode, b.fromNode);
    EXPECT_EQ(a.reverse, b.reverse);
  }
  ASSERT_EQ(built->junctions().size(), whole.junctions().size());
  for (size_t j = 0; j < whole.junctions().size(); ++j) EXPECT_EQ(built->junctions()[j].turns, whole.junctions()[j].turns);
  // The index behind nearest-point queries is whole too.
  for (const glm::vec2 p : {glm::vec2(0, 0), glm::vec2(137, -52), glm::vec2(-400, 311)})
    EXPECT_EQ(built->nearest(p, platform::kRoadLanes).lane, whole.nearest(p, platform::kRoadLanes).lane);
  EXPECT_EQ(content::buildCityRoadsUntil(engine, smaller, std::chrono::steady_clock::now()), built) << "once built, kept";
  EXPECT_EQ(content::sharedCityRoads(engine, smaller), built);
}
