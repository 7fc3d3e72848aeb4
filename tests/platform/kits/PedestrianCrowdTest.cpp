#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

TEST_F(PedestrianCrowdTest, WalkersFaceTheWayTheyHaveBeenWalkingAndStayUpright) {
  build(24);
  // Per walker: the way he walks and how long he has kept to it (within a degree).
  std::vector<glm::vec2> way(crowd->walkers().size(), glm::vec2(0.0f));
  std::vector<float> keptFor(way.size(), 0.0f);
  int checked = 0;
  for (int f = 0; f < 60 * 60; ++f) {
    step();
    for (size_t i = 0; i < way.size(); ++i) {
      const auto& w = crowd->walkers()[i];
      const float speed = glm::length(w.velocity);
      if (w.state != State::Walking || speed < 0.5f) {
        keptFor[i] = 0;
        continue;
      }
      const glm::vec2 now = w.velocity / speed;
      keptFor[i] = glm::dot(now, way[i]) > std::cos(glm::radians(1.0f)) ? keptFor[i] + 1.0f / 60 : 0.0f;
      if (keptFor[i] == 0) way[i] = now;
      const glm::vec3 up = w.object->up();
      ASSERT_GT(up.y, 0.999f) << "walker " << i << " leans at frame " << f;
      // Half a second on one way: turned to it but for the last few degrees of easing.
      if (keptFor[i] < 0.5f) continue;
      const glm::vec3 facing = w.object->forward();
      ASSERT_GT(glm::dot(glm::vec2(facing.x, facing.z), now), std::cos(glm::radians(4.0f)))
          << "walker " << i << " walking " << now.x << "," << now.y << " faces " << facing.x << "," << facing.z;
      ++checked;
    }
  }
  EXPECT_GT(checked, 60 * 60 * 24 / 4);  // most of them, most of the time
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

// Only what stands on the zebra, or moves towards it from nearer than the gap, keeps him at the
// kerb: a car far off, driving away or standing aside does not, a long one reaching over it does.
TEST_F(PedestrianCrowdTest, AWalkerAtTheKerbWaitsJustForWhatIsOnTheZebraOrComingAtItFromNear) {
  struct Case {
    const char* what;
    glm::vec2 fromMiddle;  // the vehicle's centre from the zebra's middle, metres
    glm::vec2 forward;
    glm::vec2 halfSize;
    float speed;
    bool waits;
  };
  const Case cases[] = {
      {"a car 12 m off, coming", {1.75f, -12}, {0, 1}, {0.9f, 2.2f}, 8, true},
      {"a car 15 m off, coming", {1.75f, -15}, {0, 1}, {0.9f, 2.2f}, 8, true},
      {"a car 15 m off, driving away", {1.75f, -15}, {0, -1}, {0.9f, 2.2f}, 8, false},
      {"a car 21 m off, coming", {1.75f, -21}, {0, 1}, {0.9f, 2.2f}, 8, false},
      {"a car 60 m off, coming", {1.75f, -60}, {0, 1}, {0.9f, 2.2f}, 8, false},
      {"a car standing on the zebra", {-1.75f, 0}, {0, 1}, {0.9f, 2.2f}, 0, true},
      {"a car standing 6 m off", {1.75f, -6}, {0, 1}, {0.9f, 2.2f}, 0, false},
      {"a long trailer standing over it from 24 m off", {1.75f, -24}, {0, 1}, {1.2f, 23}, 0, true},
      {"a long trailer standing short of it", {1.75f, -30}, {0, 1}, {1.2f, 23}, 0, false},
      {"a wide one across the road, 12 m off", {-12, 0}, {1, 0}, {2.5f, 9}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetEngine();
    vehicles.clear();
    build(1);
    atTheKerb();
    const platform::Lane& zebra = graph.lane(zebraOverSouthArm());
    const glm::vec2 middle = (zebra.points.front() + zebra.points.back()) * 0.5f;
    vehicles.push_back({middle + c.fromMiddle, c.forward, c.halfSize, c.speed});
    step(60 * 3);  // well past the wait at the kerb
    EXPECT_EQ(walker(0).state == State::Waiting, c.waits);
  }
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

TEST_F(PedestrianCrowdTest, AFastCarKnocksAWalkerNearTheFocusDownInTheStepItHitsHim) {
  // Whichever step of the crowd's rhythm the hit comes in, with no focus or with one beside him.
  const int rhythm = platform::PedestrianSettings{}.chooseEvery;
  for (const bool withFocus : {false, true})
    for (int before = 0; before < rhythm + 1; ++before) {
      SCOPED_TRACE(testing::Message() << (withFocus ? "focus beside him, " : "no focus, ") << before << " steps before");
      build(1);
      if (withFocus) {
        auto& focus = engine->scenes().activeScene()->createObject("Focus");
        focus.setPosition({10, 0, -8});
        crowd->focus = &focus;
      }
      atTheKerb();
      walker(0).position = {1.75f, -8};
      walker(0).state = State::Walking;
      for (int k = 0; k < before; ++k) crowd->step(0.02f);
      ASSERT_NE(walker(0).state, State::Down);
      // A car at 9 m/s whose bonnet reaches just past him.
      const glm::vec2 at = walker(0).position;
      vehicles.push_back({{at.x, at.y - 2.0f}, {0, 1}, {0.9f, 2.2f}, 9.0f});
      crowd->step(0.02f);
      EXPECT_EQ(walker(0).state, State::Down);
      vehicles.clear();
    }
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

// Two crowds over the same streets, one walker each from the same corner with the same seed:
// one has a focus and an eye far off, so its walker walks the plain way; the other has no
// focus, so its walker is never far.
class FarWalkerTest : public PedestrianCrowdTest {
 protected:
  PedestrianCrowd* plain = nullptr;
  PedestrianCrowd* full = nullptr;
  platform::GameObject* eye = nullptr;

  void buildPair(int node) {
    loadScene("Walk", [&](platform::Scene& scene) {
      eye = &scene.createObject("Eye");
      eye->setPosition({-1000, 1.7f, 0});
      for (PedestrianCrowd** c : {&plain, &full}) {
        *c = &scene.createObject("Crowd").addComponent<PedestrianCrowd>();
        (*c)->graph = &graph;
        (*c)->vehicles = &vehicles;
        (*c)->add(scene.createObject("Walker"), node);
      }
      plain->focus = eye;
      // Nobody gathered nearer the eye: the two walkers start alike and stay on their ways.
      plain->settings.gatherFar = plain->settings.gatherNear = 1e6f;
    });
  }
  const PedestrianCrowd::Walker& plainWalker() const { return plain->walkers()[0]; }
  const PedestrianCrowd::Walker& fullWalker() const { return full->walkers()[0]; }
  /// The most a walker of this crowd goes in one physics step of the full walk.
  static float mostPerStep(const PedestrianCrowd& c) {
    const platform::PedestrianSettings& s = c.settings;
    return s.walkSpeed * (1 + s.speedSpread) * 1.6f * 0.02f;
  }
};

TEST_F(FarWalkerTest, AFarWalkerGoesTheSameWaysAsAWalkerInSightOnTheSidewalksAndZebras) {
  std::vector<int> corners;  // every third walk node a walker can start from
  for (size_t n = 0; n < graph.walkNodes().size(); ++n)
    if (!graph.walkNodes()[n].lanes.empty() && n % 3 == 0) corners.push_back(int(n));
  ASSERT_GE(corners.size(), 4u);
  for (const int node : corners) {
    SCOPED_TRACE(testing::Message() << "from walk node " << node);
    buildPair(node);
    std::vector<int> plainLanes, fullLanes;
    float farthestApart = 0;
    for (int f = 0; f < 60 * 240; ++f) {
      step();
      if (f > 0) {
        ASSERT_TRUE(plainWalker().far) << f;  // from the first physics step on
      }
      ASSERT_FALSE(fullWalker().far) << f;
      for (const auto* w : {&plainWalker(), &fullWalker()}) {
        std::vector<int>& lanes = w == &plainWalker() ? plainLanes : fullLanes;
        if (lanes.empty() || lanes.back() != w->lane) lanes.push_back(w->lane);
      }
      const glm::vec2 p = plainWalker().position;
      const float fromCentre = std::min(std::fabs(p.x), std::fabs(p.y));
      if (fromCentre < 6.0f) {
        ASSERT_NEAR(std::max(std::fabs(p.x), std::fabs(p.y)), 8.0f, 2.0f) << "on the road at " << f;
      }
      farthestApart = std::max(farthestApart, glm::length(p - fullWalker().position));
    }
    // The same lanes in the same order; he keeps up with the other within a few metres.
    ASSERT_GE(fullLanes.size(), 4u);
    const size_t compared = std::min(plainLanes.size(), fullLanes.size()) - 1;
    EXPECT_TRUE(std::equal(fullLanes.begin(), fullLanes.begin() + std::ptrdiff_t(compared), plainLanes.begin()));
    EXPECT_LT(farthestApart, 4.0f);
  }
}

TEST_F(FarWalkerTest, AFarWalkerMovesAtHisPaceAndGoesOnWithoutAJumpOnceInSight) {
  buildPair(5);
  const int every = plain->settings.farStepEvery;
  glm::vec2 last = plainWalker().position;
  int still = 0;
  for (int f = 0; f < 60 * 10; ++f) {
    step();
    const float moved = glm::length(plainWalker().position - last);
    last = plainWalker().position;
    // Now and then a few steps' worth at once, never more.
    ASSERT_LE(moved, mostPerStep(*plain) * float(every) + 1e-4f) << f;
    still += moved == 0.0f ? 1 : 0;
  }
  EXPECT_GT(still, 60 * 10 / 2);  // most frames he stands: a step in `every` moves him
  // The eye comes round the corner 20 m from him, looking his way: he is in sight at once.
  const glm::vec2 at = plainWalker().position;
  eye->setPosition({at.x + 20, 1.7f, at.y});
  eye->lookAt({at.x, 1.7f, at.y});
  for (int f = 0; f < 60 * 5; ++f) {
    step();
    if (f > 0) {
      ASSERT_FALSE(plainWalker().far) << f;  // from the next physics step on
    }
    const float moved = glm::length(plainWalker().position - last);
    last = plainWalker().position;
    // Frames without a step move nobody; a frame of two steps moves him two steps' worth.
    ASSERT_LE(moved, 2 * mostPerStep(*plain) + 1e-4f) << "a jump " << f << " frames after coming in sight";
  }
}

TEST_F(FarWalkerTest, WalkersNearTheFocusOrInSightOfTheEyeWalkTheFullWay) {
  struct Case {
    const char* where;
    glm::vec3 eyeAt;
    glm::vec3 looking;  // a point the eye looks at
    bool far;
  };
  // The walker starts at a walk node near (x, z) = (8, 8): the eye's distance and heading say.
  const Case cases[] = {
      {"focus beside him", {10, 1.7f, 10}, {100, 1.7f, 10}, false},
      {"looking at him from 100 m", {108, 1.7f, 8}, {0, 1.7f, 8}, false},
      {"looking away 60 m off", {68, 1.7f, 8}, {200, 1.7f, 8}, true},
      {"looking at him from beyond the fog", {8, 1.7f, 150}, {8, 1.7f, 0}, true},
  };
  int node = -1;
  for (size_t n = 0; n < graph.walkNodes().size(); ++n)
    if (glm::length(graph.walkNodes()[n].at - glm::vec2(8, 8)) < 3) node = int(n);
  ASSERT_GE(node, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    buildPair(node);
    eye->setPosition(c.eyeAt);
    eye->lookAt(c.looking);
    step();
    EXPECT_EQ(plainWalker().far, c.far);
  }
  // A camera looking at him from 100 m, while the focus looks away 60 m off: he is in its
  // sight while it is on; switched off, it sees nothing and the focus's own view counts.
  for (const bool cameraOn : {true, false}) {
    SCOPED_TRACE(cameraOn ? "camera on" : "camera off");
    buildPair(node);
    eye->setPosition({68, 1.7f, 8});
    eye->lookAt({200, 1.7f, 8});
    auto& camera = engine->scenes().activeScene()->createObject("Camera");
    camera.setPosition({108, 1.7f, 8});
    camera.lookAt({0, 1.7f, 8});
    camera.setActive(cameraOn);
    plain->viewer = &camera;
    step(2);
    EXPECT_EQ(plainWalker().far, !cameraOn);
  }
}

}  // namespace
