#include "platform/anim/ClipAnimation.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

using namespace platform;

namespace {

class ClipAnimationTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    loadScene("Door", [this](Scene& s) {
      door = &s.createObject("Door");
      animation = &door->addComponent<ClipAnimation>();
      animation->playAutomatically = false;
      ClipState& clip = animation->addClip("CarDoorAnimation", 1.5f);
      clip.sample = [this](float t) { door->setEulerAngles({0, 70.0f * t, 0}); };
    });
  }
  GameObject* door = nullptr;
  ClipAnimation* animation = nullptr;
};

TEST_F(ClipAnimationTest, ForwardsThenBackwardsEndsAtTheStart) {
  ClipState& clip = *animation->state("CarDoorAnimation");
  clip.speed = 1.0f;
  clip.time = 0.0f;
  animation->play("CarDoorAnimation");
  runFor(2.0);
  EXPECT_FLOAT_EQ(clip.time, 1.5f) << "held at its end";
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_NEAR(door->eulerAngles().y, 70.0f, 1e-3f);

  clip.speed = -1.0f;
  clip.time = clip.length;
  animation->play("CarDoorAnimation");
  runFor(0.75);
  EXPECT_TRUE(animation->isPlaying());
  EXPECT_NEAR(clip.normalizedTime(), 0.5f, 1e-3f);
  runFor(1.0);
  EXPECT_FLOAT_EQ(clip.time, 0.0f) << "stops at its start, not past it";
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_NEAR(door->eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(ClipAnimationTest, SpeedZeroHoldsTheDefaultClipUntilItIsRaised) {
  ClipState& clip = *animation->state(animation->clip);
  ASSERT_TRUE(animation->play());
  runFor(0.5);
  clip.speed = 0.0f;
  runFor(1.0);
  EXPECT_NEAR(clip.time, 0.5f, 1e-4f);
  EXPECT_TRUE(animation->isPlaying());
  clip.speed = 1.0f;
  runFor(0.5);
  EXPECT_NEAR(clip.time, 1.0f, 1e-4f);
}

TEST_F(ClipAnimationTest, AFinishedClipPlaysAgainFromItsStartAndAnUnknownOneIsRefused) {
  animation->play("CarDoorAnimation");
  runFor(2.0);
  animation->play("CarDoorAnimation");
  runFor(0.5);
  EXPECT_NEAR(animation->state("CarDoorAnimation")->time, 0.5f, 1e-4f);
  EXPECT_FALSE(animation->play("door3"));
  EXPECT_TRUE(animation->isPlaying("CarDoorAnimation"));
}

}  // namespace

namespace {

TEST_F(ClipAnimationTest, ASampleThatAddsClipsOrPlaysAnotherLeavesTheOthersWhole) {
  int added = 0;
  animation->state("CarDoorAnimation")->sample = [&](float) {
    for (int i = 0; i < 40; ++i) animation->addClip("extra" + std::to_string(added++), 1.0f);
  };
  animation->play("CarDoorAnimation");
  runFor(0.5);
  EXPECT_TRUE(animation->isPlaying("CarDoorAnimation"));
  EXPECT_NEAR(animation->state("CarDoorAnimation")->time, 0.5f, 1e-4f);
  EXPECT_NE(animation->state("extra0"), nullptr);
}

}  // namespace
