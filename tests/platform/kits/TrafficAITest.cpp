#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RoadFixtures.h"
#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/ArcadeVehicle.h"
#include "platform/kits/PedestrianCrowd.h"
#include "platform/kits/RoadGraph.h"
#include "platform/kits/TrafficAI.h"
#include "platform/kits/TrafficAgent.h"
#include "platform/kits/VehicleController.h"

using platform::GameObject;
using platform::LaneKind;
using platform::TrafficAI;
using platform::TrafficSettings;
using platform::TurnKind;

namespace {

// The plus of two streets; the lane heading +z into the crossing runs from z = -90 to z = -10.
class TrafficAITest : public testing_support::EngineFixture {
 protected:
  platform::RoadGraph graph = plusWithSidewalks();
  TrafficAI* traffic = nullptr;
  platform::PedestrianCrowd* crowd = nullptr;
  std::vector<GameObject*> cars;
  GameObject* standing = nullptr;  // a car left in the lane, nobody driving it
  GameObject* walker = nullptr;

  static platform::RoadGraph plusWithSidewalks() {
    platform::RoadNetwork net;
    net.streets = {{{0, -100}, {0, 100}}, {{-100, 0}, {100, 0}}};
    net.junctions = {{{0, 0}, true}};
    net.sidewalkAt = [](glm::vec2) { return true; };
    return platform::RoadGraph::build(net);
  }

  /// `count` AI cars, optionally a car standing at `standAt`, a walker, and something to stop for
  /// that is at `lostAt`; no population keeping.
  void build(int count, const glm::vec3* standAt = nullptr, bool withWalker = false, const glm::vec3* lostAt = nullptr) {
    loadScene("Traffic", [&](platform::Scene& scene) {
      auto& root = scene.createObject("Traffic");
      traffic = &root.addComponent<TrafficAI>();
      traffic->graph = &graph;
      crowd = &root.addComponent<platform::PedestrianCrowd>();
      crowd->graph = &graph;
      crowd->vehicles = &traffic->footprints();
      traffic->crowd = crowd;
      for (int k = 0; k < count; ++k) {
        cars.push_back(&scene.createObject("Car" + std::to_string(k)));
        traffic->add(*cars.back(), TrafficAI::Kind::Car, {0.9f, 2.2f});
      }
      if (lostAt) {  // before the standing car: what comes after it must not be lost with it
        auto& lost = scene.createObject("Lost");
        lost.setPosition(*lostAt);
        traffic->obstacles.push_back({&lost, {0.3f, 0.3f}, false});
      }
      if (standAt) {
        standing = &scene.createObject("LeftCar");
        standing->setPosition(*standAt);
        traffic->obstacles.push_back({standing, {0.9f, 2.2f}, false});
      }
      if (withWalker) {
        walker = &scene.createObject("Walker");
        crowd->add(*walker, 0);
      }
    });
  }

  int laneHeading(glm::vec2 dir, float at) const {
    return graph.nearest(glm::vec2(dir.y, -dir.x) * 1.75f + dir * at, platform::kRoadLanes).lane;
  }
  int turnFrom(int lane, TurnKind kind) const {
    for (int t : graph.lane(lane).next)
      if (graph.lane(t).turn == kind) return t;
    return -1;
  }
  float bumperGap(size_t a, glm::vec2 b, float bHalf) const {
    const auto& v = traffic->vehicles()[a];
    return glm::length(v.position - b) - v.halfSize.y - bHalf;
  }
};

TEST_F(TrafficAITest, ACarStopsBehindAStandingCarAndKeepsItsDistance) {
  const glm::vec3 stand{1.75f, 0, -20};
  build(1, &stand);
  traffic->obstacles[0].halfSize = {0.9f, 2.2f};
  traffic->settings.passAfter = 1000;  // wait behind it for good
  traffic->place(0, laneHeading({0, 1}, -80), 0);
  float closest = 1e9f;
  for (int k = 0; k < 60 * 20; ++k) {
    step();
    closest = std::min(closest, bumperGap(0, {stand.x, stand.z}, 2.2f));
  }
  EXPECT_LT(traffic->vehicles()[0].speed, 0.05f);
  EXPECT_GT(closest, 0.5f);                                       // never touched
  EXPECT_LT(bumperGap(0, {stand.x, stand.z}, 2.2f), 2.0f + 1.5f);  // stands about the gap behind
  EXPECT_TRUE(traffic->vehicles()[0].stoppedByObstacle);
  EXPECT_EQ(standing->position(), stand);  // nobody moved the standing car
}

// Whichever way its lanes run, a car finds what stands ahead on them: on its own lane, and on
// the lane it turns onto.
TEST_F(TrafficAITest, ACarStopsBehindAStandingCarWhicheverWayItHeadsAndTurns) {
  struct Case {
    glm::vec2 heading;
    TurnKind turn;
  };
  const Case cases[] = {{{0, 1}, TurnKind::Straight}, {{0, -1}, TurnKind::Straight}, {{1, 0}, TurnKind::Straight},
                        {{-1, 0}, TurnKind::Straight}, {{0, 1}, TurnKind::Right},     {{1, 0}, TurnKind::Left}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading.x << ", " << c.heading.y << " turn " << int(c.turn));
    cars.clear();
    const int lane = laneHeading(c.heading, -80);
    const int turn = turnFrom(lane, c.turn);
    ASSERT_GE(turn, 0);
    // On its own lane 40 m on, or 12 m into the lane after the turn.
    const platform::Lane& on = c.turn == TurnKind::Straight ? graph.lane(lane) : graph.lane(graph.lane(turn).next[0]);
    const glm::vec2 at = on.pointAt(c.turn == TurnKind::Straight ? 50.0f : 12.0f);
    const glm::vec3 stand{at.x, 0, at.y};
    build(1, &stand);
    traffic->settings.passAfter = 1000;  // wait behind it for good
    traffic->place(0, lane, 10, turn);
    float closest = 1e9f;
    for (int k = 0; k < 60 * 25; ++k) {
      step();
      closest = std::min(closest, bumperGap(0, at, 0.9f));
    }
    EXPECT_GT(closest, 0.5f);  // never touched
    EXPECT_LT(traffic->vehicles()[0].speed, 0.05f);
    EXPECT_LT(bumperGap(0, at, 2.2f), 2.0f + 1.5f);  // stands about the gap behind
    EXPECT_TRUE(traffic->vehicles()[0].stoppedByObstacle);
  }
}

// Something it looks out for that is at no definite place (not finite) neither hides what stands
// ahead nor stops the car itself.
TEST_F(TrafficAITest, ACarStopsBehindAStandingCarWhateverElseIsAtNoDefinitePlace) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const glm::vec3 lostAt[] = {{nan, 0, 0}, {0, 0, nan}, {inf, 0, -30}, {1.75f, 0, -inf}, {-inf, 0, inf}};
  const glm::vec3 stand{1.75f, 0, -20};
  for (const glm::vec3& lost : lostAt) {
    SCOPED_TRACE(testing::Message() << "something at " << lost.x << ", " << lost.z);
    cars.clear();
    build(2, &stand, false, &lost);
    traffic->settings.passAfter = 1000;  // wait behind it for good
    traffic->place(0, laneHeading({0, 1}, -80), 0);
    traffic->place(1, laneHeading({0, 1}, -80), 20);
    float closest = 1e9f;
    for (int k = 0; k < 60 * 20; ++k) {
      step();
      closest = std::min(closest, bumperGap(1, {stand.x, stand.z}, 2.2f));
    }
    EXPECT_GT(closest, 0.5f);  // never touched
    EXPECT_LT(bumperGap(1, {stand.x, stand.z}, 2.2f), 2.0f + 1.5f);  // stands about the gap behind
    EXPECT_TRUE(traffic->vehicles()[1].stoppedByObstacle);
    EXPECT_LT(bumperGap(0, traffic->vehicles()[1].position, 2.2f), 2.0f + 1.5f);  // and the one behind it too
  }
}

TEST_F(TrafficAITest, AQueueStopsBehindTheCarAheadAtEveryStartingSpeed) {
  const glm::vec3 stand{1.75f, 0, -20};
  for (float speed : {0.0f, 6.0f, 12.5f}) {
    SCOPED_TRACE(speed);
    cars.clear();
    build(3, &stand);
    traffic->settings.passAfter = 1000;
    for (size_t k = 0; k < 3; ++k) {
      traffic->place(k, laneHeading({0, 1}, -80), 60.0f - 15.0f * float(k));
      const_cast<TrafficAI::Vehicle&>(traffic->vehicles()[k]).speed = speed;
    }
    float closest = 1e9f;
    for (int f = 0; f < 60 * 25; ++f) {
      step();
      for (size_t k = 1; k < 3; ++k) closest = std::min(closest, bumperGap(k, traffic->vehicles()[k - 1].position, 2.2f));
    }
    EXPECT_GT(closest, 0.5f);
    for (size_t k = 0; k < 3; ++k) EXPECT_LT(traffic->vehicles()[k].speed, 0.05f);
  }
}

TEST_F(TrafficAITest, ACarStopsForAWalkerOnTheZebraAndDrivesOnWhenHeHasCrossed) {
  build(1, nullptr, true);
  // The zebra over the south arm, 8 m from the centre: the walker stands on it mid-road.
  int zebra = -1;
  for (int c : graph.junctions()[0].crossings)
    if (graph.lane(c).pointAt(0).y < -7) zebra = c;
  ASSERT_GE(zebra, 0);
  auto& w = const_cast<platform::PedestrianCrowd::Walker&>(crowd->walkers()[0]);
  w.lane = zebra;
  w.forward = graph.lane(zebra).pointAt(0).x > 0;  // crossing towards -x, over the lane heading +z
  w.position = {1.75f, -8};
  w.state = platform::PedestrianCrowd::State::Walking;
  traffic->place(0, laneHeading({0, 1}, -80), 20, turnFrom(laneHeading({0, 1}, -80), TurnKind::Straight));
  float closest = 1e9f;
  bool stopped = false;
  for (int k = 0; k < 60 * 30; ++k) {
    step();
    if (traffic->footprints().empty()) continue;  // no physics step yet
    const auto& car = traffic->vehicles()[0];
    const platform::VehicleFootprint& f = traffic->footprints()[0];
    if (!f.touches(crowd->walkers()[0].position, 0.3f, 0.0f))
      closest = std::min(closest, glm::length(car.position - crowd->walkers()[0].position));
    else
      ADD_FAILURE() << "the car touched the walker at " << k;
    stopped = stopped || car.speed < 0.05f;
  }
  EXPECT_TRUE(stopped);
  EXPECT_NE(crowd->walkers()[0].state, platform::PedestrianCrowd::State::Down);
  EXPECT_GT(traffic->vehicles()[0].position.y, 10.0f);  // through the junction once he had crossed
}

TEST_F(TrafficAITest, ACarLeftInTheLaneIsDrivenRoundAndStaysWhereItWasLeft) {
  const glm::vec3 stand{1.75f, 0, -50};  // mid-block, in the lane heading +z
  build(1, &stand);
  const int lane = laneHeading({0, 1}, -80);
  traffic->place(0, lane, 5, turnFrom(lane, TurnKind::Straight));
  float closest = 1e9f, widest = 0;
  for (int k = 0; k < 60 * 30; ++k) {
    step();
    closest = std::min(closest, bumperGap(0, {stand.x, stand.z}, 0.0f));
    widest = std::max(widest, traffic->vehicles()[0].side);
    if (traffic->footprints().empty()) continue;  // no physics step yet
    ASSERT_FALSE(traffic->footprints()[0].touches({stand.x, stand.z}, 0.0f, 0.9f)) << "hit at frame " << k;
  }
  EXPECT_GT(widest, 3.0f);                               // round it in the other lane
  EXPECT_GT(traffic->vehicles()[0].position.y, -30.0f);  // and on past it
  EXPECT_NEAR(traffic->vehicles()[0].side, 0.0f, 0.01f);  // back in its own lane
  EXPECT_EQ(standing->position(), stand);
}

TEST_F(TrafficAITest, CarsPullOverForTheVehicleTheyYieldTo) {
  const glm::vec3 start{1.75f, 0, -88};
  build(1, &start);
  traffic->obstacles[0].yieldTo = true;
  const int lane = laneHeading({0, 1}, -80);
  traffic->place(0, lane, 50);
  bool pulledOver = false;
  for (int k = 0; k < 60 * 7; ++k) {
    // The motorcade comes up the same lane at 10 m/s.
    standing->setPosition(start + glm::vec3(0, 0, 10.0f * float(k) / 60.0f));
    step();
    if (traffic->vehicles()[0].side < -2.0f && traffic->vehicles()[0].speed < 0.5f) pulledOver = true;
    if (traffic->footprints().size() < 2) continue;  // no physics step yet
    ASSERT_FALSE(traffic->footprints()[0].touches(traffic->footprints()[1].centre, 0.0f, 0.9f)) << k;
  }
  EXPECT_TRUE(pulledOver);
}

struct MeetCase {
  const char* name;
  std::vector<std::pair<glm::vec2, TurnKind>> cars;  // heading in, way through
};

class TrafficMeetingTest : public TrafficAITest, public ::testing::WithParamInterface<MeetCase> {};

TEST_P(TrafficMeetingTest, CarsMeetingAtAJunctionAllGetThrough) {
  build(int(GetParam().cars.size()));
  for (size_t k = 0; k < GetParam().cars.size(); ++k) {
    const auto& [dir, kind] = GetParam().cars[k];
    const int lane = laneHeading(dir, -60.0f);
    traffic->place(k, lane, graph.lane(lane).length - 25.0f - float(k % 2), turnFrom(lane, kind));
  }
  std::vector<char> through(GetParam().cars.size(), 0);
  for (int f = 0; f < 60 * 40 && std::count(through.begin(), through.end(), 1) < int(through.size()); ++f) {
    step();
    for (size_t k = 0; k < through.size(); ++k) {
      const auto& v = traffic->vehicles()[k];
      if (glm::length(v.position) > 30 && graph.lane(v.plan[0]).kind == LaneKind::Driving && v.s > 15) through[k] = 1;
      for (size_t j = k + 1; j < through.size(); ++j)
        ASSERT_GT(glm::length(v.position - traffic->vehicles()[j].position), 1.8f) << k << " hit " << j << " at " << f;
    }
  }
  for (size_t k = 0; k < through.size(); ++k) EXPECT_TRUE(through[k]) << "car " << k;
  EXPECT_EQ(traffic->junctions().grantedIn(0), 0);  // all out of it, none holding it
}

using K = TurnKind;
const glm::vec2 kN{0, 1}, kS{0, -1}, kE{1, 0}, kW{-1, 0};
INSTANTIATE_TEST_SUITE_P(
    Arrivals, TrafficMeetingTest,
    ::testing::Values(MeetCase{"TwoCrossing", {{kN, K::Straight}, {kE, K::Straight}}},
                      MeetCase{"TwoLeftAcross", {{kN, K::Left}, {kS, K::Straight}}},
                      MeetCase{"ThreeWays", {{kN, K::Straight}, {kE, K::Left}, {kW, K::Right}}},
                      MeetCase{"FourStraight", {{kN, K::Straight}, {kE, K::Straight}, {kS, K::Straight}, {kW, K::Straight}}},
                      MeetCase{"FourLeft", {{kN, K::Left}, {kE, K::Left}, {kS, K::Left}, {kW, K::Left}}},
                      MeetCase{"FourMixed", {{kN, K::Right}, {kE, K::Left}, {kS, K::Straight}, {kW, K::Left}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

glm::vec2 flatOf(glm::vec3 p) { return {p.x, p.z}; }

// The level of detail: cars driven through their controllers on two long streets crossing at
// the origin; near the focus they drive on their vehicle model, far from it along their lanes.
class TrafficLevelOfDetailTest : public testing_support::EngineFixture {
 protected:
  platform::RoadGraph graph = [] {
    platform::RoadNetwork net;
    net.streets = {{{0, -500}, {0, 500}}, {{-500, 0}, {500, 0}}};
    net.junctions = {{{0, 0}, false}};
    return platform::RoadGraph::build(net);
  }();
  TrafficAI* traffic = nullptr;
  GameObject* focus = nullptr;
  GameObject* standing = nullptr;
  std::vector<GameObject*> cars;

  /// `count` cars on controllers, the focus at `focusAt`, optionally a car left standing.
  void build(int count, glm::vec3 focusAt, const glm::vec3* standAt = nullptr) {
    cars.clear();
    loadScene("Traffic", [&](platform::Scene& scene) {
      auto& root = scene.createObject("Traffic");
      traffic = &root.addComponent<TrafficAI>();
      traffic->graph = &graph;
      focus = &scene.createObject("Focus");
      focus->setPosition(focusAt);
      traffic->focus = focus;
      for (int k = 0; k < count; ++k) {
        cars.push_back(&scene.createObject("Car" + std::to_string(k)));
        cars.back()->addComponent<platform::TrafficAgent>();
        cars.back()->addComponent<platform::VehicleController>();
        traffic->add(*cars.back(), TrafficAI::Kind::Car, {0.9f, 2.2f});
      }
      if (standAt) {
        standing = &scene.createObject("LeftCar");
        standing->setPosition(*standAt);
        traffic->obstacles.push_back({standing, {0.9f, 2.2f}, false});
      }
    });
  }
  int northbound() const { return graph.nearest({1.75f, -300}, platform::kRoadLanes).lane; }
  const TrafficAI::Vehicle& car(size_t k) const { return traffic->vehicles()[k]; }
  float distanceToFocus(size_t k) const { return glm::length(car(k).position - flatOf(focus->position())); }
  float yawOf(size_t k) const {
    const glm::vec3 f = cars[k]->forward();
    return std::atan2(f.x, f.z);
  }
  /// What the car's own controller says when it drives, else the AI.
  float speedOf(size_t k) const {
    const auto* controller = cars[k]->getComponent<platform::VehicleController>();
    return controller->resting() ? car(k).speed : controller->speed();
  }
};

TEST_F(TrafficLevelOfDetailTest, AFarQueueKeepsItsLaneAndItsGapsAndNeverRunsIntoTheCarAhead) {
  const glm::vec3 stand{1.75f, 0, -250};  // far down the street from the focus
  for (float speed : {0.0f, 6.0f, 12.5f}) {
    SCOPED_TRACE(speed);
    build(4, {0, 0, 300}, &stand);
    traffic->settings.passAfter = 1000;  // they wait behind it for good
    for (size_t k = 0; k < 4; ++k) traffic->place(k, northbound(), 190.0f - 15.0f * float(k), -1, speed);
    float closest = 1e9f;
    for (int f = 0; f < 60 * 25; ++f) {
      step();
      for (size_t k = 0; k < 4; ++k) {
        ASSERT_TRUE(car(k).resting) << k << " at " << f;
        ASSERT_TRUE(cars[k]->getComponent<platform::VehicleController>()->resting());
        ASSERT_NEAR(car(k).position.x, 1.75f, 1e-3f) << k << " left its lane at " << f;
        // Out of sight its object is moved only when it looks, so it trails a little at most.
        ASSERT_LT(glm::length(flatOf(cars[k]->position()) - car(k).position),
                  12.5f * traffic->settings.restingLookEvery + 0.05f) << k;
        const glm::vec2 ahead = k == 0 ? glm::vec2(stand.x, stand.z) : car(k - 1).position;
        closest = std::min(closest, glm::length(ahead - car(k).position) - 4.4f);
      }
    }
    EXPECT_GT(closest, 0.5f);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_LT(car(k).speed, 0.05f) << k;
      const glm::vec2 ahead = k == 0 ? glm::vec2(stand.x, stand.z) : car(k - 1).position;
      // The first keeps room to steer round the standing car, as it would near the focus.
      const float keepBack = k == 0 ? 5.0f : 0.0f;
      EXPECT_LT(glm::length(ahead - car(k).position) - 4.4f, traffic->settings.minGap + keepBack + 1.5f) << k << " closed up";
    }
  }
}

struct PassCase {
  const char* name;
  glm::vec3 focus;
  TurnKind turn;  // at the junction
};

class TrafficPassingTheFocusTest : public TrafficLevelOfDetailTest, public ::testing::WithParamInterface<PassCase> {};

// Whether it comes onto its vehicle model or leaves it, a car goes on where it was, the way it
// was facing, at the speed it had; it switches where the distance says, with the margin between.
TEST_P(TrafficPassingTheFocusTest, ACarSwitchesModelWithoutAJumpInPlaceHeadingOrSpeed) {
  build(1, GetParam().focus);
  traffic->settings.modelRadius = 60;       // the places above are for this reach
  traffic->settings.sightDistance = 1e4f;  // its object moves at every step, near or far
  const int lane = northbound();
  traffic->place(0, lane, 250, [&] {
    for (int t : graph.lane(lane).next)
      if (graph.lane(t).turn == GetParam().turn) return t;
    return -1;
  }(), 12.0f);
  const float near = traffic->settings.modelRadius, far = near + traffic->settings.modelMargin;
  step();
  glm::vec2 lastAt = flatOf(cars[0]->position());
  float lastYaw = yawOf(0), lastSpeed = speedOf(0);
  bool lastResting = car(0).resting;
  int switches = 0;
  for (int f = 0; f < 60 * 45; ++f) {
    step();
    const glm::vec2 at = flatOf(cars[0]->position());
    const float speed = speedOf(0), yaw = yawOf(0);
    // One physics step at most per frame.
    ASSERT_LT(glm::length(at - lastAt), std::max(speed, lastSpeed) * 0.02f + 0.02f) << "jumped at " << f;
    ASSERT_LT(std::fabs(std::remainder(yaw - lastYaw, glm::two_pi<float>())), glm::radians(2.5f)) << "turned at " << f;
    ASSERT_LT(std::fabs(speed - lastSpeed), traffic->settings.maxBraking * 0.02f + 0.05f) << "speed at " << f;
    if (car(0).resting != lastResting) {
      ++switches;
      const float d = distanceToFocus(0);
      // Decided at the start of a step, from where the step before left it.
      if (car(0).resting) EXPECT_TRUE(d > far && d < far + 1.0f) << "left its model at " << d << " m";
      else EXPECT_TRUE(d <= near && d > near - 1.0f) << "took its model at " << d << " m";
    }
    ASSERT_EQ(cars[0]->getComponent<platform::VehicleController>()->resting(), car(0).resting);
    lastAt = at, lastYaw = yaw, lastSpeed = speed, lastResting = car(0).resting;
  }
  EXPECT_EQ(switches, 2);  // onto its model as it came near, off it again as it went
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TrafficPassingTheFocusTest,
    ::testing::Values(PassCase{"StraightBy", {12, 0, -150}, TurnKind::Straight},
                      PassCase{"ThroughTheJunction", {-20, 0, 20}, TurnKind::Straight},
                      // The edge of the model's reach crosses the turn.
                      PassCase{"RoundARightTurn", {66, 0, 6}, TurnKind::Right},
                      PassCase{"RoundALeftTurn", {-64, 0, -6}, TurnKind::Left}),
    [](const auto& info) { return std::string(info.param.name); });

// Out of the viewer's sight, well behind it, a car keeps its model only near the focus; it takes
// it again as the viewer turns to it, and a viewer switched off counts as the focus's own view.
TEST_F(TrafficLevelOfDetailTest, WellBehindTheViewerOnlyANearCarKeepsItsModel) {
  struct Case {
    float along;          // metres up the street from the focus
    bool viewerNorth;     // the viewer faces up the street, else down it
    bool viewerSwitchedOff;  // then the focus's facing counts: down the street
    bool resting;
  };
  for (const Case c : {Case{60, true, false, false}, Case{60, false, false, true}, Case{-20, true, false, false},
                       Case{-50, true, false, true}, Case{-50, false, false, false}, Case{100, true, false, true},
                       Case{60, true, true, true}, Case{-50, true, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.along << " m, viewer " << (c.viewerNorth ? "north" : "south")
                                    << (c.viewerSwitchedOff ? ", switched off" : ""));
    const glm::vec3 focusAt{8, 0, -190};  // across from where the car is put with `along` 0
    const glm::vec3 stand{1.75f, 0, -190 + c.along + 8};  // right ahead: the car stands where it is put
    build(1, focusAt, &stand);
    GameObject* viewer = &engine->scenes().activeScene()->createObject("Viewer");
    auto face = [&](bool north) {
      viewer->setRotation(glm::angleAxis(north ? 0.0f : glm::pi<float>(), glm::vec3(0, 1, 0)));
    };
    viewer->setPosition(focusAt + glm::vec3(0, 2, 0));
    face(c.viewerNorth);
    focus->setRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    viewer->setActive(!c.viewerSwitchedOff);
    traffic->viewer = viewer;
    traffic->settings.passAfter = 1000;
    traffic->settings.modelRadius = 90;  // the places above are for this reach
    traffic->place(0, northbound(), 300 + c.along);
    step(6);
    for (int f = 0; f < 30; ++f) {
      step();
      ASSERT_EQ(car(0).resting, c.resting) << "at frame " << f;
    }
    if (c.viewerSwitchedOff || std::fabs(c.along) > 90 || std::fabs(c.along) < 30) continue;
    face(!c.viewerNorth);  // the viewer turns round
    step(3);
    EXPECT_EQ(car(0).resting, !c.resting) << "once the viewer turned round";
  }
}

// A car off to the side of the viewer's picture, as much as behind it, keeps its model only near
// the focus; the viewer turning to it gives it its model again, and it keeps it until the viewer
// has turned well away. The car stands 50 m up the street, 7 degrees west of north from the eye.
TEST_F(TrafficLevelOfDetailTest, OutOfTheViewersPictureOnlyANearCarKeepsItsModel) {
  struct Case {
    float viewerYaw;  // degrees east of north
    bool resting;
  };
  const float offCar = glm::degrees(std::atan2(6.25f, 50.0f));  // the car west of north, from the eye
  for (const Case c : {Case{0, false}, Case{40, false}, Case{-60, false}, Case{90, true}, Case{-90, true}, Case{180, true}}) {
    SCOPED_TRACE(testing::Message() << "viewer at " << c.viewerYaw << " degrees");
    const glm::vec3 focusAt{8, 0, -190};
    const glm::vec3 stand{1.75f, 0, -190 + 50 + 8};  // right ahead: the car stands where it is put
    build(1, focusAt, &stand);
    GameObject* viewer = &engine->scenes().activeScene()->createObject("Viewer");
    auto face = [&](float yaw) { viewer->setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0))); };
    viewer->setPosition(focusAt + glm::vec3(0, 2, 0));
    face(c.viewerYaw);
    traffic->viewer = viewer;
    traffic->settings.passAfter = 1000;
    traffic->place(0, northbound(), 300 + 50);
    for (int f = 0; f < 30; ++f) {
      step();
      ASSERT_EQ(car(0).resting, c.resting) << "at frame " << f;
    }
    const TrafficSettings& settings = traffic->settings;
    if (c.resting) {
      face(-offCar + settings.unseenAngle - 5);  // just inside the picture's edge
      step(3);
      EXPECT_FALSE(car(0).resting) << "once the viewer turned to it";
    } else {
      face(-offCar + settings.unseenAngle + settings.unseenAngleMargin / 2);  // just beyond the edge
      step(3);
      EXPECT_FALSE(car(0).resting) << "in the margin";
      face(-offCar + settings.unseenAngle + settings.unseenAngleMargin + 5);
      step(3);
      EXPECT_TRUE(car(0).resting) << "once the viewer turned well away";
    }
  }
}

// Cars come onto the road out of sight: of the viewer, or of the focus once the viewer is
// switched off (the on-foot camera while the hero drives), wherever the viewer was left.
TEST_F(TrafficLevelOfDetailTest, ACarComesOntoTheRoadOutOfSightOfWhoeverLooks) {
  for (const bool viewerOn : {true, false}) {
    SCOPED_TRACE(viewerOn ? "viewer on" : "viewer switched off");
    build(1, {8, 0, 0});
    GameObject* viewer = &engine->scenes().activeScene()->createObject("Viewer");
    viewer->setPosition({8, 2, 0});
    // The viewer looks up the street, the focus down it; the one that counts sees one way only.
    viewer->setRotation(glm::angleAxis(0.0f, glm::vec3(0, 1, 0)));
    focus->setRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    viewer->setActive(viewerOn);
    traffic->viewer = viewer;
    traffic->wanted = 1;
    const glm::vec2 facing = viewerOn ? glm::vec2(0, 1) : glm::vec2(0, -1);
    int spawns = 0;
    bool wasActive = false, filled = false;
    for (int f = 0; f < 60 * 60; ++f) {
      step();
      const TrafficAI::Vehicle& v = car(0);
      if (v.active && !wasActive) {
        // The streets' first fill, behind the loading screen, may put it anywhere.
        if (filled) {
          ++spawns;
          const glm::vec2 rel = v.position - glm::vec2(8, 0);
          EXPECT_FALSE(glm::length(rel) < traffic->settings.sightDistance - 2.0f && glm::dot(rel, facing) > -13.0f)
              << "came on in sight at " << v.position.x << ", " << v.position.y;
        }
        filled = true;
      }
      wasActive = v.active;
      if (v.active && f % 30 == 0) {
        traffic->remove(0);  // taken off again: another comes on somewhere
        wasActive = false;
      }
    }
    EXPECT_GT(spawns, 20);
  }
}

// Between the two distances a car keeps what it drives on, whichever side it came from.
// A resting car's body follows it at every step where someone may see it; well behind the
// viewer it is moved only when the car looks, and never trails by more than one look's travel.
// Beyond the fog the car itself is stepped only when it looks, its body with it.
TEST_F(TrafficLevelOfDetailTest, ARestingCarsBodyFollowsItAtEveryStepOnlyWhereItMayBeSeen) {
  struct Case {
    float along;       // metres up the street from the focus
    bool viewerNorth;  // the viewer faces up the street, else down it
    bool everyStep;
    bool farStepped = false;
  };
  for (const Case c : {Case{95, true, true}, Case{95, false, false}, Case{-60, true, false}, Case{130, true, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.along << " m, viewer " << (c.viewerNorth ? "north" : "south"));
    const glm::vec3 focusAt{8, 0, -190};  // across from where the car is put with `along` 0
    build(1, focusAt);
    GameObject* viewer = &engine->scenes().activeScene()->createObject("Viewer");
    viewer->setPosition(focusAt + glm::vec3(0, 2, 0));
    viewer->setRotation(glm::angleAxis(c.viewerNorth ? 0.0f : glm::pi<float>(), glm::vec3(0, 1, 0)));
    traffic->viewer = viewer;
    traffic->place(0, northbound(), 310 + c.along, -1, 10.0f);
    step(6);
    glm::vec2 last = flatOf(cars[0]->position());
    const glm::vec2 start = last;
    float mostBehind = 0;
    int moves = 0;
    const int frames = 40;
    // Deep in the fog it looks more seldom.
    const TrafficSettings& settings = traffic->settings;
    const float lookEvery = std::fabs(c.along) > settings.farLookFrom ? settings.farLookEvery : settings.restingLookEvery;
    for (int f = 0; f < frames; ++f) {  // within sight of the focus all along
      step();
      ASSERT_TRUE(car(0).resting) << "at frame " << f;
      const glm::vec2 body = flatOf(cars[0]->position());
      const float behind = glm::length(body - car(0).position);
      moves += body == last ? 0 : 1;
      if (c.everyStep || c.farStepped) {
        ASSERT_LT(behind, 1e-3f) << "at frame " << f;
      } else {
        ASSERT_TRUE(body == last || behind < 1e-3f) << "moved between its looks at frame " << f;
        ASSERT_LT(behind, 10.0f * lookEvery + 0.05f) << "at frame " << f;
      }
      mostBehind = std::max(mostBehind, behind);
      last = body;
    }
    EXPECT_GT(last.y - start.y, 5.0f) << "it drove on";
    if (c.farStepped) {
      EXPECT_LE(moves, int(std::ceil(frames / 60.0f / traffic->settings.farLookEvery)) + 1) << "it was stepped between its looks";
    } else if (!c.everyStep) {
      EXPECT_GT(mostBehind, 0.15f) << "its body was moved at every step";
    }
  }
}

// A resting car looks ahead every so often, deep in the fog half as often; here each stands
// behind a car left in its lane.
TEST_F(TrafficLevelOfDetailTest, DeepInTheFogARestingCarLooksHalfAsOften) {
  for (const float along : {65.0f, 100.0f, 130.0f}) {
    SCOPED_TRACE(testing::Message() << along << " m");
    const glm::vec3 focusAt{8, 0, -190};
    const glm::vec3 stand{1.75f, 0, -190 + along + 8};
    build(1, focusAt, &stand);
    traffic->settings.passAfter = 1000;
    traffic->place(0, northbound(), 300 + along);
    step(6);
    int looks = 0, steps = 0;
    const double from = traffic->clock();
    double clock = from;
    for (int f = 0; f < 60 * 3; ++f) {
      step();
      if (traffic->clock() == clock) continue;  // no physics step in this frame
      clock = traffic->clock();
      ++steps;
      looks += car(0).looked ? 1 : 0;
    }
    ASSERT_TRUE(car(0).resting);
    const TrafficSettings& settings = traffic->settings;
    const double stepLength = (clock - from) / steps;
    const long every = std::lround(settings.restingLookEvery / stepLength) *
                       (along > settings.farLookFrom ? std::lround(settings.farLookEvery / settings.restingLookEvery) : 1);
    EXPECT_NEAR(looks, double(steps) / double(every), 1.0);
  }
}

// Far out of sight a car is stepped only when it looks, over the whole time since it last was,
// and so keeps up with one stepped at every step; coming into sight it is stepped at every step
// again, from where that one would be. Driving away from the focus, standing behind a car left
// in its lane, or coming towards the focus from beyond the fog.
TEST_F(TrafficLevelOfDetailTest, FarOutOfSightACarIsSteppedOnlyWhenItLooksAndKeepsUpWithOneSteppedEveryStep) {
  struct Case {
    const char* name;
    float startZ;       // where it is put on the northbound lane
    float speed;
    glm::vec3 focusAt;  // north of it: it comes into sight; south: it drives away
    bool standing;      // a car left in its lane 150 m on
  };
  const float sight = platform::TrafficSettings{}.sightDistance;
  for (const Case c : {Case{"away", -60, 12.5f, {8, 0, -200}, false}, Case{"from standing", -60, 0, {8, 0, -200}, false},
                       Case{"to a standing car", -60, 12.5f, {8, 0, -200}, true},
                       Case{"into sight", -200, 12.5f, {8, 0, 60}, false}}) {
    SCOPED_TRACE(c.name);
    // The same drive twice: stepped far out as the game does, then at every step.
    std::vector<glm::vec2> path[2];
    std::vector<bool> beyondSight;
    for (int run = 0; run < 2; ++run) {
      const glm::vec3 stand{1.75f, 0, c.startZ + 150};
      build(1, c.focusAt, c.standing ? &stand : nullptr);
      traffic->settings.passAfter = 1000;  // it waits behind the standing car for good
      if (run == 1) traffic->settings.farLookEvery = 0;
      traffic->place(0, northbound(), c.startZ + 500, -1, c.speed);
      for (int f = 0; f < 60 * 20; ++f) {
        step();
        ASSERT_TRUE(car(0).active);
        path[run].push_back(car(0).position);
        if (run == 0) beyondSight.push_back(distanceToFocus(0) > sight);
      }
    }
    // It trails by what it drives between two far looks at most, and is never ahead of it.
    const float oneLook = 12.5f * platform::TrafficSettings{}.farLookEvery + 0.5f;
    int farFrames = 0, farMoves = 0;
    for (size_t f = 1; f < path[0].size(); ++f) {
      const bool moved = path[0][f] != path[0][f - 1];
      const float behind = path[1][f].y - path[0][f].y;
      ASSERT_LT(std::fabs(behind), oneLook) << "at frame " << f << ": off the car stepped every step";
      if (beyondSight[f] && beyondSight[f - 1]) {
        ++farFrames;
        farMoves += moved ? 1 : 0;
      } else if (!beyondSight[f] && path[1][f] != path[1][f - 1]) {
        ASSERT_TRUE(moved) << "left where it was in sight, at frame " << f;
        ASSERT_LT(std::fabs(behind), 0.5f) << "at frame " << f << ": came into sight elsewhere";
      }
    }
    EXPECT_GT(farFrames, 60 * 5);
    if (!c.standing) {
      EXPECT_LE(farMoves, int(farFrames / 60.0f / platform::TrafficSettings{}.farLookEvery) + 2) << "stepped between its looks";
      EXPECT_GT(farMoves, int(farFrames / 60.0f / platform::TrafficSettings{}.farLookEvery) / 2) << "it drove on";
    } else {
      EXPECT_LT(path[0].back().y, c.startZ + 150 - 4.4f) << "ran into the standing car";
      EXPECT_NEAR(path[0].back().y, path[1].back().y, 0.5f) << "stands where the other stood";
    }
  }
}

// A car left far out of sight between its looks is taken up again at the very step that could
// show it: the player jumping into sight of it or right up to it, coming at it faster than any
// vehicle, or the fog lifting. Each happens just after it was left, with its next look far off.
TEST_F(TrafficLevelOfDetailTest, ACarLeftFarOutOfSightIsTakenUpAtTheStepThatCouldShowIt) {
  struct Case {
    const char* name;
    float jumpTo;       // metres short of it the focus jumps to; 0: none
    float approach;     // m/s the focus comes at it from then on
    float sightAfter;   // the fog's new distance; 0: as it was
  };
  for (const Case c : {Case{"into sight", 100, 0, 0}, Case{"to just in sight", 119, 0, 0},
                       Case{"onto its model", 30, 0, 0}, Case{"coming at it fast", 0, 60, 0},
                       Case{"the fog lifting", 0, 0, 300}}) {
    SCOPED_TRACE(c.name);
    build(1, {8, 0, -200});
    traffic->place(0, northbound(), 500 - 60, -1, 12.5f);  // 140 m out, driving away
    // Until it has looked, then has been left once.
    auto physicsStep = [&] {
      const double clock = traffic->clock();
      while (traffic->clock() == clock) step();
    };
    bool looked = false;
    for (int k = 0; k < 200 && !(looked && car(0).unrolled > 0); ++k) {
      physicsStep();
      looked = looked || car(0).looked;
      ASSERT_GT(distanceToFocus(0), traffic->settings.sightDistance);
    }
    ASSERT_GT(car(0).unrolled, 0.0f) << "never left far out";
    ASSERT_FALSE(car(0).looked);
    if (c.jumpTo > 0) focus->setPosition({8, 0, car(0).position.y - c.jumpTo});
    if (c.sightAfter > 0) traffic->settings.sightDistance = c.sightAfter;
    for (int k = 0; k < 60; ++k) {
      if (c.approach > 0) focus->setPosition(focus->position() + glm::vec3(0, 0, c.approach / 60.0f));
      physicsStep();
      const float d = distanceToFocus(0);
      if (d <= traffic->settings.sightDistance) {
        EXPECT_EQ(car(0).unrolled, 0.0f) << "left out at " << d << " m, step " << k;
      }
      if (d <= traffic->settings.modelRadius) {
        EXPECT_FALSE(car(0).resting) << "off its model at " << d << " m";
      }
      if (c.approach == 0) break;
    }
  }
}

// Whatever the player can run into is on its vehicle model, with its contacts, well before: a car
// meeting him head on while he rides flat out, one coming up behind him as he stands looking
// ahead, and one coming up behind him as he reverses towards it, each with the game's own reach.
TEST_F(TrafficLevelOfDetailTest, ACarThePlayerCanReachIsOnItsModelOverASecondBeforeTheyMeet) {
  struct Case {
    const char* name;
    float focusZ, focusSpeed;  // the player, moving up the street (+) or down it
    bool carNorthbound;
    float carZ;
  };
  const float fastest = 28.0f;  // a bike's top speed: the fastest the player goes
  const float reverse = platform::VehicleSettings{}.reverseSpeed;
  for (const Case c : {Case{"head on", -200, fastest, false, 300}, Case{"from behind", 200, 0, true, 50},
                       Case{"reversing into it", 200, -reverse, true, 50}}) {
    SCOPED_TRACE(c.name);
    build(1, {0, 0, c.focusZ});
    // His camera follows him from behind, looking up the street.
    GameObject* viewer = &engine->scenes().activeScene()->createObject("Viewer");
    traffic->viewer = viewer;
    const int lane = graph.nearest({c.carNorthbound ? 1.75f : -1.75f, c.carZ}, platform::kRoadLanes).lane;
    const float start = graph.lane(lane).points.front().y;
    traffic->place(0, lane, std::fabs(c.carZ - start), -1, traffic->settings.desiredSpeed);
    const float dt = 1.0f / 60.0f;
    float onModelFor = 0, z = c.focusZ;
    bool met = false;
    for (int f = 0; f < 60 * 30 && !met; ++f) {
      z += c.focusSpeed * dt;
      focus->setPosition({0, 0, z});
      viewer->setPosition({0, 2, z - 6});
      step();
      onModelFor = car(0).resting ? 0.0f : onModelFor + dt;
      met = distanceToFocus(0) < 10.0f;
    }
    ASSERT_TRUE(met);
    EXPECT_GT(onModelFor, 1.0f);
  }
}

TEST_F(TrafficLevelOfDetailTest, TheSwitchFollowsTheDistanceWithAMarginBetween) {
  struct Case {
    float from, to;  // metres from the focus, across the street
    bool resting;
  };
  const float near = 60.0f, far = 75.0f;
  for (const Case c : {Case{30, near + 2, false}, Case{30, far - 1, false}, Case{30, far + 1, true},
                       Case{100, far - 1, true}, Case{100, near + 1, true}, Case{100, near - 1, false}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    const glm::vec3 stand{1.75f, 0, -190};  // right ahead: the car stands where it is put
    build(1, {1.75f + c.from, 0, -200}, &stand);
    traffic->settings.modelRadius = near;
    traffic->settings.modelMargin = far - near;
    traffic->settings.passAfter = 1000;
    traffic->place(0, northbound(), 300);
    step(6);
    ASSERT_EQ(car(0).resting, c.from > far);
    focus->setPosition({1.75f + c.to, 0, -200});
    step(2);  // a physics step
    for (int f = 0; f < 30; ++f) {
      step();
      ASSERT_EQ(car(0).resting, c.resting) << "at frame " << f;
    }
  }
}

}  // namespace

namespace {

// A car knocked over the centre line stands nose to nose with an oncoming car in that lane,
// each in the other's way. The one knocked over steers back into its own lane past the other,
// which waits for it; then both drive on, and a car turning in behind the first gets its room.
struct KnockedOverCase {
  const char* name;
  float along;     // metres up the street north of the junction, the knocked car's centre
  bool turningIn;  // a car from the east turns right in behind it
};

class TrafficKnockedOverTest : public TrafficLevelOfDetailTest, public ::testing::WithParamInterface<KnockedOverCase> {};

TEST_P(TrafficKnockedOverTest, ACarKnockedOverTheCentreLineAndTheCarItFacesBothDriveOn) {
  const KnockedOverCase& c = GetParam();
  const int count = c.turningIn ? 3 : 2;
  build(count, {0, 0, c.along});
  const int north = graph.nearest({1.75f, 100}, platform::kRoadLanes).lane;
  const int south = graph.nearest({-1.75f, 100}, platform::kRoadLanes).lane;
  const float northStart = graph.lane(north).points.front().y, southStart = graph.lane(south).points.front().y;
  auto turnOf = [&](int lane, TurnKind kind) {
    for (int t : graph.lane(lane).next)
      if (graph.lane(t).turn == kind) return t;
    return -1;
  };
  traffic->place(0, north, c.along - northStart);
  // Knocked 2.2 m to its left, as a hit from the side leaves it.
  cars[0]->setPosition({1.75f - 2.2f, 0, c.along});
  // Standing 6.2 m ahead, centre to centre: closer than either keeps.
  traffic->place(1, south, southStart - (c.along + 6.2f), turnOf(south, TurnKind::Straight));
  if (c.turningIn) {
    const int west = graph.nearest({40, 1.75f}, platform::kRoadLanes).lane;
    traffic->place(2, west, graph.lane(west).length - 12.0f, turnOf(west, TurnKind::Right));
  }
  float closest = 1e9f;
  // Long enough for the oncoming car to be through the junction beyond, with its whole length.
  for (int f = 0; f < 60 * 32; ++f) {
    step();
    for (int a = 0; a < count; ++a)
      for (int b = a + 1; b < count; ++b) closest = std::min(closest, glm::length(car(size_t(a)).position - car(size_t(b)).position));
  }
  EXPECT_GT(closest, 1.8f) << "two cars ran into each other";
  EXPECT_EQ(car(0).plan[0], north);
  EXPECT_GT(car(0).position.y, c.along + 40.0f) << "the knocked car still stands";
  EXPECT_NEAR(car(0).side, 0.0f, 0.3f) << "back in its own lane";
  EXPECT_LT(car(1).position.y, c.along - 40.0f) << "the oncoming car still stands";
  if (c.turningIn) {
    EXPECT_EQ(car(2).plan[0], north);
    EXPECT_GT(car(2).position.y, 30.0f) << "the car turning in still waits";
  }
  EXPECT_EQ(traffic->junctions().grantedIn(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Places, TrafficKnockedOverTest,
                         ::testing::Values(KnockedOverCase{"MidBlock", 200.0f, false},
                                           KnockedOverCase{"JustOutOfTheJunction", 13.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
