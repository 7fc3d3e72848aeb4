#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/RunSummary.h"
#include "common/GamePlayFixture.h"
#include "common/LevelOneDrive.h"
#include "content/City.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "missions/AnimationPlayerScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/kits/CarParts.h"
#include "platform/kits/ControlHub.h"
#include "platform/kits/TrafficAgent.h"
#include "platform/kits/TrafficManager.h"
#include "platform/kits/VehicleCamera.h"
#include "vehicles/ControlHubButtons.h"
#include "vehicles/DriveVehicle.h"

namespace {

using platform::Key;

class VehicleContentTest : public testing_support::GamePlayFixture {
 protected:
  VehicleContentTest() { engine->addSystem(script); }
  ~VehicleContentTest() override { engine->removeSystem(script); }

  platform::GameObject& hero() const { return *gameplay().currentHero; }
  DriveVehicle& boarding() const { return *hero().getComponent<DriveVehicle>(); }
  /// Seconds since the engine started, which the script's times count in.
  double now() const { return engine->time().unscaledTime(); }

  platform::ScriptedInput script;
};

// A player's first minute of level 1, through the keys and axes the app feeds: round the back
// of his car to its driver's door, F to get in; W up the street (a touch of A and D to pull out
// of the parking lane, past the motorcade waiting in it), S to slow for the junction, D to turn
// right and W along the cross street, some 200 m in all, inside the level's area; S to stop, F
// to get out.
TEST_F(VehicleContentTest, TheHeroWalksToHisCarDrivesItTwoHundredMetresAndGetsOut) {
  playLevel(1);
  const glm::vec3 carStart = gameplay().car->position();
  const double t = now();
  script.setAxis("Horizontal", -1.0f, t + 0.5, 0.85);
  script.setAxis("Vertical", 1.0f, t + 1.35, 0.75);  // at once: a pause would let the view swing behind him
  script.pressKey(Key::F, t + 2.5, 0.3);
  testing_support::driveUpTheStreetAndRightAtTheJunction(script, t + 7.5);
  script.pressKey(Key::S, t + 20.5, 1.8);
  script.pressKey(Key::F, t + 23.0, 0.3);

  runFor(2.4);
  EXPECT_TRUE(object("GetInButton").activeSelf()) << "at the door handle, before F";
  EXPECT_LT(glm::distance(hero().position(), gameplay().car->findChild("HandleTrigger")->position()), 1.2f);
  runFor(6.0);
  EXPECT_EQ(boarding().playerCarStatus, PlayerCarStatus::Sit);
  EXPECT_EQ(gameplay().car->getComponent<platform::TrafficAgent>()->controlStatus(), platform::TrafficAgent::kPlayer);
  // Sampled on the way: how far the car went.
  float driven = 0.0f;
  glm::vec3 last = gameplay().car->position();
  for (int i = 0; i < 20 * 10; ++i) {
    runFor(0.1);
    driven += glm::distance(gameplay().car->position(), last);
    last = gameplay().car->position();
  }

  const glm::vec3 end = hero().position();
  const glm::vec3 car = gameplay().car->position();
  EXPECT_FALSE(boarding().gettingOnCar) << "out of the car again";
  EXPECT_GT(driven, 190.0f);
  EXPECT_LT(driven, 260.0f);
  EXPECT_GT(car.x - carStart.x, 80.0f) << "along the cross street";
  EXPECT_NEAR(car.z, 180.0f, 6.0f) << "on it";
  EXPECT_LT(glm::distance(end, car), 2.5f) << "standing beside his car";
  EXPECT_NEAR(end.y, 0.0f, 0.05f);

  const auto summary = nlohmann::json::parse(app::runSummary(*engine));
  EXPECT_EQ(summary["scene"], "GamePlay");
  EXPECT_EQ(summary["level"], 1);
  EXPECT_EQ(summary["result"], "playing") << "still inside the level's area";
  EXPECT_EQ(summary["hero"]["on"], "foot");
  EXPECT_NEAR(summary["hero"]["x"].get<float>(), end.x, 1e-3f);
  EXPECT_NEAR(summary["hero"]["z"].get<float>(), end.z, 1e-3f);
  EXPECT_GT(summary["timeLeft"].get<float>(), 250.0f);
}

TEST_F(VehicleContentTest, WalkingIntoABuildingStopsHimAtItsWall) {
  playLevel(2);  // on the sidewalk in front of a downtown block, facing along the street
  const glm::vec3 start = hero().position();
  script.setAxis("Horizontal", 1.0f, now(), 4.0);  // to his right: into the block
  runFor(4.5);
  const float wall = 109.5f;  // the block's buildings face the sidewalk here
  EXPECT_LT(hero().position().z, start.z - 1.5f) << "he did walk";
  EXPECT_GT(hero().position().z, wall + 0.25f) << "not into the building";
  EXPECT_NEAR(hero().position().x, start.x, 0.05f);
}

TEST_F(VehicleContentTest, WalkingIntoAParkedCarStopsHimAtItsBumper) {
  playLevel(1);
  const platform::GameObject& parked = *scene().find("Level1")->findChild("ParkedCar");
  const double sideways = (hero().position().x - parked.position().x) / 5.4;
  script.setAxis("Horizontal", -1.0f, now(), sideways);
  script.setAxis("Vertical", -1.0f, now() + sideways, 3.0);
  runFor(4.5);
  const glm::vec3 local = parked.inverseTransformPoint(hero().position());
  EXPECT_LT(std::abs(local.x), 0.9f) << "in line with it";
  EXPECT_GT(local.z, 2.2f) << "held up at its front";
  EXPECT_LT(local.z, 3.0f) << "he walked up to it";
}

// One indicator on the screen at a time: the on-foot one while he walks, the driving one while he
// drives; neither leaves its last arrow, marker or distance behind when the other takes over.
TEST_F(VehicleContentTest, OnlyTheIndicatorOfHowTheHeroGoesShows) {
  playLevel(1);
  const double t = now();
  script.setAxis("Horizontal", -1.0f, t + 0.5, 0.85);
  script.setAxis("Vertical", 1.0f, t + 1.35, 0.75);
  script.pressKey(Key::F, t + 2.5, 0.3);
  script.pressKey(Key::F, t + 10.0, 0.3);
  auto anyShown = [&](const std::string& prefix) {
    for (const char* part : {"ArrowImage", "ArrowDistance", "Marker", "MarkerDistance"})
      if (shown(prefix + part)) return prefix + part;
    return std::string();
  };
  struct Moment {
    double at;  // seconds from the start
    PlayerCarStatus status;
    const char* showing;
    const char* hidden;
  };
  for (const Moment m : {Moment{2.0, PlayerCarStatus::Idle, "Player", "Vehicle"},
                         Moment{8.0, PlayerCarStatus::Sit, "Vehicle", "Player"},
                         Moment{14.0, PlayerCarStatus::Idle, "Player", "Vehicle"}}) {
    runFor(t + m.at - now());
    SCOPED_TRACE(m.at);
    ASSERT_EQ(boarding().playerCarStatus, m.status);
    EXPECT_NE(anyShown(m.showing), "");
    EXPECT_EQ(anyShown(m.hidden), "");
  }
}

TEST_F(VehicleContentTest, InLevelTwoTheGetInButtonSendsTheIndicatorToTheRestaurant) {
  playLevel(2);
  auto& buttons = component<ControlHubButtons>("ControlHub");
  ASSERT_NE(gameplay().level2Contoller, nullptr);
  platform::GameObject* restaurant = gameplay().level2Contoller->RestuarentPoint;
  ASSERT_NE(restaurant, nullptr);
  EXPECT_EQ(gameplay().playerIntelligentDistanceCalculator->targetDestination, gameplay().car);
  buttons.GetInButton_OnClick();
  EXPECT_EQ(gameplay().playerIntelligentDistanceCalculator->targetDestination, restaurant);
  EXPECT_TRUE(platform::ControlHub::drivingRequest);
  runFor(1.0);
  gameplay().playerIntelligentDistanceCalculator->targetDestination = gameplay().car;
  buttons.GetInButton_OnClick();
  EXPECT_EQ(gameplay().playerIntelligentDistanceCalculator->targetDestination, restaurant)
      << "retargeted whatever the lockout says";
}

TEST_F(VehicleContentTest, EveryLevelHasABikeAndAParkedCarByItsStartAndTheHeroCanBoard) {
  startLevel(1);
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    const platform::GameObject* root = scene().find("Level" + std::to_string(level));
    ASSERT_NE(root, nullptr);
    const platform::GameObject* spawn = root->findChild("HeroSpawn");
    for (const char* name : {"Bike", "ParkedCar"}) {
      const platform::GameObject* v = root->findChild(name);
      ASSERT_NE(v, nullptr) << name;
      EXPECT_LT(glm::distance(v->position(), spawn->position()), 20.0f) << name;
      EXPECT_TRUE(content::cityLayout().onRoad(v->position())) << name;
    }
  }
  EXPECT_NE(hero().getComponent<DriveVehicle>(), nullptr);
  EXPECT_NE(gameplay().car->getComponent<platform::CarParts>(), nullptr);
  EXPECT_TRUE(gameplay().car->findChild("HandleTrigger")->compareTag("HandleTrigger"));
}

}  // namespace

namespace {

// The touch road through level 1: the stick to the car, the get-in button, the pedal held down,
// the get-out button; each control only where it applies.
TEST_F(VehicleContentTest, OnTouchTheControlsShowWhereTheyApplyAndDriveTheCar) {
  engine->input().setControlMode(platform::ControlHub::kControlTouch);
  startLevel(1);
  step();
  EXPECT_FALSE(shown("OnFootControls")) << "nothing under the objective dialog";
  EXPECT_TRUE(engine->input().touchStick().hidden);
  ASSERT_TRUE(click("OkObjectiveButton"));
  step();
  EXPECT_FALSE(engine->input().touchStick().hidden);
  EXPECT_TRUE(shown("OnFootControls"));
  EXPECT_FALSE(shown("DrivingControls"));
  EXPECT_FALSE(shown("KeyHint")) << "the keys are told only to keyboard players";

  hero().setPosition(gameplay().car->findChild("HandleTrigger")->position() - gameplay().car->right() * 0.4f);
  step(3);
  ASSERT_TRUE(shown("GetInButton"));
  ASSERT_TRUE(click("GetInButton"));
  runFor(5.0);
  ASSERT_TRUE(boarding().seated());
  EXPECT_TRUE(engine->input().touchStick().hidden) << "no stick while driving";
  EXPECT_FALSE(shown("OnFootControls"));
  EXPECT_TRUE(shown("DrivingControls"));

  const glm::vec3 from = gameplay().car->position();
  const auto pedal = ui.centerOf("AcceleratorPedal");
  ASSERT_TRUE(pedal.has_value());
  engine->input().pointerDown(7, *pedal);
  runFor(2.0);
  EXPECT_GT(platform::ControlHub::accelerationForward, 0.0f);
  EXPECT_GT(glm::distance(gameplay().car->position(), from), 4.0f) << "the held pedal drives it";
  engine->input().pointerUp(7, *pedal);
  step(2);
  EXPECT_EQ(platform::ControlHub::accelerationForward, 0.0f);

  ASSERT_TRUE(click("PauseButton"));
  step();
  EXPECT_FALSE(shown("DrivingControls")) << "hidden under the pause dialog";
  ASSERT_TRUE(click("ResumeButton"));
  runFor(4.5);  // past a resume countdown, if the player has one
  ASSERT_TRUE(shown("GetOutButton"));
  ASSERT_TRUE(click("GetOutButton"));
  runFor(4.0);
  EXPECT_FALSE(boarding().gettingOnCar);
  EXPECT_FALSE(engine->input().touchStick().hidden);
}

// Seated in his car, C steps the camera through the car's views and back to its own; on touch,
// the View button does the same. The camera really moves for each.
class CameraViewCycling : public VehicleContentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CameraViewCycling, StepsThroughTheCarsViewsAndBackToItsOwn) {
  const bool touch = GetParam();
  if (touch) engine->input().setControlMode(platform::ControlHub::kControlTouch);
  playLevel(1);
  hero().setPosition(gameplay().car->findChild("HandleTrigger")->position());
  step(3);
  if (touch) {
    ASSERT_TRUE(click("GetInButton"));
  } else {
    engine->input().setKey(Key::F, true);
  }
  for (int i = 0; i < 600 && !boarding().seated(); ++i) step();
  engine->input().setKey(Key::F, false);
  ASSERT_TRUE(boarding().seated());
  runFor(2.0);
  platform::VehicleCamera& camera = *platform::TrafficManager::Instance->vehicleCamera;
  const size_t views = camera.views.size();
  ASSERT_GE(views, 2u) << "a car has views to switch to";
  auto distanceToCar = [&] { return glm::distance(camera.gameObject().position(), gameplay().car->position()); };
  std::vector<float> seen{distanceToCar()};
  for (size_t press = 0; press <= views; ++press) {
    EXPECT_EQ(camera.currentView(), int(press) - 1) << "before press " << press;
    if (touch) {
      ASSERT_TRUE(click("CameraViewButton"));
    } else {
      engine->input().setKey(Key::C, true);
      step();
      engine->input().setKey(Key::C, false);
    }
    runFor(2.0);  // the camera eases into the view
    seen.push_back(distanceToCar());
  }
  EXPECT_TRUE(boarding().seated());
  EXPECT_EQ(camera.currentView(), -1) << "back to the car's own view after the last";
  for (size_t k = 1; k <= views; ++k) EXPECT_GT(std::abs(seen[k] - seen[k - 1]), 0.5f) << "view " << k << " moved the camera";
  EXPECT_NEAR(seen.back(), seen.front(), 0.5f) << "its own view again";
}

INSTANTIATE_TEST_SUITE_P(KeyAndButton, CameraViewCycling, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("ViewButton") : std::string("KeyC"); });

TEST_F(VehicleContentTest, WithTheKeyboardALineTellsTheKeyInsteadOfTheButtons) {
  playLevel(1);
  hero().setPosition(gameplay().car->findChild("HandleTrigger")->position() - gameplay().car->right() * 0.4f);
  step(3);
  EXPECT_FALSE(shown("GetInButton")) << "the touch button stays out of sight";
  EXPECT_TRUE(shown("KeyHint"));
  EXPECT_EQ(text("KeyHint"), "F: get in");
}

}  // namespace
