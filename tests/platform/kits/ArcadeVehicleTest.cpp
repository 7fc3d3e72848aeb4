/*
 * Tests vehicle driving at two levels. The first tests step an ArcadeVehicle directly with a fixed
 * time step and hand-made inputs, so speed, stopping distance, turning radius and obstacle queries
 * can be checked against plain arithmetic. The VehicleInWorld tests build cars, bikes and walls in
 * a scene, let the engine step them and measure overlap, position, lean, sound and the rider's
 * fall. Scene callbacks fill local pointers, which are valid only once loadScene has run. The last
 * test cycles a camera's views with no engine at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "common/EngineFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/kits/ArcadeVehicle.h"
#include "platform/kits/BikeController.h"
#include "platform/kits/BikeParts.h"
#include "platform/kits/CarController.h"
#include "platform/kits/TrafficAgent.h"
#include "platform/kits/VehicleCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace platform;

namespace {

// Seconds per step for the tests that call ArcadeVehicle::step themselves; 50 steps make one
// second.
constexpr float kStep = 0.02f;

// One row of the parameterised test: top speed in m/s, seconds needed to reach it, and braking in
// m/s².
struct Model {
  const char* name;
  float topSpeed, timeToTopSpeed, brake;
};

class ArcadeVehicleModels : public ::testing::TestWithParam<Model> {};

// Only these three values differ between models; the rest keep the VehicleSettings defaults.
VehicleSettings settingsOf(const Model& m) {
  VehicleSettings s;
  s.topSpeed = m.topSpeed;
  s.timeToTopSpeed = m.timeToTopSpeed;
  s.brakeDeceleration = m.brake;
  return s;
}

TEST_P(ArcadeVehicleModels, FullThrottleReachesTopSpeedInItsStatedTimeAndBrakingStopsIt) {
  const Model& m = GetParam();
  ArcadeVehicle car(settingsOf(m));
  VehicleInput go;
  go.throttle = 1.0f;
  float t = 0.0f;
  float reachedAt = -1.0f;
  // Runs for twice the stated time, so a car that is too slow shows up as a late reachedAt rather
  // than as a loop that ends early.
  for (; t < m.timeToTopSpeed * 2.0f; t += kStep) {
    car.step(kStep, go, nullptr);
    // The negative start value makes this record the first arrival only. t is the time before the
    // step, hence the added kStep.
    if (reachedAt < 0.0f && car.speed >= m.topSpeed - 1e-3f) reachedAt = t + kStep;
    ASSERT_LE(car.speed, m.topSpeed + 1e-4f) << "never beyond top speed";
  }
  // Still -1 if the car never got there.
  ASSERT_GT(reachedAt, 0.0f);
  EXPECT_LE(reachedAt, m.timeToTopSpeed + kStep);
  EXPECT_GE(reachedAt, m.timeToTopSpeed * 0.9f) << "no faster than the model says either";
  // Straight ahead all the way: a straight road.
  EXPECT_NEAR(car.position.x, 0.0f, 1e-3f);

  VehicleInput brake;
  brake.brake = 1.0f;
  // Distance to stop from v at constant deceleration a is v² / (2a). The saloon needs 25 * 25 /
  // 28, about 22.3 m, and is allowed one step of travel at top speed plus 0.1 m, so 0.6 m either
  // way.
  const float stopping = m.topSpeed * m.topSpeed / (2.0f * m.brake);
  const float from = car.position.z;
  // The cap of 2000 steps, 40 s, ends the loop if the car never stops.
  for (int i = 0; i < 2000 && car.speed > 0.0f; ++i) car.step(kStep, brake, nullptr);
  EXPECT_EQ(car.speed, 0.0f);
  EXPECT_NEAR(car.position.z - from, stopping, m.topSpeed * kStep + 0.1f);
  for (int i = 0; i < 100; ++i) car.step(kStep, brake, nullptr);
  EXPECT_EQ(car.speed, 0.0f) << "holding the brake never backs the car up";
}

INSTANTIATE_TEST_SUITE_P(Cars, ArcadeVehicleModels,
                         ::testing::Values(Model{"saloon", 25, 8, 14}, Model{"sports", 40, 5, 18},
                                           Model{"van", 18, 12, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArcadeVehicle, BackwardPedalBrakesThenReversesAndTheHandbrakeHoldsStill) {
  ArcadeVehicle car;
  VehicleInput forward;
  forward.throttle = 1.0f;
  for (int i = 0; i < 100; ++i) car.step(kStep, forward, nullptr);
  ASSERT_GT(car.speed, 5.0f);
  VehicleInput back;
  back.throttle = -1.0f;
  // Taking the minimum over all steps checks two things at once: the car does get to its reverse
  // speed, and no step goes beyond it.
  float lowest = car.speed;
  for (int i = 0; i < 400; ++i) {
    car.step(kStep, back, nullptr);
    lowest = std::min(lowest, car.speed);
  }
  EXPECT_NEAR(lowest, -car.settings().reverseSpeed, 1e-3f) << "it backs up, at its reverse speed at most";

  // Full throttle stays on to show that the handbrake wins over it. The first 200 steps bring the
  // reversing car to rest; only then is the position noted, and it must stay exactly equal for 100
  // more.
  VehicleInput held;
  held.throttle = 1.0f;
  held.handbrake = true;
  for (int i = 0; i < 200; ++i) car.step(kStep, held, nullptr);
  const glm::vec3 at = car.position;
  for (int i = 0; i < 100; ++i) car.step(kStep, held, nullptr);
  EXPECT_EQ(car.speed, 0.0f);
  EXPECT_EQ(car.position, at);
}

/// Obstacles that count the questions and push back while `depth` > 0.
struct CountingObstacles : VehicleObstacles {
  int asked = 0;
  float depth = 0.0f;
  // Reports one push along +X and then clears the depth, so each depth a test sets is answered
  // once. The capacity check comes before the write to out[0].
  int pushesFor(glm::vec3, float, glm::vec3, Push* out, int capacity) override {
    ++asked;
    if (depth <= 0.0f || capacity < 1) return 0;
    out[0] = {{1, 0, 0}, depth};
    depth = 0.0f;  // pushed clear
    return 1;
  }
};

// A vehicle standing where nothing pushed it has nothing to ask its obstacles; it asks again as
// soon as it moves, is moved, or was pushed at its last step.
TEST(ArcadeVehicle, AStandingVehicleAsksItsObstaclesAgainOnlyOnceItMovesOrIsMoved) {
  // Each change is a lambda without captures, since it is stored as a plain function pointer; it
  // gets all it may alter as arguments.
  struct Case {
    const char* name;
    void (*change)(ArcadeVehicle&, CountingObstacles&, VehicleInput&);
    bool asks;  // at the step after the change
  };
  const Case cases[] = {
      {"nothing", [](ArcadeVehicle&, CountingObstacles&, VehicleInput&) {}, false},
      {"steering alone", [](ArcadeVehicle&, CountingObstacles&, VehicleInput& in) { in.steering = 1.0f; }, false},
      {"throttle", [](ArcadeVehicle&, CountingObstacles&, VehicleInput& in) { in.handbrake = false, in.throttle = 1.0f; }, true},
      {"placed elsewhere", [](ArcadeVehicle& car, CountingObstacles&, VehicleInput&) { car.position.x += 0.5f; }, true},
      {"turned", [](ArcadeVehicle& car, CountingObstacles&, VehicleInput&) { car.yaw += 10.0f; }, true},
      {"given speed", [](ArcadeVehicle& car, CountingObstacles&, VehicleInput&) { car.speed = 3.0f; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new car and a new counter for each case, so the counts below start from 0.
    ArcadeVehicle car;
    CountingObstacles obstacles;
    VehicleInput held;
    held.handbrake = true;
    car.step(kStep, held, &obstacles);
    ASSERT_EQ(obstacles.asked, 1) << "it looks where it stands once";
    // Ten steps at rest must add no question; without this the check after the change would prove
    // nothing.
    for (int i = 0; i < 10; ++i) car.step(kStep, held, &obstacles);
    ASSERT_EQ(obstacles.asked, 1);
    c.change(car, obstacles, held);
    car.step(kStep, held, &obstacles);
    // Compares only whether a question was asked, because one moving step may ask more than once.
    EXPECT_EQ(obstacles.asked > 1, c.asks);
  }
  // Pushed while it stands: it looks again at the next step, and is still once it is clear.
  ArcadeVehicle car;
  CountingObstacles obstacles;
  VehicleInput held;
  held.handbrake = true;
  // The push moves the car 0.3 m along +X and counts as a hit. The next step has to ask again
  // although the car has no speed, since the push may have put it against something else.
  obstacles.depth = 0.3f;
  car.step(kStep, held, &obstacles);
  EXPECT_TRUE(car.hit());
  EXPECT_NEAR(car.position.x, 0.3f, 0.01f);
  const int asked = obstacles.asked;
  car.step(kStep, held, &obstacles);
  EXPECT_GT(obstacles.asked, asked);
  EXPECT_FALSE(car.hit());
  // Taken after the step that found nothing, so the ten steps below must leave it unchanged.
  const int clear = obstacles.asked;
  for (int i = 0; i < 10; ++i) car.step(kStep, held, &obstacles);
  EXPECT_EQ(obstacles.asked, clear);
}

TEST(ArcadeVehicle, SteeringTurnsLessAtSpeed) {
  // Measures the radius as arc length over angle turned in one step. At 5 m/s a step covers 0.1 m;
  // a turn of 1 degree, 0.01745 rad, would then mean a radius of about 5.7 m.
  auto turnRadius = [](float speed) {
    ArcadeVehicle car;
    VehicleInput in;
    in.steering = 1.0f;
    for (int i = 0; i < 200; ++i) {  // until the wheels have turned as far as they go at that speed
      // Written back before each step because step changes the speed, and the radius is wanted at
      // one fixed speed.
      car.speed = speed;
      car.step(kStep, in, nullptr);
    }
    car.speed = speed;
    const float yaw = car.yaw;
    car.step(kStep, in, nullptr);
    // The remainder keeps the difference right when the yaw wraps: from 359 to 1 it gives 2
    // degrees, not 358.
    const float degrees = std::abs(std::remainder(car.yaw - yaw, 360.0f));
    return speed * kStep / glm::radians(degrees);
  };
  EXPECT_GT(turnRadius(20.0f), 2.0f * turnRadius(5.0f)) << "the same wheel turn would give the same radius";
  EXPECT_LT(turnRadius(5.0f), 12.0f);
}

TEST(ArcadeVehicle, NonsenseSettingsAreRefusedWithALineAndTheDefaultsUsed) {
  Log log;
  LogCapture capture(log);
  VehicleSettings bad;
  bad.mass = -5.0f;
  bad.topSpeed = 0.0f;
  // NaN fails every ordered comparison, so a check written as "value <= 0" alone would let it
  // through.
  bad.wheelBase = std::nanf("");
  const VehicleSettings checked = checkedVehicleSettings(bad, "TestCar", log);
  const VehicleSettings defaults;
  EXPECT_EQ(checked.mass, defaults.mass);
  EXPECT_EQ(checked.topSpeed, defaults.topSpeed);
  EXPECT_EQ(checked.wheelBase, defaults.wheelBase);
  EXPECT_TRUE(capture.contains("Vehicle settings of TestCar: mass must be above 0, not -5; using 1400"));
  EXPECT_TRUE(capture.contains("Vehicle settings of TestCar: topSpeed must be above 0, not 0; using 25"));
  // One line per refused setting; the settings left at their defaults must log nothing.
  EXPECT_EQ(capture.lines().size(), 3u);
}

// ---- in the physics world -------------------------------------------------------------------

class VehicleInWorld : public testing_support::EngineFixture {
 protected:
  // Builds a vehicle that drives off by itself: full throttle is set once and the AI status lets
  // that input stand. The body box is taken from the controller's settings, full size being twice
  // the half extents, so the overlap tests measure the same shape the settings describe.
  template <class Controller>
  Controller& vehicle(Scene& s, glm::vec3 at, float yaw, float topSpeed) {
    auto& o = s.createObject("Vehicle");
    o.setPosition(at);
    o.setEulerAngles({0.0f, yaw, 0.0f});
    auto& controller = o.addComponent<Controller>();
    controller.settings.topSpeed = topSpeed;
    controller.settings.timeToTopSpeed = 2.0f;
    o.addComponent<TrafficAgent>().setControlStatus(TrafficAgent::kAI);
    controller.input.throttle = 1.0f;
    auto& box = o.addComponent<BoxCollider>();
    box.setSize(controller.settings.halfExtents * 2.0f);
    box.setCenter({0.0f, controller.settings.boxHeight, 0.0f});
    o.addComponent<RigidBody>().setKinematic(true);
    return controller;
  }
  // The object's position is the middle of the base: the box is raised by half its height, so a 10
  // m wall at y 0 spans 0 to 10.
  static BoxCollider& building(Scene& s, glm::vec3 at, glm::vec3 size) {
    auto& b = s.createObject("Building");
    b.setPosition(at);
    auto& c = b.addComponent<BoxCollider>();
    c.setSize(size);
    c.setCenter({0.0f, size.y / 2, 0.0f});
    return c;
  }
  /// The body box of a vehicle as the world places it.
  static WorldShape bodyOf(const GameObject& o) { return o.getComponent<BoxCollider>()->worldShape(); }
};

struct Crash {
  float angle;  ///< degrees between the heading and the wall's normal
  float speed;  ///< top speed, m/s
};

// Uses WithParamInterface because VehicleInWorld is already a test fixture; TestWithParam would
// bring in a second testing::Test base.
class CrashIntoBuilding : public VehicleInWorld, public ::testing::WithParamInterface<Crash> {};

TEST_P(CrashIntoBuilding, ACarAtTopSpeedNeverEndsUpInsideIt) {
  const Crash c = GetParam();
  CarController* car = nullptr;
  BoxCollider* wall = nullptr;
  loadScene("Crash", [&](Scene& s) {
    // A 1 m thick wall: thin enough that a car stepping whole physics steps would pass it.
    wall = &building(s, {0, 0, 0}, {600, 10, 1});
    // Starts 30 m before the wall's middle. At 80 degrees the car drifts 30 * tan 80, about 170 m,
    // sideways before contact, still within the wall's 300 m half width.
    car = &vehicle<CarController>(s, {0, 0, -30}, c.angle, c.speed);
  });
  const WorldShape w = wall->worldShape();
  float deepest = 0.0f;
  for (int i = 0; i < 5 * 50 + 30; ++i) {  // 5 s after reaching the wall
    step();
    // Checked after every step, not just at the end, so an overlap that is later pushed out still
    // counts.
    const geometry::Penetration p = geometry::boxIntoBox(bodyOf(car->gameObject()), w);
    deepest = std::max(deepest, p.depth);
    ASSERT_LT(car->gameObject().position().z, 0.0f) << "through the wall at step " << i;
  }
  EXPECT_LT(deepest, 0.05f);
  // The cosine leaves the part of the speed that points into the wall. In the head-on case at 25
  // m/s it must be below 12.5.
  EXPECT_LT(std::abs(car->speed()) * std::cos(glm::radians(c.angle)), c.speed * 0.5f);
}

INSTANTIATE_TEST_SUITE_P(AnglesAndSpeeds, CrashIntoBuilding,
                         ::testing::Values(Crash{0, 25}, Crash{0, 60}, Crash{0, 120}, Crash{30, 25}, Crash{30, 120},
                                           Crash{60, 40}, Crash{80, 60}, Crash{-45, 90}));

TEST_F(VehicleInWorld, AHeadOnCrashStopsTheCarAndAGlancingOneSlidesItAlong) {
  CarController* headOn = nullptr;
  CarController* glancing = nullptr;
  loadScene("Crash", [&](Scene& s) {
    building(s, {0, 0, 0}, {400, 10, 2});
    headOn = &vehicle<CarController>(s, {-50, 0, -20}, 0, 25);
    // At 75 degrees off the normal only 25 * cos 75, about 6.5 m/s, points into the wall and about
    // 24 m/s runs along it, which is why more than 10 must remain.
    glancing = &vehicle<CarController>(s, {50, 0, -20}, 75, 25);
  });
  runFor(3.0);
  EXPECT_LT(std::abs(headOn->speed()), 3.0f);
  // The head-on car started at x -50 and must not have been turned aside.
  EXPECT_LT(std::abs(headOn->gameObject().position().x + 50.0f), 0.5f);
  EXPECT_GT(glancing->speed(), 10.0f) << "a glancing blow keeps most of the speed";
}

TEST_F(VehicleInWorld, NoCarLeavesTheMapsEdge) {
  std::vector<CarController*> cars;
  loadScene("Edge", [&](Scene& s) {
    // Four headings meet one side each; 45 degrees runs into a corner, where two limits act
    // together.
    for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f, 45.0f}) {
      auto& car = vehicle<CarController>(s, {0, 0, 0}, yaw, 60);
      car.limits = {-100, -100, 100, 100};
      cars.push_back(&car);
    }
  });
  for (int i = 0; i < 10 * 60; ++i) {
    step();
    for (const CarController* car : cars) {
      const glm::vec3 p = car->gameObject().position();
      ASSERT_TRUE(p.x >= -100 && p.x <= 100 && p.z >= -100 && p.z <= 100) << p.x << ", " << p.z;
    }
  }
}

TEST_F(VehicleInWorld, ABikeLeansIntoTurnsButNeverTipsOver) {
  BikeController* bike = nullptr;
  loadScene("Bike", [&](Scene& s) {
    building(s, {0, 0, 30}, {20, 5, 2});
    bike = &vehicle<BikeController>(s, {0, 0, 0}, 0, 28);
  });
  float mostLean = 0.0f;
  // Steering flips every 180 steps: +1 for steps 0 to 179, -1 for 180 to 359, and so on. The
  // building ahead adds contacts to the turns.
  for (int i = 0; i < 20 * 60; ++i) {
    // Hard turns both ways, into the wall and out of it.
    bike->input.steering = (i / 180) % 2 == 0 ? 1.0f : -1.0f;
    step();
    const GameObject& o = bike->gameObject();
    // The tilt is the angle between the bike's up axis and the world's. Rounding can bring the dot
    // product just above 1, where acos gives NaN, hence the clamp.
    const float tilt = glm::degrees(std::acos(std::clamp(glm::dot(o.up(), glm::vec3(0, 1, 0)), -1.0f, 1.0f)));
    ASSERT_LE(tilt, bike->settings.maxLean + 0.01f);
    EXPECT_NEAR(o.forward().y, 0.0f, 1e-4f) << "no pitch";
    mostLean = std::max(mostLean, tilt);
  }
  EXPECT_GT(mostLean, 10.0f) << "it does lean into the turns";
}

TEST_F(VehicleInWorld, AStandingCarIsASolidForAnotherCar) {
  CarController* moving = nullptr;
  CarController* parked = nullptr;
  loadScene("Cars", [&](Scene& s) {
    parked = &vehicle<CarController>(s, {0, 0, 20}, 90, 25);
    // The helper gave this car full throttle as well; the kOff status is what must keep it
    // standing.
    parked->gameObject().getComponent<TrafficAgent>()->setControlStatus(TrafficAgent::kOff);
    moving = &vehicle<CarController>(s, {0, 0, 0}, 0, 25);
  });
  for (int i = 0; i < 4 * 60; ++i) {
    step();
    ASSERT_LT(geometry::boxIntoBox(bodyOf(moving->gameObject()), bodyOf(parked->gameObject())).depth, 0.05f);
  }
  // The other car comes along +Z, so a push would show in z.
  EXPECT_NEAR(parked->gameObject().position().z, 20.0f, 1e-3f) << "the parked car is not pushed";
}

}  // namespace

namespace {

TEST_F(VehicleInWorld, TheEngineSoundsWhileThePlayerDrivesItsPitchRisingWithSpeed) {
  CarController* car = nullptr;
  AudioSource* engineSound = nullptr;
  // Silent samples are enough, since only isPlaying and pitch are read. The source is given the
  // clip's address, so the clip has to outlive the steps below.
  const AudioClip hum("hum", 8000, std::vector<float>(8000, 0.0f));
  loadScene("Engine", [&](Scene& s) {
    car = &vehicle<CarController>(s, {0, 0, 0}, 0, 25);
    engineSound = &car->gameObject().addComponent<AudioSource>();
    engineSound->setLoop(true);
    engineSound->setClip(&hum);
    car->engineSound = engineSound;
  });
  step(5);
  EXPECT_FALSE(engineSound->isPlaying()) << "driven by the AI: no engine of the player's";
  car->gameObject().getComponent<TrafficAgent>()->setControlStatus(TrafficAgent::kPlayer);
  step();
  EXPECT_TRUE(engineSound->isPlaying());
  // Read one step after the player takes over and before the axis is pressed, as the base for the
  // rise in pitch.
  const float idle = engineSound->pitch();
  engine->input().setAxisSource("Vertical", "test", 1.0f);
  runFor(3.0);
  EXPECT_GT(car->speed(), 10.0f) << "the player's axis drives it";
  EXPECT_GT(engineSound->pitch(), idle + 0.5f);
  car->gameObject().getComponent<TrafficAgent>()->setControlStatus(TrafficAgent::kEmpty);
  step();
  EXPECT_FALSE(engineSound->isPlaying());
}

TEST_F(VehicleInWorld, ABikesOwnRiderDropsOffLimpWhenTheHeroTakesIt) {
  GameObject* rider = nullptr;
  BikeParts* parts = nullptr;
  loadScene("Rider", [&](Scene& s) {
    auto& bike = vehicle<BikeController>(s, {0, 0, 0}, 0, 28);
    bike.gameObject().getComponent<TrafficAgent>()->setControlStatus(TrafficAgent::kOff);
    parts = &bike.gameObject().addComponent<BikeParts>();
    // The chain is bike, seat, rider, so the rider moves with the bike until it is let go.
    auto& seat = s.createObject("SitPoint", &bike.gameObject());
    seat.setLocalPosition({0, 0.3f, -0.2f});
    parts->sitPoint = &seat;
    parts->setDriverAboard(true);
    rider = &s.createObject("Rider", &seat);
    parts->setDriverFigure(rider);
  });
  runFor(1.0);
  EXPECT_EQ(rider->parent(), parts->sitPoint) << "rides while aboard";
  // Letting go must detach the rider from the seat and leave it with a non-kinematic body, so
  // physics makes it fall.
  parts->setDriverAboard(false);
  runFor(3.0);
  EXPECT_EQ(rider->parent(), nullptr);
  ASSERT_NE(rider->getComponent<RigidBody>(), nullptr);
  EXPECT_FALSE(rider->getComponent<RigidBody>()->isKinematic());
  EXPECT_LT(rider->position().y, 0.5f) << "fallen to the ground";
  // An up component below 0.9 means tipped by more than about 26 degrees.
  EXPECT_LT(rider->up().y, 0.9f) << "lying, not standing";
}

TEST(VehicleCameraViews, CycleThroughTheVehiclesViewsAndBackToItsOwn) {
  VehicleCameraSettings settings;
  settings.distance = 7.0f;
  // Index -1 stands for the camera's own view, so nextView goes -1, 0, 1 and back to -1. The
  // distances and heights differ between views to show which one is in use.
  settings.views = {{12, 5, 10}, {4, 2, 1}};
  VehicleCamera camera;
  camera.apply(settings);
  EXPECT_EQ(camera.view().distance, 7.0f);
  camera.nextView();
  EXPECT_EQ(camera.view().distance, 12.0f);
  camera.apply(settings);  // copied again every frame while seated: the chosen view stays
  EXPECT_EQ(camera.view().distance, 12.0f);
  camera.nextView();
  EXPECT_EQ(camera.view().height, 2.0f);
  camera.nextView();
  EXPECT_EQ(camera.currentView(), -1);
  EXPECT_EQ(camera.view().distance, 7.0f);
  camera.views.clear();
  camera.nextView();
  EXPECT_EQ(camera.currentView(), -1) << "no views: nothing to switch to";
}

}  // namespace
