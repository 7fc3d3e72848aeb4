#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/GamePlayFixture.h"
#include "common/LevelOneDrive.h"
#include "gameplay/RouteGuidance.h"
#include "platform/kits/TrafficAI.h"
#include "platform/kits/VehicleController.h"
#include "state/PlayerSettings.h"
#include "support/AllocationCounter.h"
#include "vehicles/DriveVehicle.h"

namespace {

using testing_support::AllocationCounter;

// A steady frame allocates nothing: the game stays smooth in a long run and in the browser,
// where growing the heap is costly. The first frames may fill caches; after those, none.
class SteadyFrameAllocationTest : public testing_support::GamePlayFixture {
 protected:
  static constexpr int kWarmUpFrames = 120;
  static constexpr int kCountedFrames = 300;

  void expectNoAllocationOverSteadyFrames(const std::string& what) {
    step(kWarmUpFrames);
    AllocationCounter counter;
    step(kCountedFrames);
    EXPECT_EQ(counter.count(), 0u) << what << ": " << counter.bytes() << " bytes over "
                                   << kCountedFrames << " frames";
  }
};

class SteadyLevelFrameTest : public SteadyFrameAllocationTest, public ::testing::WithParamInterface<int> {};

TEST_P(SteadyLevelFrameTest, ALevelInPlayAllocatesNothing) {
  playLevel(GetParam());
  expectNoAllocationOverSteadyFrames("level " + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SteadyLevelFrameTest, ::testing::Range(1, 11));

TEST_F(SteadyFrameAllocationTest, TheObjectiveDialogAndTheMainMenuAllocateNothing) {
  startLevel(1);
  expectNoAllocationOverSteadyFrames("objective dialog");
  ASSERT_TRUE(engine->scenes().loadNow(content::kMainMenuScene));
  expectNoAllocationOverSteadyFrames("main menu");
}

// The hero at the wheel of his car, driven by the keys as the player drives it, with the city's
// traffic and walkers about and the route guidance on: the car's dynamics and contacts, its
// engine, the vehicle camera, the arrows on the road, and a route worked out anew whenever the
// car strays from it, allocate nothing.
class SteadyDrivingFrameTest : public SteadyFrameAllocationTest {
 protected:
  SteadyDrivingFrameTest() { engine->addSystem(script); }
  ~SteadyDrivingFrameTest() override { engine->removeSystem(script); }

  /// Level 1 in play, the hero seated in his car by F; returns the time he sat down.
  double seatHeroInHisCar() {
    playLevel(1);
    EXPECT_TRUE(PlayerSettings::current.routeGuidance) << "guidance is on by default";
    gameplay().currentHero->setPosition(car().findChild("HandleTrigger")->position());
    engine->input().setKey(platform::Key::F, true);
    for (int i = 0; i < 600 && !boarding().seated(); ++i) step();
    engine->input().setKey(platform::Key::F, false);
    EXPECT_TRUE(boarding().seated());
    return engine->time().unscaledTime();
  }
  platform::GameObject& car() const { return *gameplay().car; }
  DriveVehicle& boarding() const { return *gameplay().currentHero->getComponent<DriveVehicle>(); }
  const RouteGuidance& guidance() const { return *object("RouteGuidance").getComponent<RouteGuidance>(); }
  float speed() const { return car().getComponent<platform::VehicleController>()->speed(); }
  void expectStillInPlayWithTrafficAbout() const {
    EXPECT_TRUE(boarding().seated());
    EXPECT_FALSE(GameConstants::levelFailed || GameConstants::levelComplete) << "still in play";
    const auto& traffic = scene().find("Traffic")->getComponentInChildren<platform::TrafficAI>()->vehicles();
    EXPECT_GT(std::count_if(traffic.begin(), traffic.end(), [](const auto& v) { return v.active && v.controller; }), 10)
        << "AI traffic on its wheels about";
  }

  platform::ScriptedInput script;
};

// Up the street out of the parking lane past the waiting motorcade, slowing for the junction,
// right into the cross street, and then counted: full throttle along it, overtaking traffic.
TEST_F(SteadyDrivingFrameTest, DrivingFlatOutAlongTheCrossStreetAllocatesNothing) {
  const double t = seatHeroInHisCar();
  object("PresidentPickUpZone").setActive(false);  // the level's story held back: driving only
  testing_support::driveUpTheStreetAndRightAtTheJunction(script, t + 0.5);
  runFor(9.6);  // round the corner, the keys held from here on
  const glm::vec3 from = car().position();
  AllocationCounter counter;
  step(200);
  EXPECT_EQ(counter.count(), 0u) << counter.bytes() << " bytes";
  EXPECT_GT(car().position().x - from.x, 40.0f) << "along the cross street";
  EXPECT_GT(speed(), 8.0f) << "still driving";
  expectStillInPlayWithTrafficAbout();
}

// Backing round in tight circles by S and A, off his way the whole time, so that the guidance
// keeps working out a new route.
TEST_F(SteadyDrivingFrameTest, ReversingRoundInCirclesAllocatesNothing) {
  seatHeroInHisCar();
  engine->input().setKey(platform::Key::S, true);
  engine->input().setKey(platform::Key::A, true);
  const int replansBefore = guidance().replans();
  expectNoAllocationOverSteadyFrames("reversing round in circles");
  EXPECT_LT(speed(), -3.0f) << "still reversing";
  EXPECT_GT(guidance().replans(), replansBefore + 2) << "off the way";
  expectStillInPlayWithTrafficAbout();
}

// The counter sees a frame that does allocate, so the checks above can fail.
TEST_F(SteadyFrameAllocationTest, AFrameThatAllocatesIsCounted) {
  class Allocates : public platform::Component {
   protected:
    void onFrame() override { kept_.assign(100, 1); kept_.shrink_to_fit(); kept_.clear(); kept_.shrink_to_fit(); }
    std::vector<int> kept_;
  };
  startLevel(1);
  scene().createObject("Allocating").addComponent<Allocates>();
  step(60);
  AllocationCounter counter;
  step(10);
  EXPECT_EQ(counter.count(), 10u);
}

}  // namespace
