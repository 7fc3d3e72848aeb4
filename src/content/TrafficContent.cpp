#include "content/TrafficContent.h"

#include <array>

#include "content/CityRoads.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/PedestrianCrowd.h"
#include "platform/kits/RoadMap.h"
#include "platform/kits/TrafficAI.h"
#include "platform/physics/NavigationObstacle.h"
#include "platform/visual/BikeVisual.h"
#include "platform/visual/CarVisual.h"
#include "platform/visual/Figure.h"
#include "platform/visual/Palette.h"

namespace content {

namespace {

using platform::GameObject;
using platform::Scene;
namespace pal = platform::palette;

constexpr std::array<glm::vec3, 7> kPaints = {pal::kCarWhite, pal::kCarRed,    pal::kCarBlue, pal::kCarYellow,
                                              pal::kCarGreen, pal::kCarSilver, pal::kCarBlack};
constexpr std::array<platform::CarBody, 4> kBodies = {platform::CarBody::Sedan, platform::CarBody::Suv,
                                                      platform::CarBody::Sports, platform::CarBody::Van};
constexpr std::array<glm::vec3, 3> kSkins = {pal::kSkinLight, pal::kSkinMedium, pal::kSkinDark};
constexpr std::array<glm::vec3, 6> kTops = {pal::kShirtTeal, pal::kDressRed, pal::kSuitNavy,
                                            pal::kShirtWhite, pal::kCarYellow, pal::kCarGreen};
constexpr std::array<glm::vec3, 3> kLegs = {pal::kJeans, pal::kSuitBlack, pal::kWood};

platform::FigureLook lookOf(uint32_t k) {
  platform::FigureLook look;
  look.skin = kSkins[k % kSkins.size()];
  look.hair = k % 5 == 0 ? pal::kHairGrey : pal::kHairDark;
  look.top = kTops[(k / 3) % kTops.size()];
  look.shirt = look.top;
  look.legs = kLegs[(k / 2) % kLegs.size()];
  look.dress = k % 4 == 1;
  look.height = 1.62f + 0.05f * float(k % 6);
  return look;
}

// Vehicles and walkers stand at the top of the scene: they move every step, and a parent
// would make every move a transform through it.
void addCar(Scene& scene, platform::TrafficAI& traffic, uint32_t k) {
  auto& car = scene.createObject("TrafficCar");
  const platform::CarLook look = platform::CarLook::forBody(kBodies[k % kBodies.size()], kPaints[(k * 3) % kPaints.size()]);
  car.addComponent<platform::CarVisual>(look);
  traffic.add(car, platform::TrafficAI::Kind::Car, {look.width / 2, look.length / 2});
}

void addBike(Scene& scene, platform::TrafficAI& traffic, uint32_t k) {
  auto& bike = scene.createObject("TrafficBike");
  auto& visual = bike.addComponent<platform::BikeVisual>(kPaints[(k * 5 + 1) % kPaints.size()]);
  auto& rider = scene.createObject("Rider", &bike);
  rider.setLocalPosition(visual.seatPoint());
  auto& animator = rider.addComponent<platform::Animator>();
  animator.addState(platform::AnimatorState("Drive Bike", 1.0f));
  animator.addFloat("BikeStatus", 2.0f);  // riding
  rider.addComponent<platform::Figure>(lookOf(k + 7));
  traffic.add(bike, platform::TrafficAI::Kind::Bike, {0.45f, visual.wheelBase / 2 + visual.wheelRadius});
}

/// Walkers start at corners spread evenly over the walk network.
void addWalkers(Scene& scene, platform::PedestrianCrowd& crowd, int count) {
  const auto& nodes = crowd.graph->walkNodes();
  if (nodes.empty()) return;
  for (int k = 0; k < count; ++k) {
    auto& walker = scene.createObject("Pedestrian");
    walker.addComponent<platform::Figure>(lookOf(uint32_t(k)));
    crowd.add(walker, int((size_t(k) * 37u) % nodes.size()));
  }
}

}  // namespace

CityTraffic buildTraffic(Scene& scene, const CityLayout& layout, const TrafficPopulation& population,
                         GameObject& focus, GameObject* viewer, GameObject* playerCar) {
  auto& root = scene.createObject("Traffic");
  const auto& roads = root.addComponent<platform::RoadMap>(cityRoads(layout)).graph;

  auto* obstacle = focus.getComponent<platform::NavigationObstacle>();
  if (!obstacle) {
    obstacle = &focus.addComponent<platform::NavigationObstacle>();
    obstacle->center = {0, 1, 0};
    obstacle->radius = 0.4f;
  }

  auto& traffic = root.addComponent<platform::TrafficAI>();
  traffic.graph = &roads;
  traffic.seed = population.seed;
  traffic.focus = &focus;
  traffic.viewer = viewer;
  traffic.wanted = population.cars + population.bikes;
  traffic.obstacles.push_back({&focus, {0.35f, 0.35f}, false});
  if (playerCar) traffic.obstacles.push_back({playerCar, {0.95f, 2.3f}, false});

  auto& crowd = root.addComponent<platform::PedestrianCrowd>();
  crowd.graph = &roads;
  crowd.seed = population.seed + 1;
  crowd.vehicles = &traffic.footprints();
  crowd.obstacles.push_back(obstacle);
  crowd.focus = &focus;
  crowd.viewer = viewer;
  traffic.crowd = &crowd;

  for (int k = 0; k < population.cars; ++k) addCar(scene, traffic, uint32_t(k));
  for (int k = 0; k < population.bikes; ++k) addBike(scene, traffic, uint32_t(k));
  addWalkers(scene, crowd, population.pedestrians);
  return {&roads, &traffic, &crowd};
}

}  // namespace content
