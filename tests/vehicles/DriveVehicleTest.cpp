/*
 * Plays a hero getting on and off a car and a bike in a stepped engine and checks the order of
 * states, their timing, and the sounds, cameras, parenting and input around them. BoardingTest
 * builds the scene; the tests then put the hero at a door handle, hold F or click the touch
 * buttons, and step until a state is reached. A Probe on the hero records the states and the
 * animator's time, and expectThresholds compares that record with a table of required times. Call
 * build() before anything else in a test, because the scene pointers are null until then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "content/VehicleContent.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/kits/BikeParts.h"
#include "platform/kits/CarParts.h"
#include "platform/kits/ControlHub.h"
#include "platform/kits/ThirdPersonLocomotion.h"
#include "platform/kits/TrafficAgent.h"
#include "platform/kits/TrafficManager.h"
#include "platform/kits/VehicleCamera.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/NavigationObstacle.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/visual/BikeVisual.h"
#include "platform/visual/CarVisual.h"
#include "vehicles/ControlHubButtons.h"
#include "vehicles/DriveVehicleTP.h"
#include "vehicles/DriveVehicleTPS.h"

using platform::ControlHub;
using platform::GameObject;
using platform::Key;
using platform::Scene;
using platform::TrafficAgent;

namespace {

/// Before the boarding component in the hero's frame: what the machine is about to read.
class Probe : public platform::Component {
 public:
  // The probe is added before the boarding component exists, so build() fills this in afterwards.
  // It has to be set before the first frame, as onFrame reads through it unchecked.
  DriveVehicle* boarding = nullptr;
  // The states are kept as plain ints so that one check can serve both the car's and the bike's
  // machine.
  struct Seen {
    int car, bike;
    float nt;
  };
  // Grows by one entry per onFrame call and is not cleared, so neighbouring entries are
  // neighbouring frames.
  std::vector<Seen> frames;

 protected:
  // Entry i holds the state from before the machine's turn in frame i. A change made in that frame
  // therefore first shows in entry i + 1, while the time that caused it stands in entry i.
  void onFrame() override {
    const auto* animator = gameObject().getComponent<platform::Animator>();
    frames.push_back({int(boarding->playerCarStatus), int(boarding->playerBikeStatus), animator->normalizedTime()});
  }
};

enum class Variant { TP, TPS };

/// A hero beside a car and a bike, with the control hub, the traffic manager and its two
/// cameras, as the gameplay scene wires them.
class BoardingTest : public testing_support::EngineFixture {
 protected:
  // The engine holds a pointer to mixer, a member of this class that is destroyed before the base
  // fixture. The scene is unloaded here, while the mixer still exists.
  ~BoardingTest() override {
    engine->scenes().unloadAll();
    ControlHub::resetDriving();
  }

  // Without locomotion the hero has no walking component, and its entry in characterComponents is
  // null.
  void build(Variant variant, bool withLocomotion = true) {
    // The driving request is static and outlives a test, so it is cleared before the scene is
    // built as well as on teardown.
    ControlHub::resetDriving();
    // Set before the scene loads, so that the recorder is in place when the scene's components
    // come to life.
    engine->services().audio = &mixer;
    loadScene("Boarding", [&](Scene& s) {
      auto& hubObject = s.createObject("ControlHub");
      hub = &hubObject.addComponent<ControlHub>();
      buttons = &hubObject.addComponent<ControlHubButtons>();
      hub->getInButton = &s.createObject("GetInButton");
      hub->getInButton->setActive(false);
      hub->carEntryMarker = &s.createObject("CarEntryMarker");

      onFootCamera = &s.createObject("OnFootCamera");
      onFootCamera->addComponent<platform::Camera>();
      vehicleCamera = &s.createObject("VehicleCamera");
      // The vehicle's camera, listener, distance indicator and follow script all start switched
      // off. Boarding has to turn them on, and the tests check that it does and that getting out
      // of the car turns the last three off again.
      vehicleCamera->addComponent<platform::Camera>().setEnabled(false);
      vehicleCamera->addComponent<platform::AudioListener>().setEnabled(false);
      auto& indicator = vehicleCamera->addComponent<IntelligentDistanceCalculator>();
      indicator.playerCamera = vehicleCamera;
      indicator.setEnabled(false);
      follow = &vehicleCamera->addComponent<platform::VehicleCamera>();
      follow->setEnabled(false);
      auto& manager = s.createObject("TrafficManager").addComponent<platform::TrafficManager>();
      manager.vehicleCamera = follow;
      manager.playerCamera = onFootCamera;

      // The yaws of 30 and -60 degrees let the tests tell "faces as the vehicle does" from "faces
      // zero". The 30 units between the two machines keep their handles well apart.
      car = &s.createObject("Car");
      car->setPosition({0, 0, 0});
      car->setEulerAngles({0, 30, 0});
      auto& carVisual = car->addComponent<platform::CarVisual>();
      // The handle, seat point, parts and traffic agent that the tests look up are not made by
      // hand here; they come with the visual and this call.
      content::equipCar(s, *car, carVisual);
      bike = &s.createObject("Bike");
      bike->setPosition({30, 0, 0});
      bike->setEulerAngles({0, -60, 0});
      content::equipBike(s, *bike, bike->addComponent<platform::BikeVisual>());

      hero = &s.createObject("Hero");
      hero->setTag("Player");
      hero->setPosition({-8, 0, -8});
      content::addHeroAnimator(*hero);
      // Keep this ahead of the boarding component added below: the probe must run first in the
      // frame, or its entries would show states that have already changed.
      probe = &hero->addComponent<Probe>();
      auto& capsule = hero->addComponent<platform::CapsuleCollider>();
      capsule.setCenter({0, 1, 0});
      auto& body = hero->addComponent<platform::RigidBody>();
      body.freezeRotation = true;
      auto& reach = hero->addComponent<platform::SphereCollider>();
      reach.setTrigger(true);
      reach.setCenter({0, 0.9f, 0});
      auto& obstacle = hero->addComponent<platform::NavigationObstacle>();
      auto* walk = withLocomotion ? &hero->addComponent<platform::ThirdPersonLocomotion>() : nullptr;
      if (variant == Variant::TP)
        boarding = &hero->addComponent<DriveVehicleTP>();
      else
        boarding = &hero->addComponent<DriveVehicleTPS>();
      // The fourth entry is null, and so is the fifth without locomotion, so the boarding code
      // meets empty entries in these tests.
      boarding->characterComponents = {&body, &capsule, &obstacle, nullptr, walk};
      probe->boarding = boarding;
    });
    step();
  }

  // This lookup and the two below dereference what they find, so use them after build() and on an
  // object that still has the part.
  platform::Animator& animator() const { return *hero->getComponent<platform::Animator>(); }
  GameObject& handleOf(GameObject& vehicle) const { return *vehicle.findChild("HandleTrigger"); }
  TrafficAgent& agentOf(GameObject& vehicle) const { return *vehicle.getComponent<TrafficAgent>(); }

  /// Puts the hero half a metre from the vehicle's door handle.
  void standAtHandle(GameObject& vehicle) {
    // Minus right puts him on the handle's left side, turned the way the handle is. The place is
    // worked out once, so a vehicle that moves later leaves him behind.
    const GameObject& h = handleOf(vehicle);
    hero->setPosition(h.position() - h.right() * 0.5f);
    hero->setRotation(h.rotation());
  }
  void holdF(bool down) { engine->input().setKey(Key::F, down); }
  /// Steps until `done` or `seconds` have passed; false on time-out.
  template <class Done>
  bool stepUntil(Done done, double seconds = 20.0) {
    // Sixty steps count as one second, so the default of 20 seconds is 1200 steps. The condition
    // is tried before each step and once more after the last, so one that already holds costs no
    // step.
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  bool inCarState(PlayerCarStatus s) const { return boarding->playerCarStatus == s; }
  bool inBikeState(PlayerBikeStatus s) const { return boarding->playerBikeStatus == s; }

  platform::RecordingMixer mixer;
  ControlHub* hub = nullptr;
  ControlHubButtons* buttons = nullptr;
  GameObject* onFootCamera = nullptr;
  GameObject* vehicleCamera = nullptr;
  platform::VehicleCamera* follow = nullptr;
  GameObject* car = nullptr;
  GameObject* bike = nullptr;
  GameObject* hero = nullptr;
  Probe* probe = nullptr;
  DriveVehicle* boarding = nullptr;
};

using BoardingTP = BoardingTest;

TEST_F(BoardingTP, TheHandleTriggerShowsTheGetInButtonAndLeavingItHidesIt) {
  build(Variant::TPS);
  step(5);
  EXPECT_FALSE(hub->getInButton->activeSelf());
  standAtHandle(*car);
  step(5);
  EXPECT_TRUE(hub->getInButton->activeSelf()) << "shown while he stands there without asking";
  EXPECT_FALSE(boarding->gettingOnCar);
  // Back to where build() put him, about 11 units from the car and far out of reach of its handle.
  hero->setPosition({-8, 0, -8});
  step(5);
  EXPECT_FALSE(hub->getInButton->activeSelf());
}

TEST_F(BoardingTP, AVehicleWithoutPartsIsIgnored) {
  build(Variant::TPS);
  // Fetched before it is cut loose, because handleOf searches below the car and would no longer
  // find it.
  GameObject& loose = handleOf(*car);
  loose.setParent(nullptr);  // a handle whose root carries no parts
  holdF(true);
  hero->setPosition(loose.position());
  step(30);
  EXPECT_FALSE(boarding->gettingOnCar);
  EXPECT_FALSE(boarding->gettingOnBike);
  EXPECT_TRUE(hub->getInButton->activeSelf()) << "the tag alone shows the button";
}

struct Threshold {
  int from;       ///< state value the machine leaves
  float nt;       ///< normalized time it needs
  bool strict;    ///< > instead of >=
  bool waits = false;  ///< also waits for a get-out request, so it may stay on past the threshold
};

/// Every change of state in the probe's record: the frame it happened in read an nt that
/// passes the threshold, and the frame before did not.
void expectThresholds(const std::vector<Probe::Seen>& frames, bool bike, const std::vector<Threshold>& table,
                      std::vector<int>& order) {
  // Starts at 1 because a change of state is a difference between two neighbouring entries.
  for (size_t i = 1; i < frames.size(); ++i) {
    const int before = bike ? frames[i - 1].bike : frames[i - 1].car;
    const int after = bike ? frames[i].bike : frames[i].car;
    // Adds a state once for each unbroken run of it, so a record of 0, 0, 1, 1, 2 gives 0, 1 and,
    // after the loop, 2.
    if (order.empty() || order.back() != before) order.push_back(before);
    // Leaving state 0 is not checked against a time: Idle ends when the hero has reached the
    // handle, not when an animation has played far enough.
    if (before == after || before == 0) continue;
    for (const Threshold& t : table) {
      if (t.from != before) continue;
      // The machine read this time in the frame in which it changed state. With a threshold of 1,
      // entries of 0.98 and 1.02 in state 1 followed by state 2 pass: 1.02 reaches the threshold
      // and 0.98 did not.
      const float nt = frames[i - 1].nt;
      EXPECT_TRUE(t.strict ? nt > t.nt : nt >= t.nt) << "left " << before << " at nt " << nt;
      // The earlier time counts only if that entry was in the same state; otherwise it belongs to
      // the state before. States that wait for a request may pass their threshold long before they
      // are left, so they are exempt.
      if (!t.waits && i >= 2 && (bike ? frames[i - 2].bike : frames[i - 2].car) == before) {
        const float earlier = frames[i - 2].nt;
        EXPECT_FALSE(t.strict ? earlier > t.nt : earlier >= t.nt) << "stayed in " << before << " at nt " << earlier;
      }
    }
  }
  // The loop adds the earlier entry of each pair, so the final state is added here. The record
  // must not be empty.
  const int last = bike ? frames.back().bike : frames.back().car;
  if (order.empty() || order.back() != last) order.push_back(last);
}

TEST_F(BoardingTP, TheCarMachineRunsEveryStateInOrderAtItsThresholds) {
  build(Variant::TPS);
  standAtHandle(*car);
  holdF(true);
  ASSERT_TRUE(stepUntil([&] { return boarding->gettingOnCar; }));
  // Released as soon as boarding has begun; still held when he sits, F would count as the request
  // to get out.
  holdF(false);
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::OpenDoor); }));
  // From here on he is a child of the seat point, and the kinematic body keeps physics from moving
  // him while the animation does.
  EXPECT_EQ(hero->parent(), boarding->sitPoint);
  EXPECT_TRUE(hero->getComponent<platform::RigidBody>()->isKinematic());
  EXPECT_EQ(animator().getFloat("CarStatus"), 1.0f);
  EXPECT_TRUE(animator().getBool("DriveCar"));
  EXPECT_EQ(mixer.clipsOn("OpenDoorSound"), std::vector<std::string>{"carDoorOpen"});
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::inCar); }));
  // A turn by an angle about y has sin(angle / 2) as its quaternion's y, here sin(22.5 degrees),
  // about 0.38.
  EXPECT_NEAR(boarding->door->localRotation().y, std::sin(glm::radians(45.0f) / 2), 0.02f) << "door open at 45";
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::Sit); }));
  // No rotation means w is 1 or -1, since a quaternion and its negative are the same turn; hence
  // the abs.
  EXPECT_NEAR(std::abs(boarding->door->localRotation().w), 1.0f, 1e-3f) << "door shut again";
  EXPECT_EQ(mixer.clipsOn("CloseDoorSound"), std::vector<std::string>{"carDoorClose"});
  step();
  EXPECT_EQ(agentOf(*car).controlStatus(), TrafficAgent::kPlayer);
  // This flag stands for the car's own driver, so it is off although the hero sits inside.
  EXPECT_FALSE(car->getComponent<platform::CarParts>()->driverAboard());
  EXPECT_EQ(follow->target, car);
  EXPECT_TRUE(follow->isActiveAndEnabled());
  EXPECT_TRUE(vehicleCamera->getComponent<platform::Camera>()->enabled());
  EXPECT_NEAR(glm::distance(hero->position(), boarding->sitPoint->position()), 0.0f, 0.01f) << "in the seat";

  // A second and a half in the seat with F up, which gives the record a long stay in state 4.
  step(90);
  holdF(true);
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::OutCar); }));
  holdF(false);
  EXPECT_EQ(agentOf(*car).controlStatus(), TrafficAgent::kEmpty);
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::Idle); }));
  EXPECT_FALSE(boarding->gettingOnCar);
  EXPECT_EQ(hero->parent(), nullptr);
  EXPECT_FALSE(hero->getComponent<platform::RigidBody>()->isKinematic());
  EXPECT_TRUE(hero->getComponent<platform::CapsuleCollider>()->enabled());
  EXPECT_TRUE(onFootCamera->activeSelf());
  EXPECT_FALSE(follow->enabled());
  EXPECT_FALSE(vehicleCamera->getComponent<IntelligentDistanceCalculator>()->enabled());
  EXPECT_FALSE(vehicleCamera->getComponent<platform::AudioListener>()->enabled());
  // Upright, facing the way he sat: the car's yaw of 30 degrees.
  EXPECT_NEAR(hero->eulerAngles().x, 0.0f, 1e-3f);
  EXPECT_NEAR(hero->eulerAngles().z, 0.0f, 1e-3f);
  // remainder brings the difference into -180 to 180, so a yaw reported as 390 or -330 also passes
  // for 30.
  EXPECT_NEAR(std::remainder(hero->eulerAngles().y - 30.0f, 360.0f), 0.0f, 0.5f);
  // One from getting in, already seen above, and one from getting out.
  EXPECT_EQ(mixer.count("carDoorClose"), 2);
  EXPECT_EQ(animator().getFloat("CarStatus"), 6.0f) << "not reset on the way back to Idle";

  step();  // the probe sees the state the last step left
  std::vector<int> order;
  // The row for state 4 sets waits because the seated hero stays until he asks to get out. State 6
  // ends early, at the first time above 0.5, while the others play to 1.
  expectThresholds(probe->frames, false, {{1, 1, false}, {2, 1, false}, {3, 1, false}, {4, 1, false, true}, {5, 1, false}, {6, 0.5f, true}}, order);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0}));
}

TEST_F(BoardingTP, TheBikeMachineRunsEveryStateInOrderAtItsThresholdsAndMakesNoSound) {
  build(Variant::TP);
  standAtHandle(*bike);
  holdF(true);
  ASSERT_TRUE(stepUntil([&] { return inBikeState(PlayerBikeStatus::GettingOn); }));
  holdF(false);
  EXPECT_EQ(animator().getFloat("BikeStatus"), 1.0f);
  ASSERT_TRUE(stepUntil([&] { return inBikeState(PlayerBikeStatus::Sit); }));
  step();
  // This needs the TP variant to tell anything: in a car TP leaves the on-foot camera active, as
  // the table of variants below shows, but on a bike it does not.
  EXPECT_FALSE(onFootCamera->activeSelf()) << "inactive while riding in both variants";
  EXPECT_EQ(agentOf(*bike).controlStatus(), TrafficAgent::kPlayer);
  EXPECT_EQ(follow->target, bike);
  step(70);
  holdF(true);
  ASSERT_TRUE(stepUntil([&] { return inBikeState(PlayerBikeStatus::GettingOff); }));
  holdF(false);
  step();
  EXPECT_TRUE(onFootCamera->activeSelf()) << "active again from the first frame of getting off";
  ASSERT_TRUE(stepUntil([&] { return inBikeState(PlayerBikeStatus::Idle); }));
  EXPECT_FALSE(boarding->gettingOnBike);
  EXPECT_EQ(hero->parent(), nullptr);
  EXPECT_NEAR(hero->eulerAngles().x, 0.0f, 1e-3f);
  EXPECT_NEAR(hero->eulerAngles().z, 0.0f, 1e-3f);
  // The bike's yaw is -60, so 60 is added; a reported 300 gives 360, which remainder turns into 0.
  EXPECT_NEAR(std::remainder(hero->eulerAngles().y + 60.0f, 360.0f), 0.0f, 0.5f);
  // Only the bike's own engine, while he rides; nothing from getting on or off.
  for (const auto& e : mixer.events()) EXPECT_EQ(e.sourceName, "EngineSound") << e.clipName;
  EXPECT_EQ(mixer.clipsOn("EngineSound"), std::vector<std::string>{"engine"});

  step();
  std::vector<int> order;
  // State 2 is the ride itself and waits for the request to get off. State 3 is left at the first
  // time above 0.8.
  expectThresholds(probe->frames, true, {{1, 1, false}, {2, 1, false, true}, {3, 0.8f, true}}, order);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 0}));
}

// A vehicle's own driver leaves it as the hero takes it: a car's steps out beside its door and
// stands there; a bike's rider drops off as a limp body and falls to the ground.
class OwnDriver : public BoardingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OwnDriver, LeavesTheSeatAsTheHeroTakesTheVehicle) {
  const bool onBike = GetParam();
  build(Variant::TPS);
  GameObject& vehicle = onBike ? *bike : *car;
  // The cast gives both branches the type VehicleParts&, so that the conditional can yield one
  // reference for the car and the bike alike.
  platform::VehicleParts& parts = onBike ? static_cast<platform::VehicleParts&>(*bike->getComponent<platform::BikeParts>())
                                         : *car->getComponent<platform::CarParts>();
  // A bare object without a body, so the RigidBody looked for further down must have been added
  // when he was dropped from the bike.
  GameObject& driver = engine->scenes().activeScene()->createObject("OwnDriver", vehicle.findChild("SitPoint"));
  parts.setDriverFigure(&driver);
  parts.setDriverAboard(true);
  step(30);
  EXPECT_EQ(driver.parent(), vehicle.findChild("SitPoint")) << "sits in the seat while nobody takes it";

  standAtHandle(vehicle);
  holdF(true);
  // seated() serves for both machines, so the test need not ask which vehicle it is running with.
  ASSERT_TRUE(stepUntil([&] { return boarding->seated(); }));
  holdF(false);
  runFor(2.0);
  EXPECT_EQ(driver.parent(), nullptr);
  // Only x and z are measured below, so a change in height alone would not pass for having left
  // the seat.
  const glm::vec3 from = driver.position() - vehicle.position();
  EXPECT_GT(glm::length(glm::vec2(from.x, from.z)), 0.6f) << "out of the seat";
  if (onBike) {
    const auto* body = driver.getComponent<platform::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic()) << "limp: physics moves him";
    EXPECT_LT(driver.position().y, 0.5f) << "fallen to the ground";
    // up().y is the cosine of his tilt, so less than 0.9 means he leans by more than about 26
    // degrees.
    EXPECT_LT(driver.up().y, 0.9f) << "lying, not standing";
  } else {
    EXPECT_NEAR(driver.position().y, 0.0f, 1e-3f) << "on his feet on the ground";
    EXPECT_NEAR(driver.up().y, 1.0f, 1e-3f) << "upright";
    EXPECT_LT(glm::distance(driver.position(), handleOf(vehicle).position()), 2.0f) << "beside the door";
  }
}

// Names the two runs, so a failure reads CarsDriver or BikesRider instead of a bare index.
INSTANTIATE_TEST_SUITE_P(CarAndBike, OwnDriver, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("BikesRider") : std::string("CarsDriver"); });

TEST_F(BoardingTP, WithFHeldHeGetsOutAsSoonAsHeSatAndIsTakenInAgain) {
  build(Variant::TPS);
  standAtHandle(*car);
  holdF(true);
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::Sit); }));
  step();
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::OutCar); }, 1.2));
  ASSERT_TRUE(stepUntil([&] { return !boarding->gettingOnCar; }));
  ASSERT_TRUE(stepUntil([&] { return boarding->gettingOnCar; }, 0.2)) << "taken in again at the next detection";
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::OpenDoor); }));
}

TEST_F(BoardingTP, OnTouchAGetOutPressWithinThreeSecondsIsIgnoredAndALaterOneObeyed) {
  build(Variant::TPS);
  // In touch mode the on-screen buttons make the request, so F is not used in this test.
  engine->input().setControlMode(ControlHub::kControlTouch);
  standAtHandle(*car);
  step(3);
  ASSERT_TRUE(hub->getInButton->activeSelf());
  buttons->GetInButton_OnClick();
  EXPECT_TRUE(ControlHub::drivingRequest);
  EXPECT_FALSE(hub->carEntryMarker->activeSelf());
  ASSERT_TRUE(stepUntil([&] { return boarding->gettingOnCar; }));
  EXPECT_FALSE(hub->getInButton->activeSelf());
  // Two and a half seconds after boarding began, the press below still falls within the
  // three-second lockout, and the request stays as it was.
  runFor(2.5);
  buttons->GetOutButton_OnClick();
  EXPECT_TRUE(ControlHub::drivingRequest) << "within the lockout";
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::Sit); }));
  runFor(2.0);
  EXPECT_TRUE(inCarState(PlayerCarStatus::Sit)) << "still seated";
  // At least 2.5 + 2 = 4.5 seconds have gone by since boarding began, so this press is past the
  // lockout and clears the request.
  buttons->GetOutButton_OnClick();
  EXPECT_FALSE(ControlHub::drivingRequest);
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::OutCar); }, 0.2));
}

TEST_F(BoardingTP, ARootWithBothPartsIsBoardedAsABike) {
  build(Variant::TPS);
  // The bike parts share the car's own handle and seat, so one trigger leads to both kinds. The
  // car path fills carParts first, and then the bike path decides what is boarded.
  auto& parts = car->addComponent<platform::BikeParts>();
  parts.handleTrigger = &handleOf(*car);
  parts.sitPoint = car->findChild("SitPoint");
  standAtHandle(*car);
  holdF(true);
  ASSERT_TRUE(stepUntil([&] { return boarding->gettingOnBike; }));
  EXPECT_FALSE(boarding->gettingOnCar);
  EXPECT_EQ(boarding->bikeParts, &parts);
  EXPECT_EQ(boarding->carParts, car->getComponent<platform::CarParts>()) << "the car path ran first";
  ASSERT_TRUE(stepUntil([&] { return inBikeState(PlayerBikeStatus::GettingOn); }));
  // The two machines keep separate states: the bike's has moved on while the car's has not left
  // Idle.
  EXPECT_TRUE(inCarState(PlayerCarStatus::Idle));
}

TEST_F(BoardingTP, PauseHoldsTheApproachAndTheTurns) {
  build(Variant::TPS);
  standAtHandle(*car);
  hero->setPosition(handleOf(*car).position() - handleOf(*car).right() * 1.0f);  // a step off the handle
  // Facing well away from the handle and a full unit off it, he still has both walking and turning
  // to do when the clock stops.
  hero->setEulerAngles({0, 200, 0});
  holdF(true);
  ASSERT_TRUE(stepUntil([&] { return boarding->gettingOnCar; }));
  step(2);
  // Steps go on running at a time scale of 0, so whatever moves by scaled time must stand still.
  // The checks are for exact equality, as even a tiny drift would mean that something ignores the
  // pause.
  engine->time().setTimeScale(0.0f);
  const glm::vec3 at = hero->position();
  const glm::quat facing = hero->rotation();
  step(60);
  EXPECT_EQ(hero->position(), at);
  EXPECT_EQ(hero->rotation(), facing);
  engine->time().setTimeScale(1.0f);
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::OpenDoor); }));
  step(40);  // into the door's turn
  const glm::quat door = boarding->door->localRotation();
  engine->time().setTimeScale(0.0f);
  step(30);
  EXPECT_EQ(boarding->door->localRotation(), door);
}

// He walks in the seat's frame, so a car driving off carries him along; what runs away from him
// is a handle faster than his 3 units per second, and the approach waits until it stops.
TEST_F(BoardingTP, TheApproachDoesNotFinishBehindAHandleMovingAwayFasterThanItsPace) {
  build(Variant::TPS);
  standAtHandle(*car);
  holdF(true);
  ASSERT_TRUE(stepUntil([&] { return boarding->gettingOnCar; }));
  holdF(false);
  GameObject& h = handleOf(*car);
  for (int i = 0; i < 120; ++i) {
    // The handle gains 5 units per second on the car, and the car's own 8 carry handle and hero
    // alike. Against his 3 the gap widens by about 2 units each second, roughly 4 over the 120
    // steps, which is why more than 3 is expected at the end.
    h.setPosition(h.position() + car->forward() * (5.0f / 60.0f));
    car->setPosition(car->position() + car->forward() * (8.0f / 60.0f));  // and the car drives off
    step();
    ASSERT_TRUE(inCarState(PlayerCarStatus::Idle)) << "caught up at frame " << i;
  }
  EXPECT_GT(glm::distance(hero->position(), h.position()), 3.0f);
  // With the handle at rest, a gap of about 4 units takes him under 2 seconds, well inside the
  // limit of 10.
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::OpenDoor); }, 10.0));
}

// One row of expectations. A "switched" field says whether ComponentsStatus(false) turns that
// component off; the last field says whether the on-foot camera object stays active while he sits
// in the car.
struct VariantCase {
  Variant variant;
  bool withLocomotion;
  bool locomotionSwitched;
  bool obstacleSwitched;
  bool onFootCameraWhileSeated;
};

class BoardingVariants : public BoardingTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(BoardingVariants, SwitchTheirPartsAndCamerasAsEachVariantSays) {
  const VariantCase c = GetParam();
  build(c.variant, c.withLocomotion);
  auto* walk = hero->getComponent<platform::ThirdPersonLocomotion>();
  auto* obstacle = hero->getComponent<platform::NavigationObstacle>();
  // Called directly first, with no vehicle involved, so the switching is checked apart from the
  // boarding. The body and the capsule react alike in all the rows; locomotion and the obstacle
  // follow the table.
  boarding->ComponentsStatus(false);
  EXPECT_TRUE(hero->getComponent<platform::RigidBody>()->isKinematic());
  EXPECT_FALSE(hero->getComponent<platform::CapsuleCollider>()->enabled());
  if (walk) {
    EXPECT_EQ(walk->enabled(), !c.locomotionSwitched);
  }
  EXPECT_EQ(obstacle->enabled(), !c.obstacleSwitched);
  boarding->ComponentsStatus(true);
  EXPECT_FALSE(hero->getComponent<platform::RigidBody>()->isKinematic());
  EXPECT_TRUE(hero->getComponent<platform::CapsuleCollider>()->enabled());
  if (walk) {
    EXPECT_TRUE(walk->enabled());
  }
  EXPECT_TRUE(obstacle->enabled());

  // The second half boards for real, because the cameras change hands only on the way into the
  // seat.
  standAtHandle(*car);
  holdF(true);
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::Sit); }));
  holdF(false);
  step(3);
  EXPECT_EQ(onFootCamera->activeSelf(), c.onFootCameraWhileSeated);
  EXPECT_TRUE(vehicleCamera->getComponent<platform::Camera>()->enabled());
  EXPECT_TRUE(vehicleCamera->getComponent<platform::AudioListener>()->enabled());
  EXPECT_TRUE(vehicleCamera->getComponent<IntelligentDistanceCalculator>()->enabled());
}

// TP leaves locomotion on and switches the obstacle just when locomotion is present; TPS switches
// the obstacle either way, and locomotion where there is one. The on-foot camera stays active in
// the car under TP and goes inactive under TPS.
INSTANTIATE_TEST_SUITE_P(Table, BoardingVariants,
                         ::testing::Values(VariantCase{Variant::TP, true, false, true, true},
                                           VariantCase{Variant::TP, false, false, false, true},
                                           VariantCase{Variant::TPS, true, true, true, false},
                                           VariantCase{Variant::TPS, false, false, true, false}));

}  // namespace

namespace {

// With F latched (the player's "tap to board"), one tap gets him in and he stays seated; the
// next tap gets him out and he stays out.
TEST_F(BoardingTP, ATapOfALatchedFBoardsOnceAndTheNextTapGetsHimOut) {
  build(Variant::TP);
  engine->input().setLatched(Key::F, true);
  standAtHandle(*car);
  // Down and up with no step in between, so without the latch the press would be over before a
  // frame could see it held.
  holdF(true);
  holdF(false);
  ASSERT_TRUE(stepUntil([&] { return inCarState(PlayerCarStatus::Sit); }));
  // Three seconds, long enough for a latch that was still set to get him out again.
  step(180);
  EXPECT_TRUE(inCarState(PlayerCarStatus::Sit)) << "seated, not taken out by the same tap";
  // The latch has let go without a second tap; if it still held, it would count as the request to
  // get out.
  EXPECT_FALSE(engine->input().keyHeld(Key::F));
  holdF(true);
  holdF(false);
  ASSERT_TRUE(stepUntil([&] { return !boarding->gettingOnCar; }));
  step(180);
  EXPECT_FALSE(boarding->gettingOnCar) << "out, and not boarded again";
}

}  // namespace
