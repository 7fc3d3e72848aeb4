/*
 * Turns level data into playable missions: the motorcade with the president, the pickup and finish
 * zones, the fail zones and the ragdoll walkers. buildLevelMissions hands each part of a level to
 * its builder, all under that level's root, and the sandboxes call the same builders on simpler
 * scenes. buildEscort is the core: it makes the cars from the route first, because the president's
 * walk, his seat and the finish are measured from them. The mission scripts are joined by plain
 * pointers to objects of the same scene, so those objects must stay alive while the scripts use
 * them.
 */
#include "content/MissionContent.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/City.h"
#include "content/MarkerLooks.h"
#include "content/Scenes.h"
#include "content/StreetRoute.h"
#include "content/UiBuilder.h"
#include "gameplay/CameraSmoothFollow.h"
#include "gameplay/GamePlayScript.h"
#include "missions/CarDoorAnimation.h"
#include "missions/FinishPointScript.h"
#include "missions/Level1ControllerScript.h"
#include "missions/LevelFailDetectorScript.h"
#include "missions/PresidentControllerScript.h"
#include "missions/SplineMoveCarControllerScript.h"
#include "missions/humanRigdoll.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/kits/PathMover.h"
#include "platform/kits/Ragdoll.h"
#include "platform/kits/Spin.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/visual/CarVisual.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Figure.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/Palette.h"
#include "state/GameConstants.h"

namespace content {

namespace {

using platform::AnimatorCondition;
using platform::GameObject;
using platform::MeshShape;
using platform::Scene;
using platform::WaypointPath;
namespace pal = platform::palette;

constexpr float kWalkSpeed = 1.6f;       // metres per second, the president on foot
constexpr float kLaneOffset = 1.75f;     // centre line to the driving lane
constexpr float kDoorOpenDegrees = 70.0f;
constexpr float kDoorSeconds = 0.8f;     // the door clip's length
constexpr float kPullOut = 6.0f;         // metres ahead a parked car reaches its driving lane
constexpr float kPullIn = 8.0f;          // metres before its stop a car leaves the driving lane
constexpr glm::vec3 kFailRed = pal::kDangerMarker;

// Yaw that turns +Z towards `dir`, whose y is world z. The arguments of atan2 are swapped because
// zero yaw faces +Z: (0, 1) gives 0 degrees and (1, 0) gives 90. The length of `dir` does not
// matter.
glm::quat yawOf(glm::vec2 dir) { return glm::angleAxis(std::atan2(dir.x, dir.y), glm::vec3(0, 1, 0)); }
// A quarter turn that keeps the length: heading (0, 1), along +Z, gives (1, 0), the +X side.
glm::vec2 rightOf(glm::vec2 d) { return {d.y, -d.x}; }
glm::vec3 ground(glm::vec2 p) { return {p.x, 0.0f, p.y}; }

// `world` is a world position, so callers need not allow for where the parent stands.
GameObject& child(Scene& scene, const std::string& name, GameObject& parent, glm::vec3 world) {
  auto& o = scene.createObject(name, &parent);
  o.setPosition(world);
  return o;
}

void shape(GameObject& o, MeshShape s, glm::vec3 colour, glm::vec3 size, glm::vec3 centre = glm::vec3(0.0f)) {
  o.addComponent<platform::MeshRenderer>(s, colour, size, centre);
}

platform::BoxCollider& trigger(GameObject& o, glm::vec3 size) {
  auto& box = o.addComponent<platform::BoxCollider>();
  box.setTrigger(true);
  box.setSize(size);
  // Raised by half its height so that the box stands on the object's ground point: a 3 m trigger
  // spans 0 to 3 m above it.
  box.setCenter({0.0f, size.y * 0.5f, 0.0f});
  return box;
}

/// A zone's marker: a glowing disc on the ground with a post of light over it.
void zoneMarker(GameObject& marker, glm::vec2 size) {
  // The shorter side sets the disc, so it stays inside the zone: 8 x 12 m gives a disc 8 m across.
  const float across = std::min(size.x, size.y);
  shape(marker, MeshShape::Cylinder, pal::kZoneMarker, {across, 0.05f, across}, {0, 0.03f, 0});
}

/// The president's animator: stands, walks while "walk" holds and sits in the car while "car" holds.
void presidentAnimator(GameObject& president) {
  auto& animator = president.addComponent<platform::Animator>();
  animator.addState({"Idle", 2.0f});
  animator.addState({"walk", 1.1f});
  animator.addState({"car", 1.0f});
  animator.addBool("walk");
  animator.addBool("car");
  animator.addTransition({"", "car", {{"car", AnimatorCondition::Mode::IsTrue}}});
  animator.addTransition({"Idle", "walk", {{"walk", AnimatorCondition::Mode::IsTrue}}});
  // Both conditions are needed to leave the seat: clearing "car" alone keeps him seated until
  // "walk" is set as well.
  animator.addTransition({"car", "walk",
                          {{"car", AnimatorCondition::Mode::IsFalse}, {"walk", AnimatorCondition::Mode::IsTrue}}});
}

GameObject& presidentFigure(Scene& scene, GameObject& parent, glm::vec3 at, glm::quat facing) {
  auto& president = child(scene, "President", parent, at);
  president.setRotation(facing);
  platform::FigureLook look;
  look.top = pal::kSuitNavy;
  look.legs = pal::kSuitNavy;
  look.hair = pal::kHairGrey;
  look.skin = pal::kSkinMedium;
  look.height = 1.76f;
  president.addComponent<platform::Figure>(look);
  presidentAnimator(president);
  platform::PathMoverSettings walking;
  walking.speed = kWalkSpeed;
  president.addComponent<platform::PathMover>(walking);
  // Only the animator is connected here. The door, the seat and the walking path depend on the
  // president's car, so buildEscort sets them afterwards.
  auto& controller = president.addComponent<PresidentControllerScript>();
  controller.animator = president.getComponent<platform::Animator>();
  return president;
}

/// A black motorcade car on its path: wheels with spin, a solid body, the driver's door with
/// its clip, flags or a light bar; it halts at the end of its path.
GameObject& motorcadeCar(Scene& scene, GameObject& parent, const char* name, const MotorcadeCar& spec,
                         const std::vector<glm::vec3>& path, float speed) {
  const bool flags = spec.flags;
  auto& car = child(scene, name, parent, path.front());
  // The first segment of the path gives the starting direction, so `path` needs at least two
  // points, and the first two must differ on the ground.
  car.setRotation(yawOf({path[1].x - path[0].x, path[1].z - path[0].z}));
  platform::CarLook look = platform::CarLook::forBody(spec.body, pal::kCarBlack);
  look.flags = flags;
  auto& visual = car.addComponent<platform::CarVisual>(look);
  // An empty object at the hinge, so that the door can swing open by a change of its rotation
  // alone.
  auto& door = scene.createObject("Door", &car);
  door.setLocalPosition(visual.doorHinge());
  visual.door = &door;
  if (!flags) {  // the escort: a light bar on the roof
    auto& lights = scene.createObject("LightBar", &car);
    // The bar is 0.1 m tall and centred 0.06 m above the roof, which leaves its underside 0.01 m
    // clear of it.
    lights.setLocalPosition({0, look.height + 0.06f, 0.2f});
    shape(lights, MeshShape::Box, pal::kCarRed, {0.5f, 0.1f, 0.22f}, {-0.28f, 0, 0});
    shape(lights, MeshShape::Box, pal::kCarBlue, {0.5f, 0.1f, 0.22f}, {0.28f, 0, 0});
  }
  auto& box = car.addComponent<platform::BoxCollider>();
  box.setSize({look.width, look.height, look.length});
  box.setCenter({0, look.height * 0.5f, 0});
  // Kinematic, as the PathMover sets the car's position and physics must not push it off its path.
  car.addComponent<platform::RigidBody>().setKinematic(true);

  platform::PathMoverSettings driving;
  driving.speed = speed;
  auto& mover = car.addComponent<platform::PathMover>(driving);
  mover.setPath(WaypointPath(std::string(name) + "Route", path));
  auto& controller = car.addComponent<SplineMoveCarControllerScript>();
  // Axles at 0.32 of the length either side of the middle: a car 5 m long has them 1.6 m ahead and
  // 1.6 m behind.
  const float axle = look.length * 0.32f;
  for (float z : {axle, -axle})
    for (float side : {-1.0f, 1.0f}) {
      auto& wheel = scene.createObject("Wheel", &car);
      wheel.setLocalPosition({side * (look.width * 0.5f + 0.02f), look.wheelRadius, z});
      // A hub cap's spoke, so that the spin shows.
      shape(wheel, MeshShape::Box, pal::kMetal, {0.03f, look.wheelRadius * 1.3f, 0.08f}, {side * 0.03f, 0, 0});
      wheel.addComponent<platform::Spin>();
      controller.wheels.push_back(&wheel);
    }
  // The scene halts the car where its path ends.
  mover.addEndListener([&controller] { controller.Stop(); });
  return car;
}

// Needs a car whose CarVisual already has its door object, as motorcadeCar leaves it; the pointers
// are used unchecked. The returned animation serves both the pickup and the finish.
CarDoorAnimation& doorClip(GameObject& car) {
  auto* visual = car.getComponent<platform::CarVisual>();
  GameObject& door = *visual->door;
  auto& clips = door.addComponent<platform::ClipAnimation>();
  clips.playAutomatically = false;
  auto& clip = clips.addClip("CarDoorAnimation", kDoorSeconds);
  // The angle grows in proportion to `t`: 0 is shut, 0.5 gives 35 degrees and 1 the full 70. The
  // lambda keeps a reference to the door, on which the clip itself sits.
  clip.sample = [&door](float t) {
    door.setLocalRotation(glm::angleAxis(glm::radians(kDoorOpenDegrees * t), glm::vec3(0, 1, 0)));
  };
  auto& animation = car.addComponent<CarDoorAnimation>();
  animation.doorOpeningAnimation = &clips;
  return animation;
}

/// Red strips along the play area's edge: its bounds on the ground and on the minimap.
void boundsStrips(Scene& scene, GameObject& zone, glm::vec4 area) {
  // `area` packs min x, min z, max x and max z in that order, so z - x is the width and w - y the
  // depth. An area from -20 to 20 both ways gives strips 40 m long at x and z = -20 and 20, each
  // centred on the boundary with 0.8 m on either side.
  const float w = area.z - area.x, d = area.w - area.y;
  const glm::vec2 mid((area.x + area.z) * 0.5f, (area.y + area.w) * 0.5f);
  struct Edge {
    glm::vec2 at;
    glm::vec2 size;
  };
  for (const Edge& e : {Edge{{mid.x, area.y}, {w, 1.6f}}, Edge{{mid.x, area.w}, {w, 1.6f}},
                        Edge{{area.x, mid.y}, {1.6f, d}}, Edge{{area.z, mid.y}, {1.6f, d}}}) {
    auto& strip = child(scene, "FailZoneEdge", zone, ground(e.at));
    shape(strip, MeshShape::Box, kFailRed, {e.size.x, 0.04f, e.size.y}, {0, 0.07f, 0});
    addEdgeMarkerLook(scene, strip, e.size);
  }
}

/// The two cars' paths: from the kerb out into the driving lane, through `lane` (the route's
/// waypoints in the lane), and back to the kerb at the end; the escort `ahead` metres further on.
std::vector<glm::vec3> carPath(const EscortData& plan, const std::vector<glm::vec3>& lane, float ahead) {
  // The route needs at least two points, and its first two and last two must differ, or normalize
  // has no direction to return.
  const glm::vec2 first = glm::normalize(plan.route[1] - plan.route[0]);
  const glm::vec2 last = glm::normalize(plan.route.back() - plan.route[plan.route.size() - 2]);
  // Both ends move forward by `ahead` while the corners between them are shared, so the cars keep
  // their spacing at the start and at the stop but drive the same lane.
  const glm::vec2 start = plan.route.front() + first * ahead;
  const glm::vec2 stop = plan.route.back() + last * ahead;
  std::vector<glm::vec3> path;
  path.push_back(ground(start + rightOf(first) * plan.kerbOffset));
  // On the route (0,20), (0,70), (40,70) with `ahead` 0 this point is (1.75, 26), and the matching
  // one before the stop is (32, 68.25). The first leg must be longer than `ahead` plus 6 m, or
  // this point would lie beyond the first corner.
  path.push_back(ground(start + rightOf(first) * kLaneOffset + first * kPullOut));
  // The lane's own first and last points are left out, since the pull-out and pull-in points take
  // their place.
  for (size_t i = 1; i + 1 < lane.size(); ++i) path.push_back(lane[i]);
  path.push_back(ground(stop + rightOf(last) * kLaneOffset - last * kPullIn));
  path.push_back(ground(stop + rightOf(last) * plan.kerbOffset));
  return path;
}

}  // namespace

const EscortData& openGroundEscort() {
  // Built on the first call and kept for the rest of the program, so callers may hold the
  // reference. Fields not set here keep EscortData's defaults.
  static const EscortData plan = [] {
    EscortData p;
    p.president = {8.5f, 0.0f, 16.0f};
    p.pickupZone = LevelZone{{3.5f, 0.0f, 7.0f}, {8.0f, 12.0f}};
    p.route = {{0, 20}, {0, 70}, {40, 70}};
    p.finishZone = {{29.0f, 0.0f, 61.5f}, {10.0f, 4.5f}};
    p.walkAwayTo = {31.0f, 0.0f, 57.0f};
    return p;
  }();
  return plan;
}

GroundRect openGroundPlayArea() { return {{-30.0f, -20.0f}, {70.0f, 100.0f}}; }

Escort buildEscort(Scene& scene, GameObject& parent, const EscortData& plan, GameObject* pickupMarker,
                   bool onCityStreets) {
  Escort escort;
  std::vector<glm::vec3> lane;
  if (onCityStreets) {
    // Streets can refuse a route, for which streetRoute returns an error text; on open ground the
    // route is merely shifted into the lane.
    StreetRoute route = streetRoute(cityLayout(), plan.route, kLaneOffset);
    if (!route.error.empty()) {
      // Returns before any object is made, so a refused route leaves no half-built motorcade under
      // the parent, just the error for the caller and a line in the log.
      escort.error = route.error;
      scene.log().info("motorcade route refused: " + route.error);
      return escort;
    }
    lane = std::move(route.points);
  } else {
    lane = laneRoute(plan.route, kLaneOffset);
  }
  GameObject& car1 = motorcadeCar(scene, parent, "Car1", plan.cars[0], carPath(plan, lane, plan.cars[0].ahead), plan.speed);
  GameObject& car2 = motorcadeCar(scene, parent, "Car2", plan.cars[1], carPath(plan, lane, plan.cars[1].ahead), plan.speed);
  CarDoorAnimation& door = doorClip(car1);
  const auto* look = car1.getComponent<platform::CarVisual>();
  const glm::vec3 hinge = look->doorHinge();
  const float doorLength = look->doorLength();
  escort.car1 = &car1;
  escort.car2 = &car2;
  // The pickup zone decides which half is played. With one, the cars wait at the start and the
  // president walks to his; without one, the cars stand at their stops, he is already seated, and
  // only the finish remains.
  const bool pickupToPlay = plan.pickupZone.has_value();
  if (!pickupToPlay) {  // the motorcade has already arrived: both cars stand at their stops
    for (GameObject* car : {&car1, &car2}) {
      // Only the car is moved; its path stays as it was, so the finish code below can read the
      // stopping point from it in both cases.
      const std::vector<glm::vec3>& drive = car->getComponent<platform::PathMover>()->path().points;
      const glm::vec3 last = drive.back(), before = drive[drive.size() - 2];
      car->setPosition(last);
      car->setRotation(yawOf({last.x - before.x, last.z - before.z}));
    }
  }

  // The president's walk: his own path, then round the back of his car to its open door.
  const glm::vec3 presidentAt = plan.president;
  // Clearances for walking round the car, in its own space: 0.9 m behind the bumper and 0.8 m
  // beside the body. A car 5 m long and 1.9 m wide gives rear = -3.4 and side = 1.75.
  const float rear = -look->look.length * 0.5f - 0.9f, side = look->look.width * 0.5f + 0.8f;
  GameObject& president = presidentFigure(scene, parent, presidentAt, yawOf({-1.0f, 0.0f}));
  std::vector<glm::vec3> walkPoints{presidentAt};
  walkPoints.insert(walkPoints.end(), plan.presidentPath.begin(), plan.presidentPath.end());
  // In order: the far side near the back, the two rear corners, a spot just behind the open door's
  // edge, then in towards the doorway on the -x side. The points become world positions now and do
  // not follow the car, so it must already stand where he boards.
  for (glm::vec3 local : {glm::vec3{side, 0, rear + 1.5f}, glm::vec3{side, 0, rear}, glm::vec3{-side, 0, rear},
                          glm::vec3{-side, 0, hinge.z - doorLength - 0.2f},
                          glm::vec3{-side + 0.2f, 0, hinge.z - doorLength * 0.5f}})
    walkPoints.push_back(car1.transformPoint(local));
  president.getComponent<platform::PathMover>()->setPath(WaypointPath("PresidentPickUpWalk", walkPoints));
  auto& controller = *president.getComponent<PresidentControllerScript>();
  controller.cardooranimatio = &door;
  // A child of the car, so the seat travels with it and its world position is right wherever the
  // car has got to.
  auto& seat = scene.createObject("PresidentSeat", &car1);
  seat.setLocalPosition({-0.45f, 0.12f, hinge.z - doorLength * 0.75f});
  controller.point = &seat;
  escort.president = &president;
  if (!pickupToPlay) {  // seated in his car from the start
    // Parented before he is placed, so that the seat's world position and rotation are what he
    // ends up with; from then on he moves with the car.
    president.setParent(&car1, false);
    president.setPosition(seat.position());
    president.setRotation(seat.rotation());
    president.getComponent<platform::Animator>()->setBool("car", true);
  }

  if (pickupToPlay) {
    // The pickup zone by the meeting place.
    const LevelZone& pickupZone = *plan.pickupZone;
    auto& zone = child(scene, "PresidentPickUpZone", parent, pickupZone.centre);
    trigger(zone, {pickupZone.size.x, 3.0f, pickupZone.size.y});
    auto& pickup = zone.addComponent<Level1ControllerScript>();
    // A marker passed in gets no disc from this function, only the post, cone and safe look added
    // below; without one, a marker with its own disc is made at the zone.
    if (!pickupMarker) {
      pickupMarker = &child(scene, "PresidentPickUpPoint", parent, pickupZone.centre);
      zoneMarker(*pickupMarker, pickupZone.size);
    }
    // A post of light over the pickup point, seen from down the street.
    pickupMarker->setPosition(pickupZone.centre);
    // The post reaches from the ground to 3 m, and the cone above it spans 3.05 to 3.75 m.
    shape(*pickupMarker, MeshShape::Cylinder, pal::kZoneMarker, {0.25f, 3.0f, 0.25f}, {0, 1.5f, 0});
    shape(*pickupMarker, MeshShape::Cone, pal::kZoneMarker, {0.9f, 0.7f, 0.9f}, {0, 3.4f, 0});
    addZoneMarkerLook(scene, *pickupMarker, ZoneKind::Pickup, std::min(pickupZone.size.x, pickupZone.size.y));
    pickup.President = &president;
    pickup.Car1 = &car1;
    pickup.Car2 = &car2;
    pickup.presidentPickUpPoint = pickupMarker;
    pickup.presidentCar = &car1;
    escort.pickup = &pickup;
  } else if (pickupMarker) {
    pickupMarker->setPosition(car1.position());  // the driving target: the president's car at the finish
  }

  // The finish zone where the drive ends; the president gets out beside his door.
  const std::vector<glm::vec3>& drive = car1.getComponent<platform::PathMover>()->path().points;
  // Taken from the path and not from the car, which in a level with a pickup still stands at the
  // start.
  const glm::vec3 end = drive.back();
  const glm::vec2 heading = glm::normalize(plan.route.back() - plan.route[plan.route.size() - 2]);
  const glm::quat endFacing = yawOf(heading);
  // Maps a point in the president's car to where it will be once the car has stopped. For a final
  // heading along +X, one metre ahead becomes +X and one metre to the door side (-x) becomes +Z.
  auto outside = [&](glm::vec3 local) { return end + endFacing * local; };
  const LevelZone& finishAt = plan.finishZone;
  auto& finishZone = child(scene, "FinishPoint", parent, finishAt.centre);
  trigger(finishZone, {finishAt.size.x, 3.0f, finishAt.size.y});
  auto& finishMarker = child(scene, "FinishPointMarker", finishZone, finishAt.centre);
  zoneMarker(finishMarker, finishAt.size);
  shape(finishMarker, MeshShape::Cylinder, pal::kZoneMarker, {0.25f, 3.0f, 0.25f}, {0, 1.5f, 0});
  shape(finishMarker, MeshShape::Cone, pal::kZoneMarker, {0.9f, 0.7f, 0.9f}, {0, 3.4f, 0});
  addZoneMarkerLook(scene, finishMarker, ZoneKind::Finish, std::min(finishAt.size.x, finishAt.size.y));
  auto& finish = finishZone.addComponent<FinishPointScript>();
  finish.PresidentAnimator = president.getComponent<platform::Animator>();
  // The level's own standing point wins; otherwise he gets out level with the middle of the door.
  auto& standing = child(scene, "PresidentStandPoint", finishZone,
                         plan.dropOffStand.value_or(outside({-side, 0, hinge.z - doorLength * 0.5f})));
  finish.pposition = &standing;
  // The walk starts at the standing point itself, so it joins on to where he is put down.
  std::vector<glm::vec3> away{standing.position()};
  // With no path from the level he goes forward past the bumper, crosses in front of the car and
  // heads for walkAwayTo. A level's own path replaces all of this, walkAwayTo included.
  if (plan.dropOffPath.empty()) {
    const float front = look->look.length * 0.5f + 1.2f;
    away.insert(away.end(), {outside({-side, 0, front}), outside({side + 0.6f, 0, front}), plan.walkAwayTo});
  } else {
    away.insert(away.end(), plan.dropOffPath.begin(), plan.dropOffPath.end());
  }
  finish.path = WaypointPath("PresidentDropOffWalk", away);
  finish.cardooranimation = &door;
  escort.finish = &finish;
  return escort;
}

LevelFailDetectorScript& buildFailZone(Scene& scene, GameObject& parent, const GroundRect& rect,
                                       GamePlayScript& gameplay) {
  // The rectangle's y is world z. From (-20, -20) to (20, 20) the zone is centred on the origin,
  // and its trigger measures 40 x 30 x 40 m.
  const glm::vec4 area{rect.min.x, rect.min.y, rect.max.x, rect.max.y};
  auto& failZone = child(scene, "LevelFailZone", parent, ground({(area.x + area.z) * 0.5f, (area.y + area.w) * 0.5f}));
  trigger(failZone, {area.z - area.x, 30.0f, area.w - area.y});
  auto& detector = failZone.addComponent<LevelFailDetectorScript>();
  detector.gameplayscript = &gameplay;
  boundsStrips(scene, failZone, area);
  return detector;
}

namespace {

/// Wakes a hidden figure when the player's car drives into this zone.
class RagdollStartZone : public platform::Component {
 public:
  GameObject* figure = nullptr;

  void onTriggerEnter(platform::Collider& other) override {
    // Trigger colliders and objects with another tag are ignored, and so is everything after the
    // first hit, when `figure` is null.
    if (other.isTrigger() || !other.gameObject().compareTag("PlayerCar") || !figure) return;
    figure->setActive(true);
    figure = nullptr;
  }
};

}  // namespace

GameObject& buildRagdollFigure(Scene& scene, GameObject& parent, const RagdollFigure& spec, int index) {
  static constexpr glm::vec3 kLooks[] = {pal::kSuitBlack, pal::kShirtTeal, pal::kDressRed};
  auto& figure = child(scene, "RagdollFigure" + std::to_string(index + 1), parent, spec.path.front());
  platform::FigureLook look;
  // The outfits repeat after three: index 3 gets the first again. `index` must not be negative.
  look.top = kLooks[size_t(index) % std::size(kLooks)];
  auto& visual = figure.addComponent<platform::Figure>(look);
  auto& animator = figure.addComponent<platform::Animator>();
  animator.addState({"walk", 1.1f});
  platform::PathMoverSettings walking;
  walking.speed = spec.speed;
  auto& mover = figure.addComponent<platform::PathMover>(walking);
  mover.setPath(WaypointPath("RagdollWalk", spec.path));
  // The walk is started at once, even for a figure hidden further down; its start zone merely
  // makes it active and does not call start().
  mover.start();
  auto& ragdoll = figure.addComponent<platform::Ragdoll>();
  ragdoll.animatedLook = &visual;
  // Built from the same look as the visible figure, so the two agree in their proportions.
  ragdoll.buildHumanoid(look);
  figure.addComponent<humanRigdoll>();
  if (spec.startZone) {
    figure.setActive(false);
    // The zone hangs on `parent` and not on the figure: as a child of the inactive figure it would
    // be inactive too and could not wake it.
    auto& zone = child(scene, "RagdollStartZone", parent, spec.startZone->centre);
    trigger(zone, {spec.startZone->size.x, 3.0f, spec.startZone->size.y});
    zone.addComponent<RagdollStartZone>().figure = &figure;
  }
  return figure;
}

void buildMissionContent(Scene& scene, GamePlayScript& gameplay, const std::vector<LevelData>& levels) {
  for (size_t i = 0; i < levels.size(); ++i) buildLevelMissions(scene, gameplay, levels, i);
}

void buildLevelMissions(Scene& scene, GamePlayScript& gameplay, const std::vector<LevelData>& levels, size_t i) {
  // Extra level data without a matching root is skipped, as is a null root, so the two lists may
  // differ in length.
  if (i >= levels.size() || i >= gameplay.LevelsObject.size() || !gameplay.LevelsObject[i]) return;
  GameObject& root = *gameplay.LevelsObject[i];
  const LevelData& level = levels[i];
  // The level's driving target is the pickup: its marker is the pickup point.
  GameObject* marker = i < gameplay.CarCameraPoints.size() ? gameplay.CarCameraPoints[i] : nullptr;
  // A refused route does not stop the level: its fail zones and ragdoll walkers are still built.
  if (level.escort) buildEscort(scene, root, *level.escort, marker, true);
  for (const GroundRect& area : level.failZones) buildFailZone(scene, root, area, gameplay);
  for (size_t f = 0; f < level.ragdolls.size(); ++f) buildRagdollFigure(scene, root, level.ragdolls[f], int(f));
}

namespace {

/// Starts a sandbox's scripted moves after a delay, as a player's timing would.
class SandboxDirector : public platform::Component {
 public:
  platform::PathMover* mover = nullptr;
  float delay = 0.0f;  ///< seconds of scaled time

 protected:
  void onStart() override { startSequence(startLater()); }

 private:
  platform::Sequence startLater() {
    co_await platform::wait(delay);
    // The mover may be left null; the wait then ends without effect.
    if (mover) mover->start();
  }
};

GamePlayScript& sandboxController(Scene& scene) {
  // A bare GamePlayScript with just the prompt connected, enough for the sandboxes to show its
  // messages without the full scene.
  auto& gameplay = scene.createObject("GamePlayScript").addComponent<GamePlayScript>();
  auto& canvas = ui::canvas(scene, "SandboxUI", 5).gameObject();
  auto& prompt = ui::image(scene, "PromptDialog", canvas, {{0.5f, 1.0f}, {0, -120}, {760, 84}},
                           platform::rgba32(40, 46, 60, 235))
                     .gameObject();
  gameplay.promptext = &ui::label(scene, "PromptText", prompt, ui::kFill, "", 34);
  prompt.setActive(false);
  gameplay.promptdialog = &prompt;
  return gameplay;
}

void sandboxGround(Scene& scene) {
  scene.createObject("Environment").addComponent<platform::Environment>();
  auto& ground = scene.createObject("Ground");
  // The slab's top is at height 0, the level on which the zones and figures are placed.
  shape(ground, MeshShape::Box, pal::kGrass, {240, 0.02f, 240}, {0, -0.01f, 0});
}

void sandboxCamera(Scene& scene, GameObject& target, glm::vec3 from, float distance, float height) {
  auto& camera = scene.createObject("MainCamera");
  camera.addComponent<platform::Camera>();
  camera.setPosition(from);
  // Aims 1 m above the target's base for the opening view, before CameraSmoothFollow has moved the
  // camera.
  camera.lookAt(target.position() + glm::vec3(0, 1, 0));
  auto& follow = camera.addComponent<CameraSmoothFollow>();
  follow.target = &target;
  follow.distance = distance;
  follow.height = height;
  follow.rotationDamping = 1.5f;
  follow.heightDamping = 2.0f;
}

/// Something the trigger volumes see: a tagged body on a kinematic rigid body.
void solid(GameObject& o, const char* tag, glm::vec3 size) {
  // The tag matters as much as the body, since zones such as RagdollStartZone compare it before
  // they react.
  o.setTag(tag);
  auto& box = o.addComponent<platform::BoxCollider>();
  box.setSize(size);
  box.setCenter({0, size.y * 0.5f, 0});
  o.addComponent<platform::RigidBody>().setKinematic(true);
}

GameObject& sandboxHero(Scene& scene, glm::vec3 at) {
  auto& hero = scene.createObject("Hero");
  hero.setPosition(at);
  platform::FigureLook look;
  look.sunglasses = true;
  hero.addComponent<platform::Figure>(look);
  solid(hero, "Player", {0.6f, 1.8f, 0.6f});
  return hero;
}

GameObject& sandboxPlayerCar(Scene& scene, glm::vec3 at, float yawDegrees) {
  auto& car = scene.createObject("PlayerCar");
  car.setPosition(at);
  car.setRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
  // One look gives both the drawn car and its collider, so their sizes agree.
  const auto look = platform::CarLook::forBody(platform::CarBody::Sedan, pal::kCarRed);
  car.addComponent<platform::CarVisual>(look);
  solid(car, "PlayerCar", {look.width, look.height, look.length});
  return car;
}

/// Plays level 1 as a player would with the hero placed in his car: OK at 1 s, the car into
/// the pickup zone, after the motorcade 12 m behind the president's car, and at its stop on
/// foot into the finish zone.
class LevelOneDriver : public platform::Component {
 public:
  // All three pointers must be set before the sequence runs, as play() uses them unchecked.
  GamePlayScript* gameplay = nullptr;
  Level1ControllerScript* pickup = nullptr;
  FinishPointScript* finish = nullptr;

 protected:
  void onStart() override { startSequence(play()); }

 private:
  platform::Sequence play() {
    co_await platform::wait(1.0f);
    gameplay->OkObjectiveButton_OnClick();
    // The car and the hero are read only after the OK press, and both must be set on the gameplay
    // script by then.
    GameObject& car = *gameplay->car;
    GameObject& hero = *gameplay->currentHero;
    CameraSmoothFollow* camera = scene().find("MainCamera")->getComponent<CameraSmoothFollow>();
    hero.setActive(false);
    if (camera) camera->target = &car;
    co_await platform::wait(0.5f);
    car.setPosition(pickup->gameObject().position() + glm::vec3(0, 0, -2));
    GameObject& car1 = *pickup->Car1;
    // Two loops wait on this mover, first for it to start and then for it to stop. Without the
    // first, the second would end at once, while the president is still walking to his parked car.
    auto* drive = car1.getComponent<platform::PathMover>();
    while (!drive->isMoving()) co_await platform::nextFrame();
    while (drive->isMoving()) {
      // Set afresh in each frame from the president's car, so the player's car keeps its 12 m
      // through the corners without a path of its own.
      car.setPosition(car1.position() - car1.forward() * 12.0f);
      car.setRotation(car1.rotation());
      co_await platform::nextFrame();
    }
    hero.setPosition(car.position() + car.right() * 3.0f);
    hero.setRotation(car.rotation());
    hero.setActive(true);
    if (camera) camera->target = &hero;
    co_await platform::wait(1.0f);
    hero.setPosition(finish->gameObject().position());
  }
};

}  // namespace

void buildLevelOneSandbox(Scene& scene) {
  // Set before the scene is built, so that whatever the build reads from it sees level 1.
  GameConstants::levelNo = 1;
  buildGamePlay(scene);
  auto* gameplay = scene.find("GamePlayScript")->getComponent<GamePlayScript>();
  auto& driver = scene.createObject("LevelOneDriver").addComponent<LevelOneDriver>();
  driver.gameplay = gameplay;
  driver.pickup = scene.findComponent<Level1ControllerScript>();
  driver.finish = scene.findComponent<FinishPointScript>();
  // Until the level's car and hero carry bodies of their own, the zones see these.
  for (auto [object, size] : {std::pair{gameplay->car, glm::vec3(1.8f, 1.45f, 4.4f)},
                              std::pair{gameplay->currentHero, glm::vec3(0.6f, 1.8f, 0.6f)}})
    if (!object->getComponent<platform::Collider>()) solid(*object, object->tag().c_str(), size);
}

void buildMotorcadeSandbox(Scene& scene) {
  sandboxGround(scene);
  GamePlayScript& gameplay = sandboxController(scene);
  const EscortData& plan = openGroundEscort();
  auto& level = scene.createObject("MotorcadeLevel");
  for (float x : {-6.0f, 6.0f}) {  // the street's kerbs
    auto& kerb = child(scene, "Kerb", level, {x, 0, 45});
    shape(kerb, MeshShape::Box, pal::kSidewalk, {0.6f, 0.12f, 90}, {0, 0.06f, 0});
  }
  // Open ground, so the city's streets are not consulted, and with no marker passed buildEscort
  // makes its own.
  const Escort escort = buildEscort(scene, level, plan, nullptr, false);
  buildFailZone(scene, level, openGroundPlayArea(), gameplay);
  // The player's car waits in the pickup zone; the hero, on foot at the end of the drive,
  // walks into the finish zone once the motorcade has stopped.
  sandboxPlayerCar(scene, {4.0f, 0, 5.0f}, 0.0f);
  GameObject& hero = sandboxHero(scene, {18, 0, 58});
  auto& walk = hero.addComponent<platform::PathMover>();
  walk.settings().speed = 1.6f;
  // The last point lies inside the finish zone, which covers x 24 to 34 and z 59.25 to 63.75. The
  // walk is about 10.6 m, so at 1.6 m/s he arrives some 6.6 s after the director starts him.
  walk.setPath(WaypointPath("HeroToFinish", {{18, 0, 58}, {24, 0, 60}, {28, 0, 61.5f}}));
  auto& director = scene.createObject("SandboxDirector").addComponent<SandboxDirector>();
  director.mover = &walk;
  director.delay = 22.0f;
  if (escort.car1) sandboxCamera(scene, *escort.car1, {14, 6, 2}, 12.0f, 6.0f);
}

void buildFailZoneSandbox(Scene& scene) {
  sandboxGround(scene);
  GamePlayScript& gameplay = sandboxController(scene);
  buildFailZone(scene, scene.createObject("PlayArea"), {{-20, -20}, {20, 20}}, gameplay);
  GameObject& car = sandboxPlayerCar(scene, {0, 0, 0}, 0.0f);
  auto& drive = car.addComponent<platform::PathMover>();
  drive.settings().speed = 8.0f;
  // Leaves the area across its z = 20 edge at x = 4, after about 21 m, which at 8 m/s takes some
  // 2.6 s.
  drive.setPath(WaypointPath("OutOfBounds", {{0, 0, 0}, {0, 0, 12}, {6, 0, 24}, {6, 0, 40}}));
  drive.start();
  sandboxCamera(scene, car, {-14, 12, -14}, 14.0f, 9.0f);
}

void buildRagdollSandbox(Scene& scene) {
  sandboxGround(scene);
  auto& figures = scene.createObject("RagdollFigures");
  for (int i = 0; i < 3; ++i) {
    // Three walkers side by side at x = -2.5, 0 and 2.5, with speeds of 1.2, 1.5 and 1.8 m/s. They
    // have no start zone, so they are active from the beginning.
    const glm::vec3 from(float(i - 1) * 2.5f, 0, 0);
    RagdollFigure figure;
    figure.path = {from, from + glm::vec3(0, 0, 6), from + glm::vec3(2, 0, 12)};
    figure.speed = 1.2f + 0.3f * float(i);
    buildRagdollFigure(scene, figures, figure, i);
  }
  auto& camera = scene.createObject("MainCamera");
  camera.addComponent<platform::Camera>();
  camera.setPosition({7, 3.5f, 10});
  camera.lookAt({0, 0.5f, 4});
}

}  // namespace content
