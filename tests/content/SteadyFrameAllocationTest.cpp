#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/CountingMixer.h"
#include "common/LevelOneDrive.h"
#include "common/MainMenuFixture.h"
#include "common/PressesInTurn.h"
#include "gameplay/RouteGuidance.h"
#include "platform/kits/TrafficAI.h"
#include "platform/kits/VehicleController.h"
#include "state/PlayerSettings.h"
#include "frontend/CarSelectionScript.h"
#include "frontend/LevelSelectionScript.h"
#include "support/AllocationCounter.h"
#include "vehicles/DriveVehicle.h"

namespace {

using testing_support::AllocationCounter;

// A steady frame allocates nothing: the game stays smooth in a long run and in the browser,
// where growing the heap is costly. The first frames may fill caches; after those, none.
class SteadyFrameAllocationTest : public testing_support::MainMenuFixture {
 public:
  static constexpr int kWarmUpFrames = 120;
  static constexpr int kCountedFrames = 300;

  void expectNoAllocationOverSteadyFrames(const std::string& what) {
    step(kWarmUpFrames);
    AllocationCounter counter;
    step(kCountedFrames);
    EXPECT_EQ(counter.count(), 0u) << what << ": " << counter.bytes() << " bytes over "
                                   << kCountedFrames << " frames";
  }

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

// Keys and buttons pressed and let go in play and in the menus, fed between frames as the
// window and the page feed them: the input's own tables, the UI's presses and hotkeys, and what
// the game does with them (walking, steering, the handbrake, views, pause and going on, the
// menu's pages) allocate nothing once each press has been made before.
class SteadyPressFrameTest : public SteadyFrameAllocationTest {
 public:
  static constexpr int kFramesEachPress = 10;

  // The clicks' sounds go to a mixer that only counts them: the recording fake keeps every
  // request, which is the test's allocation, not the game's.
  SteadyPressFrameTest() { engine->services().audio = &sounds; }
  ~SteadyPressFrameTest() override {
    engine->scenes().unloadAll();
    engine->services().audio = &mixer;
  }
  testing_support::CountingMixer sounds;

  using Scenario = testing_support::PressScenario;

  void expectNoAllocationWhilePressing(const Scenario& scenario) {
    auto frame = [this] { step(); };
    testing_support::pressInTurn(scenario.presses, kWarmUpFrames, kFramesEachPress, frame);
    AllocationCounter counter;
    const int changes = testing_support::pressInTurnWatching(scenario, kCountedFrames, kFramesEachPress, frame);
    EXPECT_EQ(counter.count(), 0u) << counter.bytes() << " bytes over " << kCountedFrames << " frames";
    EXPECT_GE(changes, 4) << "the presses reached the game";
  }
  std::vector<testing_support::Press> keys(std::initializer_list<platform::Key> keys) {
    return testing_support::keyPresses(engine->input(), keys);
  }
  testing_support::Press tap(int finger, const std::string& control) {
    return testing_support::tapOn(engine->input(), ui, finger, control);
  }
  testing_support::Press slide(int finger, glm::vec2 at, glm::vec2 by) {
    return testing_support::pointerSlide(engine->input(), finger, at, by);
  }
  /// A touch screen, its stick laid out as the apps lay it out for the screen.
  void useTouch() {
    engine->input().setControlMode(platform::Input::kControlTouch);
    engine->input().layoutTouchControls(engine->screen().width, engine->screen().height);
  }
  /// Level 1 on a touch screen, the hero seated in his car by the Get In button.
  void seatHeroByTouch() {
    useTouch();
    playLevel(1);
    gameplay().currentHero->setPosition(car().findChild("HandleTrigger")->position());
    for (int i = 0; i < 60 && !shown("GetInButton"); ++i) step();
    const testing_support::Press getIn = tap(1, "GetInButton");
    getIn.down();
    step();
    getIn.up();
    for (int i = 0; i < 600 && !boarding().seated(); ++i) step();
    ASSERT_TRUE(boarding().seated());
    ASSERT_TRUE(shown("AcceleratorPedal"));
  }
};

struct PressCase {
  const char* name;
  std::function<SteadyPressFrameTest::Scenario(SteadyPressFrameTest&)> setUp;
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class SteadyPressFrameCases : public SteadyPressFrameTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(SteadyPressFrameCases, PressingAndLettingGoAllocatesNothing) {
  const Scenario scenario = GetParam().setUp(*this);
  ASSERT_FALSE(HasFatalFailure());
  expectNoAllocationWhilePressing(scenario);
}

using platform::Key;

// Where an object stands, as one figure that changes whenever it moves.
std::function<float()> placeOf(const platform::GameObject& o) {
  return [&o] { return o.position().x + 1000.0f * o.position().z; };
}

const PressCase kPressCases[] = {
    {"OnFootByTheKeys",
     [](SteadyPressFrameTest& t) {
       t.playLevel(1);
       return SteadyPressFrameTest::Scenario{
           t.keys({Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Left, Key::Down, Key::Right, Key::Space, Key::F,
                   Key::C, Key::LeftShift}),
           placeOf(*t.gameplay().currentHero)};
     }},
    {"AtTheWheelByTheKeys",
     [](SteadyPressFrameTest& t) {
       t.seatHeroInHisCar();
       return SteadyPressFrameTest::Scenario{
           t.keys({Key::W, Key::A, Key::Space, Key::S, Key::D, Key::C, Key::Up, Key::Right, Key::Down, Key::Left}),
           placeOf(t.car())};
     }},
    {"PausedAndGoingOnByEscape",
     [](SteadyPressFrameTest& t) {
       t.playLevel(1);
       const platform::GameObject* dialog = &t.object("PauseDialog");
       return SteadyPressFrameTest::Scenario{t.keys({Key::Escape}),
                                             [dialog] { return float(dialog->activeInHierarchy()); }};
     }},
    {"OnFootByTouch",
     [](SteadyPressFrameTest& t) {
       t.useTouch();
       t.playLevel(1);
       // The stick under the left thumb, and a drag on the right that turns the camera.
       return SteadyPressFrameTest::Scenario{
           {t.slide(1, {150, 150}, {4, 3}), t.slide(2, {900, 450}, {-6, 1}), t.slide(3, {200, 120}, {-3, 5})},
           placeOf(*t.gameplay().currentHero)};
     }},
    {"AtTheWheelByTouch",
     [](SteadyPressFrameTest& t) {
       t.seatHeroByTouch();
       return SteadyPressFrameTest::Scenario{{t.tap(1, "AcceleratorPedal"), t.tap(2, "SteerLeftButton"),
                                              t.tap(3, "BrakePedal"), t.tap(4, "SteerRightButton"),
                                              t.tap(5, "CameraViewButton")},
                                             placeOf(t.car())};
     }},
    {"TheMainMenuUnderAMovingMouse",
     [](SteadyPressFrameTest& t) {
       t.openMenu();
       const platform::Input* input = &t.engine->input();
       return SteadyPressFrameTest::Scenario{{t.slide(0, {40, 40}, {9, 5}), t.slide(0, {1200, 700}, {-11, -4})},
                                             [input] { return float(input->pointerHeld(0)); }};
     }},
    {"LevelSelectionStepping",
     [](SteadyPressFrameTest& t) {
       t.openLevels();
       const LevelSelectionScript* levels = &t.levels();
       return SteadyPressFrameTest::Scenario{
           {t.tap(0, "LevelNextButton"), t.tap(0, "LevelNextButton"), t.tap(0, "LevelPrevButton"),
            t.tap(0, "Level2Button"), t.tap(0, "Level1Button"), t.slide(0, {600, 300}, {5, 5})},
           [levels] { return levels->levelImage_Child->localPosition().x + 1e4f * float(levels->selectedLevel()); }};
     }},
    {"CarSelectionStepping",
     [](SteadyPressFrameTest& t) {
       t.openCars();
       const CarSelectionScript* cars = &t.cars();
       return SteadyPressFrameTest::Scenario{{t.tap(0, "Car1Button"), t.tap(0, "Car0Button"),
                                              t.tap(0, "CarNextButton"), t.tap(0, "CarPrevButton"),
                                              t.slide(0, {640, 400}, {-7, 2})},
                                             [cars] { return float(cars->selectedCar()); }};
     }},
    {"TheSettingsPages",
     [](SteadyPressFrameTest& t) {
       t.openSettings();
       const platform::GameObject* pages = &t.object("SettingsPages");
       return SteadyPressFrameTest::Scenario{{t.tap(0, "DisplayTab"), t.tap(0, "ControlsTab"), t.tap(0, "TouchTab"),
                                              t.tap(0, "SoundTab"), t.slide(0, {300, 300}, {8, -3})},
                                             testing_support::shownChildOf(*pages)};
     }},
};

INSTANTIATE_TEST_SUITE_P(InPlayAndInTheMenus, SteadyPressFrameCases, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
