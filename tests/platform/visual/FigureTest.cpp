#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/EngineFixture.h"
#include "platform/anim/Animator.h"
#include "platform/visual/Figure.h"

using platform::Figure;
using platform::FigureAction;
using platform::FigureAnimState;

namespace {

// Highest point of any part (the top of the head), from the parts' unit-cube corners.
float topOf(const std::vector<platform::VisualPart>& parts) {
  float top = -1e9f;
  for (const auto& p : parts)
    for (float y : {-0.5f, 0.5f}) top = std::max(top, glm::vec3(p.local * glm::vec4(0, y, 0, 1)).y);
  return top;
}

}  // namespace

TEST(FigureActionTest, AnimatorStatesChooseTheAction) {
  struct Case {
    FigureAnimState anim;
    float speed;
    FigureAction expected;
  };
  const Case cases[] = {
      {{"", 0, 0, 0}, 0.0f, FigureAction::Idle},
      {{"", 0, 0, 0}, 1.5f, FigureAction::Walk},
      {{"walk", 0.3f, 0, 0}, 0.0f, FigureAction::Walk},
      {{"Drive Car", 0.5f, 1, 0}, 0.0f, FigureAction::OpenDoor},
      {{"Drive Car", 0.5f, 2, 0}, 0.0f, FigureAction::GetIn},
      {{"Drive Car", 0.5f, 3, 0}, 0.0f, FigureAction::PullDoorShut},
      {{"Drive Car", 3.5f, 4, 0}, 0.0f, FigureAction::Drive},
      {{"Drive Car", 0.5f, 5, 0}, 0.0f, FigureAction::GetOut},
      {{"Drive Car", 0.5f, 6, 0}, 0.0f, FigureAction::CloseDoor},
      {{"Drive Car", 0.5f, 9, 0}, 0.0f, FigureAction::Idle},  // an unknown status stands still
      {{"Drive Bike", 0.5f, 0, 1}, 0.0f, FigureAction::GetOnBike},
      {{"Drive Bike", 0.5f, 0, 2}, 8.0f, FigureAction::Ride},
      {{"Drive Bike", 0.5f, 0, 3}, 0.0f, FigureAction::GetOffBike},
      {{"Sit", 0.2f, 0, 0}, 0.0f, FigureAction::Sit},
      {{"car", 0.2f, 0, 0}, 0.0f, FigureAction::Sit},
      {{"place", 0.4f, 0, 0}, 0.0f, FigureAction::PlaceTray},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Figure::actionFor(c.anim, c.speed), c.expected)
        << c.anim.state << " status " << c.anim.carStatus << "/" << c.anim.bikeStatus;
  }
}

TEST(FigureActionTest, BoardingFollowsTheNormalizedTime) {
  float phase = -1;
  Figure::actionFor({"Drive Car", 1.7f, 2, 0}, 0, &phase);
  EXPECT_FLOAT_EQ(phase, 1.0f);  // getting in holds its last pose
  Figure::actionFor({"Drive Car", 1.25f, 4, 0}, 0, &phase);
  EXPECT_FLOAT_EQ(phase, 0.25f);  // driving loops
}

TEST(FigurePoseTest, SittingAndRidingAreLowerThanStandingAndGettingInEndsSeated) {
  platform::FigureLook look;
  auto top = [&](FigureAction a, float phase) {
    std::vector<platform::VisualPart> parts;
    platform::appendFigureParts(look, platform::poseFor(a, phase), parts);
    return topOf(parts);
  };
  const float standing = top(FigureAction::Idle, 0);
  EXPECT_NEAR(standing, look.height, 0.05f);
  EXPECT_LT(top(FigureAction::Sit, 0), standing - 0.35f);
  EXPECT_LT(top(FigureAction::Ride, 0), standing - 0.08f);
  EXPECT_NEAR(top(FigureAction::GetIn, 1.0f), top(FigureAction::Drive, 0), 1e-4f);
  EXPECT_NEAR(top(FigureAction::GetOut, 1.0f), standing, 1e-4f);
  look.height = 0.9f;  // a child is the same figure at half the size
  EXPECT_NEAR(top(FigureAction::Idle, 0), standing * 0.5f, 1e-3f);
}

class FigureTest : public testing_support::EngineFixture {};

TEST_F(FigureTest, WalksAsItsObjectMovesWithStepsMatchingTheGroundCovered) {
  auto& scene = loadScene("Street", [](platform::Scene& s) { s.createObject("Walker").addComponent<Figure>(); });
  auto* walker = scene.find("Walker");
  auto* figure = walker->getComponent<Figure>();
  step(2);
  EXPECT_EQ(figure->action(), FigureAction::Idle);

  // 0.025 m a frame at 60 frames a second is 1.5 m/s; 20 frames cover 0.5 m, a third of a stride.
  for (int i = 0; i < 20; ++i) {
    walker->translate({0, 0, 0.025f});
    step();
  }
  EXPECT_EQ(figure->action(), FigureAction::Walk);
  EXPECT_NEAR(figure->phase(), 0.5f / figure->strideLength, 1e-3f);

  const platform::FigurePose pose = figure->pose();
  EXPECT_GT(std::abs(pose.hipL - pose.hipR), 1.0f);  // one leg forward, the other back

  step(2);
  EXPECT_EQ(figure->action(), FigureAction::Idle);
}

TEST_F(FigureTest, TheAnimatorsBoardingStateAndStatusPoseTheFigure) {
  auto& scene = loadScene("Garage", [](platform::Scene& s) {
    auto& hero = s.createObject("Hero");
    auto& animator = hero.addComponent<platform::Animator>();
    animator.addState(platform::AnimatorState("Idle", 1.0f));
    animator.addState(platform::AnimatorState(
        "Drive Car", "CarStatus", {{"open", 1.0f, 1}, {"in", 2.0f, 2}, {"shut", 1.0f, 3}, {"sit", 1.0f, 4}}));
    animator.addFloat("CarStatus");
    hero.addComponent<Figure>();
  });
  auto* hero = scene.find("Hero");
  auto* animator = hero->getComponent<platform::Animator>();
  auto* figure = hero->getComponent<Figure>();
  animator->setFloat("CarStatus", 2);
  animator->play("Drive Car");
  runFor(1.0);  // half of the two-second clip of getting in
  EXPECT_EQ(figure->action(), FigureAction::GetIn);
  EXPECT_NEAR(figure->phase(), 0.5f, 0.02f);
  animator->setEnabled(false);  // a ragdoll's animator is switched off: the figure stands as it is
  step();
  EXPECT_EQ(figure->action(), FigureAction::Idle);
}

// The renderer asks for a figure's pose only when it draws it: however many frames went by
// unasked, the pose is the one of the last frame.
TEST_F(FigureTest, APoseAskedForAfterFramesUnaskedIsTheLastFramesPose) {
  struct Case {
    const char* what;
    int walkFrames;   // frames moving 0.025 m each, unasked
    int standFrames;  // then frames standing, unasked
    const char* state;  // then the animator plays this state ("" leaves it idle)
    FigureAction expected;
    int walkAgain = 0;  // then frames walking again, unasked
  };
  const Case cases[] = {
      {"walked and still walking", 90, 0, "", FigureAction::Walk},
      {"walked, then stood a frame", 90, 1, "", FigureAction::Idle},
      {"walked, then sat down", 90, 30, "Sit", FigureAction::Sit},
      {"stood, then got into a car", 0, 40, "Drive Car", FigureAction::GetIn},
      {"walked, stood a while and walked on", 70, 45, "", FigureAction::Walk, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& scene = loadScene("Street", [](platform::Scene& s) {
      auto& walker = s.createObject("Walker");
      auto& animator = walker.addComponent<platform::Animator>();
      animator.addState(platform::AnimatorState("Idle", 1.0f));
      animator.addState(platform::AnimatorState("Sit", 1.0f));
      animator.addState(platform::AnimatorState("Drive Car", "CarStatus", {{"in", 2.0f, 2}}));
      animator.addFloat("CarStatus", 2);
      walker.addComponent<Figure>();
    });
    auto* walker = scene.find("Walker");
    auto* figure = walker->getComponent<Figure>();
    step();
    EXPECT_EQ(figure->action(), FigureAction::Idle);  // asked once before it all
    for (int i = 0; i < c.walkFrames; ++i) {
      walker->translate({0, 0, 0.025f});
      step();
    }
    if (*c.state) walker->getComponent<platform::Animator>()->play(c.state);
    step(c.standFrames);
    for (int i = 0; i < c.walkAgain; ++i) {
      walker->translate({0, 0, 0.025f});
      step();
    }
    EXPECT_EQ(figure->action(), c.expected);
    EXPECT_EQ(figure->action(), c.expected);  // asked again in the same frame
    if (c.expected == FigureAction::Walk) {
      // The walk cycle counts every frame's ground, asked for or not.
      const float covered = 0.025f * float(c.walkFrames + c.walkAgain);
      EXPECT_NEAR(figure->phase(), covered / figure->strideLength - std::floor(covered / figure->strideLength), 1e-3f);
    }
  }
}
