#pragma once
#include <cstdint>

#include "content/City.h"

namespace platform {
class GameObject;
class PedestrianCrowd;
class RoadGraph;
class Scene;
class TrafficAI;
}  // namespace platform

class IntelligentDistanceCalculator;

namespace content {

/// How many of each the city keeps around the player.
struct TrafficPopulation {
  int cars = 40;
  int bikes = 4;
  int pedestrians = 40;
  uint32_t seed = 1;
};

/// What the traffic builder made, for the game and tests to reach.
struct CityTraffic {
  const platform::RoadGraph* roads = nullptr;
  platform::TrafficAI* traffic = nullptr;
  platform::PedestrianCrowd* crowd = nullptr;
};

/// The living city under a root object "Traffic": the road graph, AI cars and bikes kept
/// around `focus` and out of `viewer`'s sight, and walkers spread over the sidewalks. The
/// focus (the hero) gets a navigation obstacle, if it has none, for walkers to steer round;
/// traffic stops for him and for `playerCar`.
CityTraffic buildTraffic(platform::Scene& scene, const CityLayout& layout, const TrafficPopulation& population,
                         platform::GameObject& focus, platform::GameObject* viewer, platform::GameObject* playerCar);

/// The way to the running indicator's target on the minimap and, while driving, as faint
/// arrows on the road, under a root object "RouteGuidance".
void buildRouteGuidance(platform::Scene& scene, const platform::RoadGraph& roads, platform::GameObject& hero,
                        IntelligentDistanceCalculator& onFoot, IntelligentDistanceCalculator& driving);

/// A street with traffic at a junction, seen from behind a car left in its lane, the way to a
/// target two blocks on shown on the minimap and the road: for screenshots and the smoke run.
void buildTrafficSandbox(platform::Scene& scene);

}  // namespace content
