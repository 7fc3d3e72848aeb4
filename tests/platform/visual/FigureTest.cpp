#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/anim/Animator.h"
#include "platform/visual/Figure.h"
#include "platform/visual/NothingDraws.h"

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

namespace {

constexpr FigureAction kEveryAction[] = {
    FigureAction::Idle,      FigureAction::Walk,       FigureAction::Sit,       FigureAction::Drive,
    FigureAction::Ride,      FigureAction::OpenDoor,   FigureAction::GetIn,     FigureAction::PullDoorShut,
    FigureAction::GetOut,    FigureAction::CloseDoor,  FigureAction::GetOnBike, FigureAction::GetOffBike,
    FigureAction::PlaceTray,
};

std::vector<platform::FigureLook> everyKindOfLook() {
  std::vector<platform::FigureLook> looks;
  for (float height : {0.9f, 1.8f, 2.1f})
    for (int bits = 0; bits < 4; ++bits) {
      platform::FigureLook look;
      look.height = height;
      look.dress = (bits & 1) != 0;
      look.sunglasses = (bits & 2) != 0;
      looks.push_back(look);
    }
  return looks;
}

}  // namespace

// The renderer leaves out a figure whose bounding ball it cannot see, so every part, in every
// pose of every look, must lie in that ball; and a figure's kept parts have room for them all.
TEST(FigurePoseTest, EveryPartOfEveryPoseLiesInTheFiguresBoundsAndFitsItsKeptParts) {
  for (const platform::FigureLook& look : everyKindOfLook()) {
    const platform::FigureBounds bounds = platform::figureBounds(look);
    for (FigureAction action : kEveryAction)
      for (int k = 0; k <= 40; ++k) {
        const float phase = float(k) / 40.0f;
        std::vector<platform::VisualPart> parts;
        platform::appendFigureParts(look, platform::poseFor(action, phase), parts);
        ASSERT_LE(parts.size(), platform::kMostFigureParts);
        for (const auto& p : parts) {
          // The ball the renderer takes round the part's unit cube.
          const float radius = 0.87f * std::max({glm::length(glm::vec3(p.local[0])), glm::length(glm::vec3(p.local[1])),
                                                 glm::length(glm::vec3(p.local[2]))});
          const float reach = glm::length(glm::vec3(p.local[3]) - bounds.centre) + radius;
          ASSERT_LE(reach, bounds.radius) << "action " << int(action) << " phase " << phase << " height "
                                          << look.height << " dress " << look.dress;
        }
        platform::FigureParts kept;
        platform::makeFigureParts(look, platform::poseFor(action, phase), kept);
        ASSERT_EQ(kept.count, parts.size());
        for (size_t i = 0; i < parts.size(); ++i) ASSERT_EQ(kept.part[i].local, parts[i].local);
      }
  }
}

// Kept parts are built again only when the pose changes: an action said to hold one pose must.
TEST(FigurePoseTest, OnlyTheActionsSaidToFollowThePhaseChangeWithIt) {
  auto same = [](const platform::FigurePose& a, const platform::FigurePose& b) {
    return a.hipL == b.hipL && a.hipR == b.hipR && a.kneeL == b.kneeL && a.kneeR == b.kneeR &&
           a.shoulderL == b.shoulderL && a.shoulderR == b.shoulderR && a.spreadL == b.spreadL &&
           a.spreadR == b.spreadR && a.elbowL == b.elbowL && a.elbowR == b.elbowR && a.lean == b.lean &&
           a.hipDrop == b.hipDrop && a.hipShift == b.hipShift && a.bob == b.bob;
  };
  for (FigureAction action : kEveryAction) {
    bool changes = false;
    for (int k = 1; k <= 20; ++k)
      changes = changes || !same(platform::poseFor(action, 0.0f), platform::poseFor(action, float(k) / 20.0f));
    EXPECT_EQ(changes, platform::poseFollowsPhase(action)) << "action " << int(action);
  }
}

class FigureTest : public testing_support::EngineFixture {};

namespace {

// A walker whose animator may stand, sit or get into a car (status 2).
void walkerWhoMaySitOrGetIn(platform::Scene& s) {
  auto& walker = s.createObject("Walker");
  auto& animator = walker.addComponent<platform::Animator>();
  animator.addState(platform::AnimatorState("Idle", 1.0f));
  animator.addState(platform::AnimatorState("Sit", 1.0f));
  animator.addState(platform::AnimatorState("Drive Car", "CarStatus", {{"in", 2.0f, 2}}));
  animator.addFloat("CarStatus", 2);
  walker.addComponent<Figure>();
}

}  // namespace

// Where nothing draws, a figure notes no walking, but its animator's state still poses it.
TEST_F(FigureTest, NothingDrawsNoteNoWalkingButFollowTheirAnimator) {
  for (const bool unseen : {false, true}) {
    SCOPED_TRACE(unseen);
    resetEngine();
    platform::NothingDraws unseenFigures;
    if (unseen) engine->addSystem(unseenFigures);
    auto& scene = loadScene("Street", walkerWhoMaySitOrGetIn);
    auto* walker = scene.find("Walker");
    auto* figure = walker->getComponent<Figure>();
    step();  // started
    for (int i = 0; i < 20; ++i) {
      walker->translate({0, 0, 0.025f});
      step();
    }
    EXPECT_EQ(figure->action(), unseen ? FigureAction::Idle : FigureAction::Walk);
    EXPECT_NEAR(figure->phase(), unseen ? 0.0f : 0.5f / figure->strideLength, 1e-3f);
    walker->getComponent<platform::Animator>()->play("Sit");
    step();
    EXPECT_EQ(figure->action(), FigureAction::Sit);
    engine->scenes().unloadAll();
    if (unseen) engine->removeSystem(unseenFigures);
  }
}

// The kept parts are those of the pose and look of the moment, however the two change.
TEST_F(FigureTest, KeptPartsFollowThePoseAndTheLook) {
  auto& scene = loadScene("Street", walkerWhoMaySitOrGetIn);
  auto* walker = scene.find("Walker");
  auto* figure = walker->getComponent<Figure>();
  auto* animator = walker->getComponent<platform::Animator>();
  for (int frame = 0; frame < 240; ++frame) {
    SCOPED_TRACE(frame);
    if (frame < 60 || (frame >= 150 && frame < 200)) walker->translate({0, 0, 0.02f + 0.0005f * float(frame % 7)});
    if (frame == 80) animator->play("Sit");
    if (frame == 110) animator->play("Drive Car");
    // The look changes while the pose holds (seated, standing) as well as while it changes.
    if (frame == 96) figure->look.dress = true;
    if (frame == 100) figure->look.height = 1.2f;
    if (frame == 130) figure->look.sunglasses = true;
    if (frame == 210) animator->play("Idle");
    if (frame == 225) figure->look.top = glm::vec3(0.9f, 0.1f, 0.1f);
    step();
    if (frame % 3 == 2) continue;  // some frames go by unasked
    std::vector<platform::VisualPart> fresh;
    figure->appendParts(fresh);
    const std::span<const platform::VisualPart> kept = figure->parts();
    ASSERT_EQ(kept.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
      ASSERT_EQ(kept[i].local, fresh[i].local) << "part " << i;
      ASSERT_EQ(kept[i].color, fresh[i].color) << "part " << i;
      ASSERT_EQ(kept[i].shape, fresh[i].shape) << "part " << i;
    }
  }
}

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
      {"walked, then a frame with no physics step", 90, 1, "", FigureAction::Walk},
      {"walked, then stood longer than a step", 90, 2, "", FigureAction::Idle},
      {"walked, then sat down", 90, 30, "Sit", FigureAction::Sit},
      {"stood, then got into a car", 0, 40, "Drive Car", FigureAction::GetIn},
      {"walked, stood a while and walked on", 70, 45, "", FigureAction::Walk, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& scene = loadScene("Street", walkerWhoMaySitOrGetIn);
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
