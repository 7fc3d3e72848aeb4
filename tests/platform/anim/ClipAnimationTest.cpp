/*
 * Drives a clip animation through scenes of the engine and checks where its clip stands after
 * known stretches of running. The fixture's scene holds one door with a 1.5 s clip whose sample
 * callback turns the door, so progress shows both in the clip's state and in the door's angle. The
 * last test builds its own engine instead, since it needs single fixed frames and a component on
 * each side of the animation in the frame's walk.
 */
#include "platform/anim/ClipAnimation.h"

#include <gtest/gtest.h>

#include <vector>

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
      // t is the normalised time, not seconds: at the end of the 1.5 s clip it is 1 and the door
      // stands at 70 degrees, where seconds would give 105.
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
  // From 1.5 s at speed -1 this leaves the clip at 0.75 s, half its length. The further 1.0 s
  // below is more than what remains, so the time has to clamp at 0.
  runFor(0.75);
  EXPECT_TRUE(animation->isPlaying());
  EXPECT_NEAR(clip.normalizedTime(), 0.5f, 1e-3f);
  runFor(1.0);
  EXPECT_FLOAT_EQ(clip.time, 0.0f) << "stops at its start, not past it";
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_NEAR(door->eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(ClipAnimationTest, SpeedZeroHoldsTheDefaultClipUntilItIsRaised) {
  // The fixture never assigns clip itself, so this lookup relies on adding a clip having set the
  // default name.
  ClipState& clip = *animation->state(animation->clip);
  ASSERT_TRUE(animation->play());
  runFor(0.5);
  clip.speed = 0.0f;
  runFor(1.0);
  EXPECT_NEAR(clip.time, 0.5f, 1e-4f);
  // Speed 0 stops the time but not the playing, which is why raising the speed goes on from 0.5 s
  // without another play().
  EXPECT_TRUE(animation->isPlaying());
  clip.speed = 1.0f;
  runFor(0.5);
  EXPECT_NEAR(clip.time, 1.0f, 1e-4f);
}

TEST_F(ClipAnimationTest, AFinishedClipPlaysAgainFromItsStartAndAnUnknownOneIsRefused) {
  animation->play("CarDoorAnimation");
  runFor(2.0);
  // The clip has run past its 1.5 s by now and is held at its end, so reading 0.5 s later on
  // proves that this play went back to 0.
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
    // Each sampling adds 40 clips under new names, so the set of clips grows while the animation
    // is in the middle of using one of them.
    for (int i = 0; i < 40; ++i) animation->addClip("extra" + std::to_string(added++), 1.0f);
  };
  animation->play("CarDoorAnimation");
  runFor(0.5);
  EXPECT_TRUE(animation->isPlaying("CarDoorAnimation"));
  EXPECT_NEAR(animation->state("CarDoorAnimation")->time, 0.5f, 1e-4f);
  EXPECT_NE(animation->state("extra0"), nullptr);
}

}  // namespace

namespace {

// Plays the door's clip in the frame given, from its place in the frame's walk; notes each
// frame's time.
class Player : public Component {
 public:
  ClipAnimation* clips = nullptr;
  // frame counts up from 0, so -1 matches no frame and the player stays idle.
  int playAt = -1;
  int frame = 0;
  std::vector<float>* frameTimes = nullptr;

 protected:
  void onFrame() override {
    if (frameTimes) frameTimes->push_back(time().deltaTime());
    if (frame++ == playAt) clips->play();
  }
};

// A clip animation that has run its clip out leaves the frames' walk; played again, from a
// component before it in the walk, after it or between frames, it goes on from the very frame
// that one called every frame would.
TEST(ClipAnimationRestTest, PlayedAgainItAdvancesFromTheFrameAPollingOneWould) {
  enum class From { Before, After, Outside };
  struct Case {
    From from;
    int firstFrameAdvanced;  // counted from 0, the frame the play is due in
  };
  // A play from before the animation's place in the walk still advances it in the same frame. From
  // after it, the animation's turn has passed and it first moves one frame later. A play between
  // frames counts from the next frame.
  for (const Case c : {Case{From::Before, 0}, Case{From::After, 1}, Case{From::Outside, 0}}) {
    SCOPED_TRACE(int(c.from));
    Engine engine;
    std::vector<float> frameTimes;
    ClipAnimation* clips = nullptr;
    Player *before = nullptr, *after = nullptr;
    engine.scenes().registerScene("Door", [&](Scene& s) {
      before = &s.createObject("Before").addComponent<Player>();
      clips = &s.createObject("Door").addComponent<ClipAnimation>();
      clips->addClip("swing", 0.25f);
      after = &s.createObject("After").addComponent<Player>();
      before->frameTimes = &frameTimes;
    });
    engine.scenes().loadNow("Door");
    before->clips = after->clips = clips;
    for (int i = 0; i < 30; ++i) engine.fixedFrame();  // played when first enabled; run out since
    ASSERT_FALSE(clips->isPlaying());
    // With the end moved away, the held time of 0.25 s no longer counts as finished, so play()
    // goes on from there instead of rewinding.
    clips->state("swing")->length = 100.0f;
    constexpr int kDue = 40;
    if (c.from == From::Before) before->playAt = kDue;
    if (c.from == From::After) after->playAt = kDue;
    for (int i = 30; i < kDue; ++i) engine.fixedFrame();
    if (c.from == From::Outside) clips->play();
    // One time is noted per frame, so the size now is the index of the frame the play is due in.
    const size_t due = frameTimes.size();
    for (int i = 0; i < 20; ++i) engine.fixedFrame();
    float expected = 0.25f;  // it starts again from the end it ran to
    for (size_t f = due + size_t(c.firstFrameAdvanced); f < frameTimes.size(); ++f) expected += frameTimes[f];
    // Compared exactly, since the same float frame times are added in the same order; one frame
    // too many or too few would show.
    EXPECT_EQ(clips->state("swing")->time, expected);
    EXPECT_TRUE(clips->isPlaying());
  }
}

}  // namespace
