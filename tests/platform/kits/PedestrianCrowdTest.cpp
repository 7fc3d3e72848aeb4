#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/PedestrianCrowd.h"
#include "platform/kits/RoadGraph.h"
#include "platform/physics/NavigationObstacle.h"

using platform::PedestrianCrowd;
using State = platform::PedestrianCrowd::State;

namespace {

// The plus of two streets with sidewalks all round and zebras over its four arms.
class PedestrianCrowdTest : public testing_support::EngineFixture {
 protected:
  platform::RoadGraph graph = [] {
    platform::RoadNetwork net;
    net.streets = {{{0, -100}, {0, 100}}, {{-100, 0}, {100, 0}}};
    net.junctions = {{{0, 0}, true}};
    net.sidewalkAt = [](glm::vec2) { return true; };
    return platform::RoadGraph::build(net);
  }();
  PedestrianCrowd* crowd = nullptr;
  std::vector<platform::VehicleFootprint> vehicles;
  platform::NavigationObstacle* hero = nullptr;

  void build(int walkers, bool withHero = false) {
    loadScene("Walk", [&](platform::Scene& scene) {
      crowd = &scene.createObject("Crowd").addComponent<PedestrianCrowd>();
      crowd->graph = &graph;
      crowd->vehicles = &vehicles;
      if (withHero) {
        auto& h = scene.createObject("Hero");
        hero = &h.addComponent<platform::NavigationObstacle>();
        hero->center = {0, 1, 0};
        hero->radius = 0.4f;
        crowd->obstacles.push_back(hero);
      }
      for (int k = 0; k < walkers; ++k) crowd->add(scene.createObject("Walker"), k % int(graph.walkNodes().size()));
    });
  }
  PedestrianCrowd::Walker& walker(size_t i) { return const_cast<PedestrianCrowd::Walker&>(crowd->walkers()[i]); }
  int zebraOverSouthArm() const {
    for (int c : graph.junctions()[0].crossings)
      if (graph.lane(c).pointAt(0).y < -7) return c;
    return -1;
  }
  /// Walker 0 at the east kerb of the south arm's zebra, about to cross it westwards.
  void atTheKerb() {
    const int zebra = zebraOverSouthArm();
    const platform::Lane& lane = graph.lane(zebra);
    auto& w = walker(0);
    w.lane = zebra;
    w.forward = lane.points.front().x > 0;
    w.position = w.forward ? lane.points.front() : lane.points.back();
    w.state = State::Waiting;
    w.timer = 0;
  }
};

TEST_F(PedestrianCrowdTest, WalkersKeepToTheSidewalksAndZebrasAndApartFromEachOther) {
  build(24);
  float closest = std::numeric_limits<float>::max();
  for (int f = 0; f < 60 * 60; ++f) {
    step();
    const auto& ws = crowd->walkers();
    for (size_t i = 0; i < ws.size(); ++i) {
      // Sidewalks lie 6 to 10 m from the centre lines; only zebras cross the road.
      const glm::vec2 p = ws[i].position;
      const float fromCentre = std::min(std::fabs(p.x), std::fabs(p.y));
      if (fromCentre < 6.0f) {
        const float fromJunction = std::max(std::fabs(p.x), std::fabs(p.y));
        ASSERT_NEAR(fromJunction, 8.0f, 2.0f) << "walker " << i << " on the road at " << p.x << "," << p.y;
      }
      if (f < 60) continue;  // those put at one corner first spread out
      for (size_t j = i + 1; j < ws.size(); ++j) closest = std::min(closest, glm::length(p - ws[j].position));
    }
  }
  EXPECT_GT(closest, 0.35f);  // they pass, they do not walk through each other
}

TEST_F(PedestrianCrowdTest, AWalkerWaitsAtTheKerbWhileACarComesAndCrossesWhenItHasGone) {
  build(1);
  atTheKerb();
  // A car 12 m before the zebra, coming at 8 m/s up the lane heading +z.
  vehicles.push_back({{1.75f, -20}, {0, 1}, {0.9f, 2.2f}, 8.0f});
  for (int f = 0; f < 60 * 3; ++f) {
    step();
    ASSERT_EQ(walker(0).state, State::Waiting) << f;
  }
  vehicles.clear();  // gone by
  float crossedTo = 1e9f;
  for (int f = 0; f < 60 * 20; ++f) {
    step();
    crossedTo = std::min(crossedTo, walker(0).position.x);
  }
  EXPECT_LT(crossedTo, -6.0f);  // over on the west side
}

TEST_F(PedestrianCrowdTest, WalkersSteerRoundTheHeroAndNeverWalkIntoHim) {
  build(6, true);
  // The hero stands on the sidewalk of the east arm, where everyone walks past.
  hero->gameObject().setPosition({30, 0, -8});
  for (size_t i = 0; i < crowd->walkers().size(); ++i) {
    auto& w = walker(i);
    w.position = {45.0f + 3.0f * float(i), -8.0f + 0.2f * float(i % 3)};
    w.lane = graph.nearest(w.position, platform::kWalkLanes).lane;
    w.forward = graph.lane(w.lane).points.back().x < graph.lane(w.lane).points.front().x;  // heading west
    w.state = State::Walking;
  }
  int passed = 0;
  for (int f = 0; f < 60 * 40; ++f) {
    step();
    for (const auto& w : crowd->walkers())
      ASSERT_GE(glm::length(w.position - glm::vec2(30, -8)), 0.4f + 0.3f - 1e-3f) << "walked into the hero";
  }
  for (const auto& w : crowd->walkers()) passed += w.position.x < 28.0f ? 1 : 0;
  EXPECT_EQ(passed, int(crowd->walkers().size()));
}

TEST_F(PedestrianCrowdTest, AFastCarKnocksAWalkerDownAndHeGetsUpAfterAWhile) {
  build(1);
  atTheKerb();
  walker(0).position = {1.75f, -8};
  walker(0).state = State::Walking;
  vehicles.push_back({{1.75f, -10}, {0, 1}, {0.9f, 2.2f}, 9.0f});
  step(2);
  EXPECT_EQ(walker(0).state, State::Down);
  vehicles.clear();
  const glm::vec3 lying = walker(0).object->up();
  EXPECT_LT(std::fabs(lying.y), 0.1f);  // flat on the ground
  step(int(60 * (platform::PedestrianSettings{}.downTime - 1)));
  EXPECT_EQ(walker(0).state, State::Down);
  step(120);
  EXPECT_NE(walker(0).state, State::Down);
  EXPECT_GT(walker(0).object->up().y, 0.99f);  // on his feet again
}

TEST_F(PedestrianCrowdTest, WalkersStepBackFromACarStandingOnTheSidewalk) {
  build(1);
  auto& w = walker(0);
  w.position = {30, -8};
  w.lane = graph.nearest(w.position, platform::kWalkLanes).lane;
  w.state = State::Walking;
  // A car pulled up onto the sidewalk right beside him, standing.
  vehicles.push_back({{30, -9.2f}, {1, 0}, {0.9f, 2.2f}, 0.0f});
  float nearest = 1e9f;
  for (int f = 0; f < 60 * 3; ++f) {
    step();
    nearest = std::min(nearest, glm::length(walker(0).position - glm::vec2(30, -9.2f)));
  }
  EXPECT_NE(walker(0).state, State::Down);  // a standing car knocks nobody down
  EXPECT_FALSE(vehicles[0].touches(walker(0).position, 0.3f, 0.5f));
}

}  // namespace
