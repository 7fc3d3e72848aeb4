/*
 * Fills a city with cars, bikes and walkers and builds the markers that guide the player along a
 * route. buildTraffic sets up the road graph, the TrafficAI and the PedestrianCrowd on one root
 * object, links them to each other and then adds the population. Its result carries the graph that
 * buildRouteGuidance needs, so traffic comes first. buildTrafficSandbox runs the whole chain in a
 * small scene of its own.
 */
#include "content/TrafficContent.h"

#include <array>

#include "content/CityRoads.h"
#include "content/UiBuilder.h"
#include "content/VehicleContent.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "gameplay/RouteGuidance.h"
#include "platform/anim/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/BikeParts.h"
#include "platform/kits/CarParts.h"
#include "platform/kits/PedestrianCrowd.h"
#include "platform/kits/RoadMap.h"
#include "platform/kits/TrafficAI.h"
#include "platform/physics/NavigationObstacle.h"
#include "platform/visual/BikeVisual.h"
#include "platform/visual/CarVisual.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Figure.h"
#include "platform/visual/MapRoute.h"
#include "platform/visual/MeshRenderer.h"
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

// Derives a look from the index alone, so the same index gives the same person on every run. The
// differing divisors keep the features from changing in step: k = 7 gives medium skin, dark hair,
// a navy top, jeans, no dress and a height of 1.67.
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
  // Stepping by 3 through 7 paints reaches them all, and with 4 bodies a pairing comes back only
  // after 28 cars. k = 1 is a yellow SUV.
  const platform::CarLook look = platform::CarLook::forBody(kBodies[k % kBodies.size()], kPaints[(k * 3) % kPaints.size()]);
  auto& visual = car.addComponent<platform::CarVisual>(look);
  // On the vehicle model, driven through its controller. Its door handle stays off: traffic is
  // not boarded while it drives, and handles moving all over the city would keep the physics
  // broad phase growing.
  equipCar(scene, car, visual);
  // Has to follow equipCar, which fits out the car whose handle is switched off here.
  car.getComponent<platform::CarParts>()->handleTrigger->setActive(false);
  // The footprint is given as half sizes, width before length.
  traffic.add(car, platform::TrafficAI::Kind::Car, {look.width / 2, look.length / 2});
}

void addBike(Scene& scene, platform::TrafficAI& traffic, uint32_t k) {
  auto& bike = scene.createObject("TrafficBike");
  auto& visual = bike.addComponent<platform::BikeVisual>(kPaints[(k * 5 + 1) % kPaints.size()]);
  // A child of the bike, placed at its seat, so the rider moves along without being driven
  // separately.
  auto& rider = scene.createObject("Rider", &bike);
  rider.setLocalPosition(visual.seatPoint());
  auto& animator = rider.addComponent<platform::Animator>();
  animator.addState(platform::AnimatorState("Drive Bike", 1.0f));
  animator.addFloat("BikeStatus", 2.0f);  // riding
  // Shifted by 7 so that the first rider does not look like the first walker, who starts at 0.
  rider.addComponent<platform::Figure>(lookOf(k + 7));
  equipBike(scene, bike, visual);
  bike.getComponent<platform::BikeParts>()->handleTrigger->setActive(false);
  // Half the wheelbase plus a wheel's radius reaches the outer edge of the tyre.
  traffic.add(bike, platform::TrafficAI::Kind::Bike, {0.45f, visual.wheelBase / 2 + visual.wheelRadius});
}

/// Walkers start at corners spread evenly over the walk network.
void addWalkers(Scene& scene, platform::PedestrianCrowd& crowd, int count) {
  const auto& nodes = crowd.graph->walkNodes();
  // Without nodes there is nowhere to stand, and the modulo below would divide by zero.
  if (nodes.empty()) return;
  for (int k = 0; k < count; ++k) {
    auto& walker = scene.createObject("Pedestrian");
    walker.addComponent<platform::Figure>(lookOf(uint32_t(k)));
    // The stride of 37 scatters neighbours: with 100 nodes the first four walkers start at 0, 37,
    // 74 and 11.
    crowd.add(walker, int((size_t(k) * 37u) % nodes.size()));
  }
}

}  // namespace

CityTraffic buildTraffic(Scene& scene, const CityLayout& layout, const TrafficPopulation& population,
                         GameObject& focus, GameObject* viewer, GameObject* playerCar) {
  auto& root = scene.createObject("Traffic");
  // Cars, walkers and the returned result all point to this one graph.
  const auto& roads = root.addComponent<platform::RoadMap>(sharedCityRoads(scene.engine(), layout)).graph;

  auto* obstacle = focus.getComponent<platform::NavigationObstacle>();
  // An obstacle that the focus already carries keeps its own centre and radius; the values below
  // are for a new one.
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
  // Equal to the number of vehicles added below, cars and bikes together.
  traffic.wanted = population.cars + population.bikes;
  traffic.obstacles.push_back({&focus, {0.35f, 0.35f}, false});
  // The player's car is optional; with nullptr the focus is the one obstacle listed here.
  if (playerCar) traffic.obstacles.push_back({playerCar, {0.95f, 2.3f}, false});

  auto& crowd = root.addComponent<platform::PedestrianCrowd>();
  crowd.graph = &roads;
  // One off the traffic's seed, so the two differ yet both follow from the population's.
  crowd.seed = population.seed + 1;
  // Points into the TrafficAI, which therefore has to exist before the crowd is linked.
  crowd.vehicles = &traffic.footprints();
  crowd.obstacles.push_back(obstacle);
  crowd.focus = &focus;
  crowd.viewer = viewer;
  traffic.crowd = &crowd;

  // The population comes last, once both systems have their graph, seed and links. Cars, bikes and
  // walkers each count from 0.
  for (int k = 0; k < population.cars; ++k) addCar(scene, traffic, uint32_t(k));
  for (int k = 0; k < population.bikes; ++k) addBike(scene, traffic, uint32_t(k));
  addWalkers(scene, crowd, population.pedestrians);
  return {&roads, &traffic, &crowd};
}

// Expects both distance calculators to exist already and stores their addresses with those of the
// graph and the hero, so all of them must outlive the guidance object.
void buildRouteGuidance(Scene& scene, const platform::RoadGraph& roads, GameObject& hero,
                        IntelligentDistanceCalculator& onFoot, IntelligentDistanceCalculator& driving) {
  auto& root = scene.createObject("RouteGuidance");
  auto& guidance = root.addComponent<RouteGuidance>();
  guidance.roads = &roads;
  guidance.player = &hero;
  guidance.onFoot = &onFoot;
  guidance.driving = &driving;
  guidance.mapRoute = &root.addComponent<platform::MapRoute>();
  // Room up front, so the list need not reallocate until a route passes 512 points.
  guidance.mapRoute->points.reserve(512);
  // Faint: a little lighter and warmer than the asphalt, under the lane marks' white.
  const glm::vec3 faint = glm::mix(pal::kAsphalt, pal::kUiAccent, 0.4f);
  for (int k = 0; k < 7; ++k) {
    auto& arrow = scene.createObject("RouteArrow");
    auto& head = scene.createObject("Head", &arrow);
    // The lift off the road and the flat rotation sit on the child, which leaves the arrow object
    // free to be placed and turned by its heading alone.
    head.setLocalPosition({0, 0.045f, 0});
    head.setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));  // the tip along +z, flat
    // After the quarter turn the cone's y size of 2 lies forward and its z size of 0.02 becomes
    // the thickness above the road.
    head.addComponent<platform::MeshRenderer>(platform::MeshShape::Cone, faint, glm::vec3(1.4f, 2.0f, 0.02f),
                                              glm::vec3(0.0f));
    // Arrows start hidden; the guidance finds them through its list.
    arrow.setActive(false);
    guidance.arrows.push_back(&arrow);
  }
}

// The order matters: the car, hero and camera are handed to buildTraffic, and the graph it returns
// goes on to the route guidance.
void buildTrafficSandbox(Scene& scene) {
  scene.createObject("Environment").addComponent<platform::Environment>();
  const CityLayout layout = buildCity(scene);
  // A car left in the driving lane, 30 m before a junction; the hero sits in it.
  auto& car = scene.createObject("PlayerCar");
  car.setTag("PlayerCar");
  car.setPosition({61.75f, 0, 82});
  car.addComponent<platform::CarVisual>(platform::CarLook::forBody(platform::CarBody::Sedan, pal::kCarBlack));
  auto& hero = scene.createObject("Hero", &car);
  hero.setTag("Player");
  auto& camera = scene.createObject("VehicleCamera");
  camera.setPosition({61.75f, 5.5f, 70});
  // From 12 m behind the car, looking past it at the junction at z = 112.
  camera.lookAt({60, 0.5f, 112});
  camera.addComponent<platform::Camera>();
  TrafficPopulation busy;
  busy.cars = 70;  // a busier street than the game keeps, for the picture
  const CityTraffic traffic = buildTraffic(scene, layout, busy, hero, &camera, &car);

  auto& target = scene.createObject("Target");
  target.setPosition({121.75f, 0, 230});  // on past the junction, then right and left again
  auto& driving = camera.addComponent<IntelligentDistanceCalculator>();
  driving.playerCamera = &camera;
  driving.targetDestination = &target;
  auto& hud = ui::canvas(scene, "HUDCanvas", 0).gameObject();
  ui::image(scene, "MiniMap", hud, {{0.0f, 1.0f}, {112, -112}, {196, 196}}, platform::rgba32(46, 70, 52, 220), "minimap");
  auto& onFoot = scene.createObject("PlayerIndicator").addComponent<IntelligentDistanceCalculator>();
  // Guidance takes both calculators by reference, so this one must exist, but the hero is in the
  // car and it stays disabled.
  onFoot.setEnabled(false);
  buildRouteGuidance(scene, *traffic.roads, hero, onFoot, driving);
}

}  // namespace content
