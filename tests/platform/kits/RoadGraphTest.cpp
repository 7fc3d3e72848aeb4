#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/kits/RoadGraph.h"
#include "RoadFixtures.h"

using platform::LaneKind;
using platform::RoadGraph;
using platform::TurnKind;

namespace {

RoadGraph plus() { return testing_support::plusOfStreets(); }

const platform::Lane* turnFrom(const RoadGraph& g, glm::vec2 in, glm::vec2 out) {
  for (int id : g.junctions()[0].turns) {
    const platform::Lane& t = g.lane(id);
    if (glm::dot(t.directionAt(0), in) > 0.99f && glm::dot(t.directionAt(t.length), out) > 0.99f) return &t;
  }
  return nullptr;
}

TEST(RoadGraphTest, FourArmsGiveTwelveTurnsOfTheRightKinds) {
  const RoadGraph g = plus();
  ASSERT_EQ(g.junctions().size(), 5u);  // the crossing and the four far ends
  EXPECT_EQ(g.junctions()[0].arms, 4);
  EXPECT_EQ(g.junctions()[0].turns.size(), 12u);
  // Traffic keeps right: heading +z the right hand is +x.
  struct Case {
    glm::vec2 in, out;
    TurnKind kind;
  };
  const Case cases[] = {
      {{0, 1}, {0, 1}, TurnKind::Straight}, {{0, 1}, {1, 0}, TurnKind::Right}, {{0, 1}, {-1, 0}, TurnKind::Left},
      {{1, 0}, {0, -1}, TurnKind::Right},   {{1, 0}, {0, 1}, TurnKind::Left},  {{-1, 0}, {-1, 0}, TurnKind::Straight},
      {{0, -1}, {-1, 0}, TurnKind::Right},  {{-1, 0}, {0, -1}, TurnKind::Left},
  };
  for (const Case& c : cases) {
    const platform::Lane* t = turnFrom(g, c.in, c.out);
    ASSERT_NE(t, nullptr) << c.in.x << "," << c.in.y << " -> " << c.out.x << "," << c.out.y;
    EXPECT_EQ(t->turn, c.kind);
    // It leaves from the right-hand lane of its arm and arrives in the right-hand lane of the other.
    const glm::vec2 right{c.in.y, -c.in.x}, outRight{c.out.y, -c.out.x};
    EXPECT_NEAR(glm::dot(t->points.front(), right), 1.75f, 1e-4f);
    EXPECT_NEAR(glm::dot(t->points.back(), outRight), 1.75f, 1e-4f);
  }
}

TEST(RoadGraphTest, DeadEndsTurnBackAndEveryLaneLeadsOn) {
  const RoadGraph g = plus();
  for (size_t j = 1; j < g.junctions().size(); ++j) {
    const platform::Junction& end = g.junctions()[j];
    EXPECT_EQ(end.arms, 1);
    ASSERT_EQ(end.turns.size(), 1u);
    EXPECT_EQ(g.lane(end.turns[0]).turn, TurnKind::UTurn);
  }
  for (const platform::Lane& l : g.lanes())
    if (l.kind == LaneKind::Driving || l.kind == LaneKind::Turn) {
      EXPECT_FALSE(l.next.empty());
      for (int n : l.next) EXPECT_LT(glm::length(g.lane(n).points.front() - l.points.back()), 1e-3f);
    }
}

TEST(RoadGraphTest, NearestMatchesLookingAtEveryLane) {
  const RoadGraph g = plus();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(-160, 160);
  for (platform::LaneMask mask : {platform::kRoadLanes, platform::laneMask(LaneKind::Parking)})
    for (int i = 0; i < 300; ++i) {
      const glm::vec2 p{coord(rng), coord(rng)};
      float best = std::numeric_limits<float>::max();
      for (const platform::Lane& l : g.lanes()) {
        if (!(mask & platform::laneMask(l.kind))) continue;
        float d2 = 0;
        l.project(p, &d2);
        best = std::min(best, std::sqrt(d2));
      }
      const platform::LanePoint found = g.nearest(p, mask);
      ASSERT_GE(found.lane, 0);
      EXPECT_TRUE(mask & platform::laneMask(g.lane(found.lane).kind));
      EXPECT_NEAR(found.distance, best, 1e-3f) << p.x << "," << p.y;
      EXPECT_NEAR(glm::length(found.point - p), found.distance, 1e-3f);
    }
}

// Whatever the lane's number of stretches (one, two, three, four, five, ten: the junctions'
// curves at several samplings), the point it finds is on the lane, on the stretch it says, as far
// from p as it says, and no point of the lane is nearer.
TEST(RoadGraphTest, ALaneProjectsAPointOntoItsNearestPoint) {
  std::mt19937 rng(11);
  std::vector<size_t> stretchCounts;
  for (int samples : {2, 3, 4, 5, 10}) {
    platform::RoadGraphSettings settings;
    settings.turnSamples = samples;
    platform::RoadNetwork net;
    net.streets = {{{0, -100}, {0, 100}}, {{-100, 0}, {100, 0}}};
    net.junctions = {{{0, 0}, false}};
    const RoadGraph g = RoadGraph::build(net, settings);
    for (size_t id = 0; id < g.lanes().size(); ++id) {
      const platform::Lane& l = g.lanes()[id];
      stretchCounts.push_back(l.points.size() - 1);
      SCOPED_TRACE("lane " + std::to_string(id) + " of " + std::to_string(l.points.size()) + " points");
      glm::vec2 lo = l.points[0], hi = l.points[0];
      for (glm::vec2 q : l.points) lo = glm::min(lo, q), hi = glm::max(hi, q);
      std::uniform_real_distribution<float> x(lo.x - 6, hi.x + 6), z(lo.y - 6, hi.y + 6);
      std::vector<glm::vec2> probes = l.points;  // on its points, then round about
      for (int i = 0; i < 25; ++i) probes.push_back({x(rng), z(rng)});
      for (glm::vec2 p : probes) {
        float d2 = -1;
        uint32_t stretch = 1000;
        const float s = l.project(p, &d2, &stretch);
        ASSERT_GE(s, 0.0f);
        ASSERT_LE(s, l.length);
        ASSERT_LT(stretch + 1, l.points.size());
        EXPECT_LE(l.distances[stretch], s);
        EXPECT_GE(l.distances[stretch + 1], s);
        const float d = std::sqrt(d2);
        EXPECT_NEAR(glm::length(l.pointAt(s) - p), d, 1e-3f) << p.x << "," << p.y;
        float nearest = std::numeric_limits<float>::max();
        for (float along = 0; along <= l.length; along += 0.05f) nearest = std::min(nearest, glm::length(l.pointAt(along) - p));
        for (glm::vec2 q : l.points) nearest = std::min(nearest, glm::length(q - p));
        EXPECT_LE(d, nearest + 1e-3f) << p.x << "," << p.y;
        EXPECT_GE(d, nearest - 0.03f) << p.x << "," << p.y;  // the samples lie at most 2.5 cm off the nearest point
      }
      // A point at no definite place is near no lane.
      float d2 = 0;
      l.project({std::numeric_limits<float>::quiet_NaN(), 0.0f}, &d2);
      EXPECT_EQ(d2, std::numeric_limits<float>::max());
    }
  }
  for (size_t n : {1, 2, 3, 4, 5, 10}) EXPECT_NE(std::count(stretchCounts.begin(), stretchCounts.end(), n), 0) << n;
}

// Moving along a lane from the stretch it found last, or from one kept for another lane or from
// nowhere sensible at all, a point is found just where a fresh search finds it.
TEST(RoadGraphTest, APlaceFoundFromAKeptStretchIsThePlaceFoundAfresh) {
  const RoadGraph g = plus();
  for (size_t id = 0; id < g.lanes().size(); ++id) {
    const platform::Lane& l = g.lanes()[id];
    if (l.kind != LaneKind::Driving && l.kind != LaneKind::Turn) continue;
    SCOPED_TRACE("lane " + std::to_string(id) + " of " + std::to_string(l.points.size()) + " points");
    std::vector<float> along;  // before, on and between its points, and past its end
    for (float s = -1.0f; s <= l.length + 1.0f; s += l.length / 37.0f) along.push_back(s);
    along.insert(along.end(), l.distances.begin(), l.distances.end());
    uint32_t moving = 0;
    for (float s : along) {
      for (uint32_t kept : {moving, 0u, uint32_t(l.points.size() - 1), uint32_t(l.points.size() + 5), 1000u}) {
        uint32_t stretch = kept;
        const platform::Lane::Place at = l.placeAt(s, stretch);
        ASSERT_EQ(at.point, l.pointAt(s)) << "at " << s << " from stretch " << kept;
        ASSERT_EQ(at.direction, l.directionAt(s)) << "at " << s << " from stretch " << kept;
        ASSERT_LT(stretch + 1, l.points.size());
        const float clamped = std::clamp(s, 0.0f, l.length);
        EXPECT_LE(l.distances[stretch], clamped);
        if (clamped < l.length) {
          EXPECT_GT(l.distances[stretch + 1], clamped);
        }
      }
      l.placeAt(s, moving);
    }
  }
}

TEST(RoadGraphTest, FollowingCarriesOnThroughTheChosenTurns) {
  const RoadGraph g = plus();
  platform::LanePoint at = g.nearest({1.75f, -50}, platform::kRoadLanes);  // heading +z
  ASSERT_GE(at.lane, 0);
  const float total = 200.0f;
  float walked = 0;
  // Always the first turn the lane offers; a long way round must come back to the same lanes.
  for (int k = 0; k < 40; ++k) walked += 5 - g.follow(at, 5, [](const platform::Lane&) { return size_t(0); });
  EXPECT_FLOAT_EQ(walked, total);
  const platform::Lane& l = g.lane(at.lane);
  EXPECT_NEAR(glm::length(l.pointAt(at.s) - at.point), 0, 1e-4f);
}

TEST(RoadGraphTest, RouteOnOneLaneBehindTheStartGoesRound) {
  const RoadGraph g = plus();
  // From 40 m up the +z lane to 10 m up the same lane: on to the far end, back, and round.
  platform::Route r;
  g.route({1.75f, 40}, {1.75f, 10}, r);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.lanes.front(), r.lanes.back());
  EXPECT_GT(r.length, 2 * 60.0f);
  g.route({1.75f, 10}, {1.75f, 40}, r);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.lanes.size(), 1u);
  EXPECT_NEAR(r.length, 30.0f, 1e-3f);
}

}  // namespace
