#include <gtest/gtest.h>

#include <algorithm>

#include "common/EngineFixture.h"
#include "content/VehicleContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/RoadGraph.h"
#include "platform/kits/TrafficAI.h"
#include "platform/kits/TrafficAgent.h"
#include "platform/kits/VehicleController.h"
#include "platform/visual/CarVisual.h"

using platform::TrafficAgent;
using platform::TrafficAI;

namespace {

// Two of the game's own cars driven by the traffic AI on a street of 200 m heading +z.
class TrafficOnVehiclesTest : public testing_support::EngineFixture {
 protected:
  platform::RoadGraph graph = [] {
    platform::RoadNetwork net;
    net.streets = {{{0, -100}, {0, 100}}, {{-100, 0}, {100, 0}}};
    net.junctions = {{{0, 0}, false}};
    return platform::RoadGraph::build(net);
  }();
  TrafficAI* traffic = nullptr;
  platform::GameObject* cars[2] = {};

  void SetUp() override {
    loadScene("Street", [&](platform::Scene& scene) {
      traffic = &scene.createObject("Traffic").addComponent<TrafficAI>();
      traffic->graph = &graph;
      for (auto*& car : cars) {
        car = &scene.createObject("Car");
        auto& visual = car->addComponent<platform::CarVisual>();
        content::equipCar(scene, *car, visual);
        traffic->add(*car, TrafficAI::Kind::Car, {0.9f, 2.2f});
      }
    });
    const int lane = graph.nearest({1.75f, -80}, platform::kRoadLanes).lane;
    traffic->place(0, lane, 30);  // ahead
    traffic->place(1, lane, 5);
  }
  TrafficAgent& agent(int k) const { return *cars[k]->getComponent<TrafficAgent>(); }
  float z(int k) const { return cars[k]->position().z; }
};

TEST_F(TrafficOnVehiclesTest, TheAIDrivesItsCarsThroughTheirControllersAtStatusTwo) {
  EXPECT_EQ(agent(0).controlStatus(), TrafficAgent::kAI);
  const float start = z(0);
  runFor(4.0);
  EXPECT_GT(z(0) - start, 10.0f);  // the controller moved it, on its lane
  EXPECT_NEAR(cars[0]->position().x, 1.75f, 0.3f);
  EXPECT_GT(cars[0]->getComponent<platform::VehicleController>()->speed(), 3.0f);
}

TEST_F(TrafficOnVehiclesTest, ACarLeftAtStatusOneStaysWhereItStopsAndTheOtherDrivesRoundIt) {
  runFor(2.0);
  agent(0).setControlStatus(TrafficAgent::kEmpty);  // the player got out and left it running
  runFor(4.0);  // it rolls to a stop by itself
  const glm::vec3 left = cars[0]->position();
  bool passed = false;
  for (int f = 0; f < 60 * 40 && !passed; ++f) {
    step();
    ASSERT_GT(glm::length(cars[1]->position() - cars[0]->position()), 2.0f) << "ran into the left car at " << f;
    passed = z(1) > left.z + 8.0f;
  }
  EXPECT_TRUE(passed);
  EXPECT_EQ(agent(0).controlStatus(), TrafficAgent::kEmpty);  // the AI never took it back
  EXPECT_LT(glm::length(cars[0]->position() - left), 0.05f);
  EXPECT_NEAR(cars[1]->position().x, 1.75f, 3.6f + 0.3f);  // at most over in the other lane
}

}  // namespace
