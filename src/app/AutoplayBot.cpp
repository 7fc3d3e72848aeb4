/*
 * Plays the levels by itself by working the game's input. beginFrame starts from neutral controls,
 * lets decide fill them in and hands them to apply, which turns them into axes, keys and button
 * presses. decide answers an open dialog first, then drives or walks, depending on whether the
 * hero is in a vehicle. What has to last between frames, such as the route and the walking plan,
 * sits in run_, which is made anew for each scene or gameplay object, while Frame holds what is
 * looked up afresh. The stuck check counts on beginFrame being called regularly.
 */
#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/GamePlayScript.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "missions/AnimationPlayerScript.h"
#include "missions/ChairSitControllerScript.h"
#include "missions/FinishPointScript.h"
#include "missions/Level1ControllerScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/kits/BikeController.h"
#include "platform/kits/CarController.h"
#include "platform/kits/PathMover.h"
#include "platform/kits/RoadMap.h"
#include "platform/kits/ThirdPersonLocomotion.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleParts.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/Preferences.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"
#include "vehicles/DriveVehicle.h"

namespace app {

namespace {

using platform::GameObject;

constexpr const char* kSource = "autoplay";  // the bot's own virtual source of the axes
constexpr float kStandingSpeed = 0.4f;        // m/s: slow enough to get out or count as stopped
constexpr float kPedestrianHalf = 0.4f;       // metres, a walker beside the way
constexpr float kVehicleHalfWidth = 1.0f;     // metres, any vehicle beside the way
constexpr float kVehicleHalfLength = 2.4f;    // metres, any vehicle ahead
constexpr float kStartLaneReach = 14.0f;      // metres to the lane a drive starts on
constexpr float kLeaderStopped = 1.0f;        // metres short of its path's end the leader has arrived
constexpr float kEntranceInside = 1.6f;       // metres past the doorway before turning to the seat

// Ground-plane view of a world position: the result's y is the world's z, which is why
// zoneContains compares p.y with the z bounds.
glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

glm::vec2 flatForward(const GameObject& o) {
  // A forward that points almost straight up or down leaves no usable ground direction, and
  // normalising it would divide by nearly zero, so +z stands in.
  const glm::vec2 f = flat(o.forward());
  return glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec2(0.0f, 1.0f);
}

bool shown(const platform::Scene& scene, const platform::NamedObject& named) {
  const GameObject* o = named.in(scene);
  return o && o->activeInHierarchy();
}

template <typename T>
T* firstActive(const std::vector<T*>& components) {
  for (T* c : components)
    if (c->gameObject().activeInHierarchy()) return c;
  return nullptr;
}

/// A trigger zone's box on the ground contains p.
bool zoneContains(const GameObject& zone, glm::vec2 p) {
  const auto* box = zone.getComponent<platform::BoxCollider>();
  if (!box) return false;
  const platform::Bounds b = box->bounds();
  return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.z && p.y <= b.max.z;
}

/// The driving lane nearest `at` (looked for `ahead` metres on) that runs the way `forward`
/// faces, so that a drive does not begin or end with a turn across the street.
platform::LanePoint laneFacing(const platform::RoadGraph& graph, glm::vec2 at, glm::vec2 forward, float ahead) {
  platform::LanePoint best;
  // Starting at the reach makes the limit and the nearest-so-far test one comparison: a lane 15 m
  // away is not taken, and after one at 5 m just a closer one is.
  float bestD = kStartLaneReach;
  const glm::vec2 p = at + forward * ahead;
  for (size_t id = 0; id < graph.lanes().size(); ++id) {
    const platform::Lane& lane = graph.lanes()[id];
    if (lane.kind != platform::LaneKind::Driving) continue;
    float d2 = 0.0f;
    const float s = lane.project(p, &d2);
    const float d = std::sqrt(d2);
    // For unit directions a dot product of 0.5 is 60 degrees, so lanes crossing at right angles
    // (0) or running the other way (-1) are passed over.
    if (d >= bestD || glm::dot(lane.directionAt(s), forward) < 0.5f) continue;
    bestD = d;
    best = {int(id), s, lane.pointAt(s), d};
  }
  return best.lane >= 0 ? best : graph.nearest(p, platform::kRoadLanes);
}

}  // namespace

/// What the bot sees of the scene this frame.
struct AutoplayBot::Frame {
  platform::Scene& scene;
  platform::Engine& engine;
  GamePlayScript& gameplay;
  GameObject& hero;
  DriveVehicle* boarding;
  // Two clocks: dialogs are timed in unscaled seconds, which run on whatever the time scale, while
  // the stuck check, backing off and the level's duration use scaled ones.
  double now;       // unscaled seconds
  double gameTime;  // scaled seconds
  Run& run;
  // These four are the active components of the moment, or null when there is none, so they change
  // as the mission turns its objects on and off.
  Level1ControllerScript* pickup;
  FinishPointScript* finish;
  AnimationPlayerScript* entrance;
  ChairSitControllerScript* chair;
};

AutoplayBot::AutoplayBot(Press press, bool allLevels, AutoplaySettings settings)
    : press_(std::move(press)), allLevels_(allLevels), settings_(settings) {}

std::string AutoplayBot::describe(const AutoplayLevelResult& r) {
  char line[160];
  std::snprintf(line, sizeof line, "Autoplay: level %d %s after %.1f s, reward %d, cash %d", r.level,
                r.complete ? "complete" : "failed", r.seconds, r.reward, r.cash);
  return line;
}

void AutoplayBot::beginFrame(platform::Engine& engine) {
  Controls controls;
  platform::Scene* scene = engine.scenes().activeScene();
  if (!finished_ && scene && scene->name() == kGamePlayScene) decide(*scene, engine, controls);
  // Applied even when decide did not run: the neutral controls then bring the stick back to the
  // centre and release held keys.
  apply(engine.input(), controls, engine.time().unscaledTime());
  engine.input().publishPending();
}

void AutoplayBot::startRun(platform::Scene& scene, GamePlayScript& gameplay) {
  run_ = Run{};
  run_.sceneSerial = scene.serial();
  run_.gameplay = &gameplay;
  run_.level = GameConstants::levelNo;
  run_.cashBefore = scene.prefs().getInt(PrefKeys::kCash);
  run_.pickups = scene.findComponents<Level1ControllerScript>();
  run_.finishes = scene.findComponents<FinishPointScript>();
  run_.entrances = scene.findComponents<AnimationPlayerScript>();
  run_.chairs = scene.findComponents<ChairSitControllerScript>();
  run_.solids = scene.findComponents<platform::BoxCollider>();
  if (const auto* map = scene.findComponent<platform::RoadMap>()) run_.roads = &map->graph;
  // Sorted once per run, active or not; trafficLimit asks in each frame which ones are active. An
  // object created later in the level is not seen.
  for (const auto& o : scene.objects()) {
    const std::string& name = o->name();
    if (name == "Pedestrian")
      run_.walkers.push_back(o.get());
    else if (o->getComponent<platform::VehicleController>() || name == "TrafficCar" || name == "TrafficBike")
      run_.vehicles.push_back(o.get());
  }
  // A car may already be listed through the loop above. A double entry does no harm, as
  // trafficLimit takes the smallest gap.
  for (const Level1ControllerScript* p : run_.pickups)
    for (GameObject* car : {p->Car1, p->Car2})
      if (car) run_.vehicles.push_back(car);
}

void AutoplayBot::decide(platform::Scene& scene, platform::Engine& engine, Controls& out) {
  GameObject* holder = gamePlayHolder_.in(scene);
  auto* gameplay = holder ? holder->getComponent<GamePlayScript>() : nullptr;
  if (!gameplay || !gameplay->currentHero) return;
  // A new scene, or another gameplay object in the same one, makes the stored pointers stale, so
  // the run is rebuilt before the frame is filled from it.
  if (run_.sceneSerial != scene.serial() || run_.gameplay != gameplay) startRun(scene, *gameplay);
  // Kept for apply, which chooses between the get-in and get-out buttons without seeing the hero.
  seatedLast_ = gameplay->currentHero->getComponent<DriveVehicle>() &&
                gameplay->currentHero->getComponent<DriveVehicle>()->seated();
  Frame f{scene,
          engine,
          *gameplay,
          *gameplay->currentHero,
          gameplay->currentHero->getComponent<DriveVehicle>(),
          engine.time().unscaledTime(),
          engine.time().time(),
          run_,
          firstActive(run_.pickups),
          firstActive(run_.finishes),
          firstActive(run_.entrances),
          firstActive(run_.chairs)};
  // The order matters: dialogs are answered even after the level has ended or before the objective
  // is confirmed, while a negative confirmedAt holds back driving and walking until the OK button
  // has been chosen.
  if (answerDialogs(f, out) || run_.ended || run_.confirmedAt < 0.0) return;
  if (f.boarding && (f.boarding->gettingOnCar || f.boarding->gettingOnBike)) {
    if (!f.boarding->seated()) return;  // getting in or out: nothing to do but wait
    platform::VehicleController* vehicle =
        f.boarding->gettingOnCar ? static_cast<platform::VehicleController*>(f.boarding->carController)
                                 : static_cast<platform::VehicleController*>(f.boarding->bikeController);
    if (vehicle) drive(f, *vehicle, out);
    return;
  }
  walk(f, out);
}

// ---- dialogs and the level's end --------------------------------------------------------------

bool AutoplayBot::answerDialogs(Frame& f, Controls& out) {
  const char* button = nullptr;
  if (shown(f.scene, gameOverDialog_)) {
    // endLevel comes first because it may set finished_, which the next line tests.
    endLevel(f);
    if (!allLevels_ || finished_) return true;
    // When both are up, the rate-us question is answered first and Next on a later frame. With
    // neither shown there is no way on, and the bot is finished.
    button = shown(f.scene, rateUsDialog_) ? "RateUsNoButton" : shown(f.scene, nextButton_) ? "NextButton" : nullptr;
    if (!button) finished_ = true;
  } else if (shown(f.scene, levelFileProblemDialog_)) {  // a level that cannot be played: over before it began
    endLevel(f);
    finished_ = true;
    return true;
  } else if (shown(f.scene, reviveDialog_)) {
    button = "ReviveYesButton";
  } else if (shown(f.scene, objectiveDialog_)) {
    button = "OkObjectiveButton";
  } else if (shown(f.scene, pauseDialog_)) {
    button = "ResumeButton";
  } else if (f.gameplay.sitChairBtn && f.gameplay.sitChairBtn->activeInHierarchy()) {
    button = f.gameplay.sitChairBtn->name().c_str();
  }
  if (!button) {
    dialogSince_ = -1.0;
    return false;
  }
  if (dialogSince_ < 0.0) dialogSince_ = f.now;
  // With readSeconds at 2, a dialog first seen at 10.0 is answered from 12.0 on. Resetting the
  // start makes one that stays open wait the same time again before the next press.
  if (f.now - dialogSince_ >= settings_.readSeconds) {
    out.press = button;
    dialogSince_ = -1.0;
    if (out.press == "OkObjectiveButton") f.run.confirmedAt = f.gameTime;
  }
  return true;
}

void AutoplayBot::endLevel(Frame& f) {
  if (f.run.ended) return;
  f.run.ended = true;
  AutoplayLevelResult r;
  r.level = f.run.level;
  r.complete = GameConstants::levelComplete;
  r.seconds = f.run.confirmedAt >= 0.0 ? f.gameTime - f.run.confirmedAt : 0.0;
  r.cash = f.scene.prefs().getInt(PrefKeys::kCash);
  // Cash of 500 at the start and 700 now gives a reward of 200; money spent during the level would
  // lower it.
  r.reward = r.cash - f.run.cashBefore;
  results_.push_back(r);
  f.scene.log().info(describe(r));
  if (!allLevels_ || !r.complete) finished_ = true;
}

// ---- by car ------------------------------------------------------------------------------------

void AutoplayBot::drive(Frame& f, platform::VehicleController& vehicle, Controls& out) {
  GameObject* leader = f.pickup ? f.pickup->presidentCar : nullptr;
  const platform::PathMover* mover = leader ? leader->getComponent<platform::PathMover>() : nullptr;
  // Stays set for the rest of the run, so that the bot goes on following when the leader stops at
  // the end of his path, where follow notices the arrival.
  if (mover && mover->isMoving()) f.run.leaderMoved = true;
  if (f.run.leaderMoved && leader) {
    follow(f, vehicle, *leader, out);
    return;
  }
  if (f.pickup && f.pickup->ispresidentmoving) {  // he walks to his car: stand and wait
    out.handbrake = true;
    return;
  }
  const IntelligentDistanceCalculator* indicator = f.gameplay.vehicleIntelligentDistanceCalculator;
  if (!indicator || !indicator->targetDestination) {
    out.handbrake = true;
    return;
  }
  driveTo(f, vehicle, *indicator->targetDestination, out);
}

void AutoplayBot::planRoute(Frame& f, const BotPose& pose, glm::vec2 to, const glm::vec2* toHeading) {
  std::vector<glm::vec2> points{pose.at};
  if (const platform::RoadGraph* graph = f.run.roads) {
    platform::Route found;
    // With a heading given, the end is sought on a lane running the leader's way, not on the
    // oncoming one beside it; without one, the nearest road lane will do.
    const platform::LanePoint end = toHeading ? laneFacing(*graph, to, *toHeading, 0.0f)
                                              : graph->nearest(to, platform::kRoadLanes);
    graph->routeBetween(laneFacing(*graph, pose.at, pose.forward, 2.0f), end, found);
    found.appendPoints(*graph, points);
  }
  // Without a road graph, or when the route added no points, the way is a straight line to the
  // target, so the path still has two points.
  if (points.size() < 2) points.push_back(to);
  f.run.route = BotPath(std::move(points));
  f.run.routeS = 0.0f;
}

BotPose AutoplayBot::poseOf(const platform::VehicleController& vehicle) {
  const GameObject& o = vehicle.gameObject();
  return {flat(o.position()), flatForward(o), vehicle.speed()};
}

void AutoplayBot::driveTo(Frame& f, platform::VehicleController& vehicle, const GameObject& target, Controls& out) {
  const BotPose pose = poseOf(vehicle);
  const glm::vec2 to = flat(target.position());
  float off = 0.0f;
  // The search starts 2 m behind the last known place and reaches 30 m, so that progress does not
  // jump to a distant stretch of the route that happens to pass nearby.
  if (!f.run.route.empty()) f.run.routeS = f.run.route.project(pose.at, f.run.routeS - 2.0f, 30.0f, &off);
  // The route is kept from frame to frame. It is planned anew after following the leader, for
  // another target object, for one that has moved over 3 m since planning, or when the car has
  // strayed too far from it.
  if (f.run.following || f.run.routeTarget != &target || glm::distance(to, f.run.routeTargetAt) > 3.0f ||
      f.run.route.empty() || off > settings_.replanOffRoute) {
    planRoute(f, pose, to, nullptr);
    f.run.following = false;
    f.run.routeTarget = &target;
    f.run.routeTargetAt = to;
  }
  const float remaining = f.run.route.length() - f.run.routeS;
  if (remaining < settings_.arrivedDistance && std::abs(pose.speed) < kStandingSpeed) {
    out.handbrake = true;
    // A pickup point is where the car waits for the president; anywhere else he goes on on foot.
    const bool waits = f.pickup && (f.pickup->presidentPickUpPoint == &target || zoneContains(f.pickup->gameObject(), to));
    out.getInOrOut = !waits;
    // Once set it stays set, and tells walk to go on on foot rather than back to the car.
    f.run.arrived = f.run.arrived || !waits;
    return;
  }
  driveAlong(f, vehicle, pathSpeedLimit(settings_.driving, f.run.route, f.run.routeS), out);
}

void AutoplayBot::follow(Frame& f, platform::VehicleController& vehicle, const GameObject& leader, Controls& out) {
  const auto* mover = leader.getComponent<platform::PathMover>();
  const BotPose pose = poseOf(vehicle);
  const BotPose ahead{flat(leader.position()), flatForward(leader), 0.0f};
  // In its own lane behind him, by the road graph: his path may cut a corner or swing wide.
  float off = 0.0f;
  if (!f.run.route.empty()) f.run.routeS = f.run.route.project(pose.at, f.run.routeS - 2.0f, 30.0f, &off);
  if (!f.run.following || f.run.route.empty() || glm::distance(ahead.at, f.run.routeTargetAt) > 4.0f ||
      off > settings_.replanOffRoute) {
    planRoute(f, pose, ahead.at, &ahead.forward);
    f.run.following = true;
    f.run.routeTarget = &leader;
    f.run.routeTargetAt = ahead.at;
  }
  // The route ends near where the leader was at planning, so the straight stretch from there to
  // him is added: 20 m of route left and 3 m beyond it make a gap of 23 m.
  const float gap = f.run.route.length() - f.run.routeS + glm::distance(f.run.route.pointAt(f.run.route.length()), ahead.at);
  // A leader held up midway is not an arrival: he must also be within the last metre of his path.
  const bool arrived = !mover->isMoving() && mover->distance() >= mover->length() - kLeaderStopped;
  const float leaderSpeed = mover->isMoving() ? mover->settings().speed : 0.0f;
  // Closing in at what it can stop from behind him, falling back when nearer than the gap.
  const float closing = gap - settings_.followGap;
  // With a braking of 4, being 8 m too far back adds min(4, 8) = 4 m/s to the leader's speed, 50 m
  // adds min(25, 20) = 20, and 6 m too near adds min(-3, 0) = -3. The inner max keeps the root's
  // argument from going negative.
  float wanted = leaderSpeed + std::min(0.5f * closing, std::sqrt(2.0f * settings_.driving.braking * std::max(0.0f, closing)));
  wanted = std::clamp(wanted, 0.0f, settings_.driving.cruiseSpeed);
  if (arrived && std::abs(pose.speed) < kStandingSpeed && gap < settings_.followGap + 6.0f) {
    out.handbrake = true;
    out.getInOrOut = true;  // the motorcade is there: on foot to the finish
    f.run.arrived = true;
    return;
  }
  // The leader is left out of the traffic check, since the gap to him is governed here and he
  // would otherwise also count as an obstacle.
  driveAlong(f, vehicle, wanted, out, &leader);
}

void AutoplayBot::driveAlong(Frame& f, platform::VehicleController& vehicle, float wanted, Controls& out,
                             const GameObject* ignore) {
  const BotPose pose = poseOf(vehicle);
  wanted = std::min(wanted, trafficLimit(f, vehicle, ignore));
  if (f.gameTime < f.run.backOffUntil) {  // backing out of whatever it ran into
    // In reverse the steering is mirrored, so that the nose swings towards the route while the car
    // backs away.
    out.stick = {-purePursuitSteering(pose, f.run.route.pointAt(f.run.routeS + 6.0f), vehicle.settings.wheelBase,
                                      vehicle.settings.maxSteerAngle),
                 -1.0f};
    return;
  }
  // Standing counts towards being stuck just when the car is meant to go faster than 1 m/s, so
  // that waiting behind traffic is not taken for it.
  if (stuck(f, pose.at, wanted > 1.0f && std::abs(pose.speed) < kStandingSpeed)) {
    f.run.backOffUntil = f.gameTime + settings_.backOffSeconds;
    f.run.routeTarget = nullptr;  // and a fresh way afterwards
    f.run.following = false;
    return;
  }
  const platform::VehicleSettings& s = vehicle.settings;
  const float fraction = std::clamp(std::abs(pose.speed) / s.topSpeed, 0.0f, 1.0f);
  // The steering limit changes in a straight line with speed: a limit of 35 at rest and 10 at top
  // speed makes 22.5 at half speed.
  const float maxAngle = s.maxSteerAngle + (s.steerAngleAtTopSpeed - s.maxSteerAngle) * fraction;
  const glm::vec2 aim = f.run.route.pointAt(f.run.routeS + lookAheadDistance(settings_.driving, pose.speed));
  out.stick.x = purePursuitSteering(pose, aim, s.wheelBase, maxAngle);
  out.stick.y = pedalFor(settings_.driving, pose.speed, wanted);
  out.handbrake = wanted <= 0.05f && std::abs(pose.speed) < kStandingSpeed;
}

float AutoplayBot::trafficLimit(Frame& f, const platform::VehicleController& vehicle, const GameObject* ignore) const {
  const BotPath& route = f.run.route;
  const float from = f.run.routeS, reach = settings_.driving.trafficReach;
  float nearest = 1e9f;
  auto consider = [&](const GameObject& o, float halfWidth, float halfLength) {
    const glm::vec2 at = flat(o.position());
    if (glm::distance(at, route.pointAt(from)) > reach + 5.0f) return;
    float off = 0.0f;
    const float s = route.project(at, from, reach, &off);
    if (s <= from || off > settings_.driving.corridorHalfWidth + halfWidth) return;
    // The gap runs from bumper to bumper, not between centres. At 20 m along the route another
    // vehicle leaves 20 - 2.4 - 2.4 = 15.2 m, and a walker 20 - 2.4 - 0.4 = 17.2 m.
    nearest = std::min(nearest, s - from - kVehicleHalfLength - halfLength);
  };
  for (const GameObject* o : f.run.vehicles)
    if (o != &vehicle.gameObject() && o != ignore && o->activeInHierarchy()) consider(*o, kVehicleHalfWidth, kVehicleHalfLength);
  for (const GameObject* o : f.run.walkers)
    if (o->activeInHierarchy()) consider(*o, kPedestrianHalf, kPedestrianHalf);
  return gapSpeedLimit(settings_.driving, nearest);
}

bool AutoplayBot::stuck(Frame& f, glm::vec2 at, bool trying) {
  // Counted afresh when it has not been asked for a while (it stood and waited meanwhile).
  const bool resumed = f.gameTime - f.run.progressCheckedAt > 0.25;
  f.run.progressCheckedAt = f.gameTime;
  if (!trying || resumed || glm::distance(at, f.run.progressAt) > 0.5f) {
    f.run.progressAt = at;
    f.run.progressTime = f.gameTime;
    return false;
  }
  if (f.gameTime - f.run.progressTime < settings_.stuckSeconds) return false;
  // Restarts the count, so that true comes once per stuckSeconds and not in each frame that
  // follows.
  f.run.progressTime = f.gameTime;
  return true;
}

// ---- on foot -----------------------------------------------------------------------------------

void AutoplayBot::walk(Frame& f, Controls& out) {
  GameObject* leader = f.pickup ? f.pickup->presidentCar : nullptr;
  const auto* mover = leader ? leader->getComponent<platform::PathMover>() : nullptr;
  const bool motorcadeArrived = f.run.leaderMoved && mover && !mover->isMoving();
  // A motorcade with no pickup waits at the finish already: it is there once he is out of his car.
  const bool dropOff = motorcadeArrived || (!f.pickup && f.run.arrived);
  if (f.finish && dropOff) {  // into the finish zone, and stay there
    walkTo(f, flat(f.finish->gameObject().position()), out);
    return;
  }
  const IntelligentDistanceCalculator* indicator = f.gameplay.playerIntelligentDistanceCalculator;
  GameObject* target = indicator ? indicator->targetDestination : nullptr;
  const platform::VehicleParts* parts = target ? target->root().getComponent<platform::VehicleParts>() : nullptr;
  // Out of the car where it was going: on foot from here, whatever the indicator says.
  if (parts && parts->handleTrigger && !f.run.arrived) {  // to the door handle, and ask to get in
    const glm::vec2 handle = flat(parts->handleTrigger->position());
    const bool there = glm::distance(flat(f.hero.position()), handle) < settings_.handleReach;
    if (!there) walkTo(f, handle, out);
    out.getInOrOut = there;
    return;
  }
  if (f.entrance) {
    walkIn(f, out);
    return;
  }
  if (target && !parts) walkTo(f, flat(target->position()), out);
}

// In at the door of the restaurant or the home: to the pavement before it, over the threshold,
// on into the room and to the chair, whose zone shows the Sit button.
void AutoplayBot::walkIn(Frame& f, Controls& out) {
  const GameObject& zone = f.entrance->gameObject();
  const glm::vec2 doorway = flat(zone.position());
  const glm::vec2 approach = f.entrance->RestuarentPoint ? flat(f.entrance->RestuarentPoint->position()) : doorway;
  // The direction from the pavement through the door. Without an approach point the two places
  // coincide, and the zone's own forward is used instead.
  const glm::vec2 in = glm::length(doorway - approach) > 1e-3f ? glm::normalize(doorway - approach) : flatForward(zone);
  std::vector<glm::vec2> steps{approach, doorway, doorway + in * kEntranceInside};
  if (f.chair) steps.push_back(flat(f.chair->gameObject().position()));
  size_t& step = f.run.entranceStep;
  // The step lives in the run and just goes up, so he does not turn back to the pavement once he
  // is inside. Twice the usual reach lets him pass the points without having to stand on them.
  while (step + 1 < steps.size() && glm::distance(flat(f.hero.position()), steps[step]) < settings_.reachedOnFoot * 2.0f)
    ++step;
  // The clamp covers a chair that is no longer active: the list then has three entries, while the
  // step may already be 3.
  walkTo(f, steps[std::min(step, steps.size() - 1)], out);
}

std::vector<WalkObstacle> AutoplayBot::obstacles(const Frame& f) const {
  std::vector<WalkObstacle> out;
  for (const platform::BoxCollider* box : f.run.solids) {
    // Triggers do not block the way, and the hero's own colliders would otherwise wall him in.
    if (box->isTrigger() || !box->inWorld() || box->gameObject().isChildOf(f.hero)) continue;
    const platform::WorldShape w = box->worldShape();
    // A beam centred at a height of 3 m with a half height of 1 m has its underside at 2 m, above
    // 1.6, and is left out.
    if (w.center.y - w.halfExtents.y > 1.6f) continue;  // over his head
    WalkObstacle o;
    o.center = flat(w.center);
    const glm::vec2 axis = flat(w.axes[0]);
    o.axisX = glm::length(axis) > 1e-4f ? glm::normalize(axis) : glm::vec2(1.0f, 0.0f);
    o.halfSize = {w.halfExtents.x, w.halfExtents.z};
    out.push_back(o);
  }
  return out;
}

bool AutoplayBot::walkTo(Frame& f, glm::vec2 goal, Controls& out) {
  const glm::vec2 at = flat(f.hero.position());
  if (glm::distance(at, goal) < settings_.reachedOnFoot) return true;
  Run& run = f.run;
  const bool stalled = stuck(f, at, true);
  // The plan is kept while the goal stays within 0.3 m of the planned one; being held up forces a
  // new one even if the goal has not moved.
  if (glm::distance(goal, run.walkGoal) > 0.3f || run.walk.empty() || stalled) {
    run.walk = planWalk(obstacles(f), at, goal, settings_.walking);
    run.walkIndex = 1;
    run.walkGoal = goal;
  }
  while (run.walkIndex + 1 < run.walk.size() && glm::distance(at, run.walk[run.walkIndex]) < settings_.reachedOnFoot)
    ++run.walkIndex;
  const glm::vec2 next = run.walk[std::min(run.walkIndex, run.walk.size() - 1)];
  const glm::vec2 to = next - at;
  if (glm::length(to) < 1e-4f) return false;
  const glm::vec2 direction = glm::normalize(to);
  // The stick turns with the camera: up is where it looks.
  const auto* locomotion = f.hero.getComponent<platform::ThirdPersonLocomotion>();
  const glm::vec2 forward = locomotion && locomotion->camera ? flatForward(*locomotion->camera) : glm::vec2(0.0f, 1.0f);
  // He slows over the last 2 m: 1 m away gives half stick, and below 0.7 m the floor of 0.35 keeps
  // him moving.
  const float slow = std::clamp(glm::distance(at, goal) / 2.0f, 0.35f, 1.0f);
  out.stick = glm::vec2(glm::dot(direction, rightOf(forward)), glm::dot(direction, forward)) * slow;
  return false;
}

// ---- the input ---------------------------------------------------------------------------------

void AutoplayBot::apply(platform::Input& input, const Controls& c, double now) {
  input.setAxisSource("Horizontal", kSource, c.stick.x);
  input.setAxisSource("Vertical", kSource, c.stick.y);
  const bool touch = input.controlMode() == platform::Input::kControlTouch;
  const bool f = c.getInOrOut && !touch;
  // The key is set just when its state changes, so one held over many frames is pressed once;
  // fHeld_ and spaceHeld_ remember the state.
  if (f != fHeld_) input.setKey(platform::Key::F, f);
  fHeld_ = f;
  if (c.handbrake != spaceHeld_) input.setKey(platform::Key::Space, c.handbrake);
  spaceHeld_ = c.handbrake;
  std::string button = c.press;
  // On a touch screen getting in and out are buttons, each taken once in their lockout.
  if (button.empty() && c.getInOrOut && touch) button = seatedLast_ ? "GetOutButton" : "GetInButton";
  // The same button is passed on at most once a second: pressed at 10.0, it is dropped at 10.5 and
  // goes through again at 11.0, while a different button is taken at once.
  if (button.empty() || (button == lastPress_ && now - lastPressAt_ < 1.0)) return;
  lastPress_ = button;
  lastPressAt_ = now;
  press_(button);
}

}  // namespace app
