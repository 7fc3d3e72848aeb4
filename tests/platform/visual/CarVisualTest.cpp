#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "common/EngineFixture.h"
#include "platform/visual/CarVisual.h"
#include "platform/visual/NothingDraws.h"

using platform::CarVisual;

class CarVisualTest : public testing_support::EngineFixture {
 public:
  platform::GameObject* car = nullptr;
  CarVisual* visual = nullptr;
  void SetUp() override {
    auto& scene = loadScene("Road", [](platform::Scene& s) { s.createObject("Car").addComponent<CarVisual>(); });
    car = scene.find("Car");
    visual = car->getComponent<CarVisual>();
    step();
  }
};

namespace {

/// The amber lights drawn on one side of the car (-1 left, 1 right).
int amberLightsOn(const CarVisual& visual, float side) {
  std::vector<platform::VisualPart> parts;
  visual.appendParts(parts);
  int n = 0;
  for (const auto& p : parts)
    if (p.color.r > 0.9f && p.color.g > 0.5f && p.color.g < 0.7f && p.color.b < 0.2f && p.local[3].x * side > 0) ++n;
  return n;
}

}  // namespace

TEST_F(CarVisualTest, WheelsRollWithTheDistanceAndRollBackWhenReversing) {
  const float r = visual->look.wheelRadius;
  const float quarterTurn = glm::half_pi<float>() * r;
  for (int i = 0; i < 10; ++i) {
    car->translate({0, 0, quarterTurn / 10});
    step();
  }
  EXPECT_NEAR(visual->wheelSpin(), glm::half_pi<float>(), 1e-3f);
  for (int i = 0; i < 10; ++i) {
    car->translate({0, 0, -quarterTurn / 10});
    step();
  }
  EXPECT_NEAR(visual->wheelSpin(), 0.0f, 1e-3f);
}

TEST_F(CarVisualTest, FrontWheelsSteerIntoATurnAndStraightenAfter) {
  for (int i = 0; i < 30; ++i) {
    car->rotate({0, 1.0f, 0});  // yaw right one degree a frame
    car->translate(car->forward() * 0.2f);
    step();
  }
  EXPECT_GT(visual->steerAngle(), 5.0f);
  for (int i = 0; i < 60; ++i) {
    car->translate(car->forward() * 0.2f);
    step();
  }
  EXPECT_NEAR(visual->steerAngle(), 0.0f, 0.5f);
}

TEST_F(CarVisualTest, ACarThatStopsInATurnKeepsItsWheelsRolledAndEasesTheSteeringStraight) {
  for (int i = 0; i < 30; ++i) {
    car->rotate({0, 1.0f, 0});
    car->translate(car->forward() * 0.2f);
    step();
  }
  const float spin = visual->wheelSpin(), steer = visual->steerAngle();
  ASSERT_GT(steer, 5.0f);
  // Standing: each frame takes an eighth of a second's share of the way back to straight.
  float expected = steer;
  for (int i = 0; i < 20; ++i) {
    step();
    expected += (0.0f - expected) * (8.0f / 60.0f);
    EXPECT_NEAR(visual->steerAngle(), expected, 1e-4f) << "frame " << i;
    EXPECT_EQ(visual->wheelSpin(), spin) << "frame " << i;
  }
}

// Whatever moves the car, itself or what carries it, its wheels roll the way it went; a car
// that has stood a while still sees the first move after.
TEST_F(CarVisualTest, WheelsRollWithEveryMoveOfTheCarOrOfWhatCarriesIt) {
  for (int movedBy : {0, 1, 2}) {  // the car, its parent, its grandparent
    resetEngine();
    platform::GameObject* movers[3] = {};
    auto& scene = loadScene("Ferry", [&](platform::Scene& s) {
      movers[2] = &s.createObject("Ferry");
      movers[1] = &s.createObject("Deck", movers[2]);
      movers[0] = &s.createObject("Car", movers[1]);
      movers[0]->addComponent<CarVisual>();
    });
    visual = scene.find("Car")->getComponent<CarVisual>();
    step(5);
    const float r = visual->look.wheelRadius;
    for (int i = 0; i < 10; ++i) {
      movers[movedBy]->translate({0, 0, 0.1f});
      step();
    }
    EXPECT_NEAR(visual->wheelSpin(), 1.0f / r, 1e-3f) << "moved by " << movedBy;
    step(10);
    movers[movedBy]->translate({0, 0, -0.5f});
    step();
    EXPECT_NEAR(visual->wheelSpin(), 0.5f / r, 1e-3f) << "moved by " << movedBy;
  }
}

TEST_F(CarVisualTest, TheDoorHingeIsOnTheDriversSideOfTheCabin) {
  const glm::vec3 hinge = visual->doorHinge();
  EXPECT_FLOAT_EQ(hinge.x, -visual->look.width * 0.5f);
  EXPECT_GT(hinge.z, 0.0f);
  EXPECT_LT(hinge.z - visual->doorLength(), 0.0f);  // the door spans the cabin's front half
}

TEST_F(CarVisualTest, IndicatorsBlinkOnTheirSideOnly) {
  auto amberOn = [&](float side) { return amberLightsOn(*visual, side); };
  EXPECT_EQ(amberOn(1) + amberOn(-1), 0);
  for (int side : {-1, 1}) {
    visual->setIndicator(side);
    int onFrames = 0, offFrames = 0, wrongSide = 0;
    for (int f = 0; f < 84; ++f) {  // two whole blinks of 0.7 s
      step();
      (amberOn(float(side)) == 2 ? onFrames : offFrames) += 1;
      wrongSide += amberOn(float(-side));
    }
    EXPECT_NEAR(onFrames, offFrames, 4) << side;  // on half the time
    EXPECT_EQ(wrongSide, 0);
  }
  visual->setIndicator(0);
  step();
  EXPECT_EQ(amberOn(1) + amberOn(-1), 0);
}

// Left standing, the steering comes back to exactly straight and the car rests; the first move
// after, of the car or of what carries it, and an indicator switched on are seen at once.
TEST_F(CarVisualTest, ACarLeftStandingRestsStraightAndWakesToItsNextMoveOrIndicator) {
  auto turnOnce = [&] {
    for (int i = 0; i < 30; ++i) {
      car->rotate({0, 1.0f, 0});
      car->translate(car->forward() * 0.2f);
      step();
    }
  };
  turnOnce();
  ASSERT_GT(visual->steerAngle(), 5.0f);
  step(120);  // eased back to exactly straight within two seconds
  EXPECT_EQ(visual->steerAngle(), 0.0f);
  EXPECT_TRUE(visual->hookIdle(platform::Component::kLateFrameHook));
  turnOnce();
  EXPECT_GT(visual->steerAngle(), 5.0f) << "steers again after its rest";
  step(120);
  const float spin = visual->wheelSpin();
  car->translate(car->forward() * 0.1f);
  step();
  EXPECT_NEAR(visual->wheelSpin(), std::fmod(spin + 0.1f / visual->look.wheelRadius, 2.0f * glm::pi<float>()), 1e-4f);
  step(10);
  ASSERT_TRUE(visual->hookIdle(platform::Component::kLateFrameHook));
  visual->setIndicator(1);
  step(20);  // a blink is 0.7 s, on for its first half
  EXPECT_EQ(amberLightsOn(*visual, 1.0f), 2);
  step(10);
  EXPECT_EQ(amberLightsOn(*visual, 1.0f), 0) << "blinks";
}

// With nothing drawing the game, a car's visual works nothing out however it moves, and leaves
// the frame's walk.
TEST_F(CarVisualTest, NothingIsWorkedOutWhenNothingDraws) {
  resetEngine();
  platform::NothingDraws unseen;
  engine->addSystem(unseen);
  auto& scene = loadScene("Road", [](platform::Scene& s) { s.createObject("Car").addComponent<CarVisual>(); });
  car = scene.find("Car");
  visual = car->getComponent<CarVisual>();
  for (int i = 0; i < 30; ++i) {
    car->rotate({0, 1.0f, 0});
    car->translate(car->forward() * 0.2f);
    step();
  }
  EXPECT_EQ(visual->wheelSpin(), 0.0f);
  EXPECT_EQ(visual->steerAngle(), 0.0f);
  EXPECT_TRUE(visual->hookIdle(platform::Component::kLateFrameHook));
}
