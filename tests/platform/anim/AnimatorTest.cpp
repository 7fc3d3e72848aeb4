/*
 * Checks the animator's clock, its choice of clips, its transitions and its entry listeners
 * against a small set of states built anew for each test. The tests set parameters or play a
 * state, step the engine, then read the current state, the clip and the normalized time, which is
 * elapsed time divided by the clip's length. Lengths are picked so that the expected fractions are
 * easy to work out. The last test adds states, parameters and transitions while the animator is
 * already running.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

using namespace platform;

namespace {

// Counts entries and clears "walk", which makes the Walk to Idle transition true for the next
// frame. It keeps a reference, so the test's counter must outlive the animator's use of it.
class CountingListener : public AnimatorStateListener {
 public:
  explicit CountingListener(int& count) : count_(count) {}
  void onStateEnter(Animator& animator) override {
    ++count_;
    animator.setBool("walk", false);
  }

 private:
  int& count_;
};

class AnimatorTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    loadScene("Anim", [this](Scene& s) {
      animator = &s.createObject("Hero").addComponent<Animator>();
      animator->addBool("walk");
      animator->addFloat("CarStatus");
      animator->addState({"Idle", 2.0f});
      animator->addState({"Walk", 1.0f});
      std::vector<AnimatorClip> clips;
      // Clip i lasts i / 2 seconds and stands at parameter value i: car1 is 0.5 s long at 1, car4
      // is 2 s long at 4.
      for (int i = 1; i <= 6; ++i) clips.emplace_back("car" + std::to_string(i), 0.5f * float(i), float(i));
      // No transition leads into this state or out of it, so tests enter it with play and it stays
      // until something else is played.
      animator->addState({"Drive Car", "CarStatus", clips});
      animator->addTransition({"Idle", "Walk", {{"walk", AnimatorCondition::Mode::IsTrue}}});
      animator->addTransition({"Walk", "Idle", {{"walk", AnimatorCondition::Mode::IsFalse}}});
    });
  }
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, NormalizedTimeCountsCyclesAndResetsWhenForced) {
  ASSERT_TRUE(animator->isInState("Idle"));
  runFor(1.0);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
  // 3 s in all over the 2 s Idle make 1.5 cycles, and half a cycle is 1 s into the clip.
  runFor(2.0);
  EXPECT_NEAR(animator->normalizedTime(), 1.5f, 1e-4f) << "goes on above 1 as the state loops";
  EXPECT_NEAR(animator->clipTime(), 1.0f, 1e-4f);
  animator->setNormalizedTime(0.0f);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
  runFor(0.5);
  EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-4f) << "counts on from the forced time";
}

TEST_F(AnimatorTest, AStateCanPickItsClipByAFloatParameter) {
  animator->setFloat("CarStatus", 1.0f);
  animator->play("Drive Car");
  runFor(0.25);
  EXPECT_EQ(animator->currentClip()->name, "car1");
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
  animator->setFloat("CarStatus", 4.0f);
  animator->setNormalizedTime(0.0f);
  runFor(1.0);
  EXPECT_EQ(animator->currentClip()->name, "car4");
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);  // 1 s of a 2 s clip
}

TEST_F(AnimatorTest, TransitionsFollowTheParametersAndListenersAreToldOncePerEntry) {
  int entries = 0;
  animator->addStateListener<CountingListener>("Walk", entries);
  animator->speed = 2.0f;
  animator->setBool("walk", true);
  step();
  EXPECT_TRUE(animator->isInState("Walk"));
  EXPECT_EQ(entries, 1);
  // The listener cleared "walk": back to Idle next frame, and Walk is not entered again.
  step();
  EXPECT_TRUE(animator->isInState("Idle"));
  // With "walk" cleared, these seconds of Idle must add no entry; a parameter left set would enter
  // Walk again and again.
  runFor(3.0);
  EXPECT_EQ(entries, 1);
  animator->setBool("walk", true);
  runFor(2.0);
  EXPECT_EQ(entries, 2);
  animator->play("Walk");
  // Checked with no step in between: play tells the listener at once.
  EXPECT_EQ(entries, 3) << "playing a state enters it";
}

TEST_F(AnimatorTest, ALoopingStateIsNotEnteredAgainByLooping) {
  int entries = 0;
  animator->addStateListener<CountingListener>("Drive Car", entries);
  animator->setFloat("CarStatus", 1.0f);
  animator->play("Drive Car");
  runFor(5.0);  // ten cycles of the 0.5 s clip
  EXPECT_EQ(entries, 1);
  // Ten cycles are expected; 9 leaves room for rounding in the frame steps.
  EXPECT_GT(animator->normalizedTime(), 9.0f);
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
  runFor(0.5);
  animator->setEnabled(false);
  runFor(1.0);
  // 0.5 s of the 2 s Idle, with the disabled second not counted.
  EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-4f);
  engine->time().setTimeScale(0.0f);
  animator->setEnabled(true);
  runFor(1.0);
  EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-4f) << "time scale 0 holds it too";
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
  // Drops the lines logged during set-up, so that the count below covers this test alone.
  logs->clear();
  animator->play("Fly");
  animator->setBool("run", true);
  EXPECT_TRUE(animator->isInState("Idle"));
  EXPECT_FALSE(animator->getBool("run"));
  int errors = 0;
  for (const auto& line : logs->lines()) errors += line.level == LogLevel::Error;
  // One for play and one for setBool; reading the unknown "run" above gives false and logs no
  // error.
  EXPECT_EQ(errors, 2);
}

}  // namespace

namespace {

// The names a transition, its conditions and a state's clip parameter give are looked up once;
// whatever is added later (a state, a parameter, a transition) counts from the next frame on,
// as when they were looked up each frame, and a name given to two states stands for the first.
TEST_F(AnimatorTest, NamesAddedLaterCountFromTheNextFrameAndTwoOfANameAreTheFirst) {
  using Mode = AnimatorCondition::Mode;
  // Names a state and two parameters that do not exist yet. The transition must wait for all of
  // them, and its two conditions must hold together.
  animator->addTransition({"Idle", "Run", {{"go", Mode::IsTrue}, {"pace", Mode::Greater, 2.0f}}});
  step(3);
  EXPECT_TRUE(animator->isInState("Idle")) << "no such parameters nor state yet";
  animator->addBool("go", true);
  animator->addFloat("pace", 3.0f);
  step(2);
  EXPECT_TRUE(animator->isInState("Idle")) << "no state Run yet";
  std::vector<AnimatorClip> paces;
  for (int i = 1; i <= 3; ++i) paces.emplace_back("pace" + std::to_string(i), float(i), float(i));
  animator->addState({"Run", "stride", paces});  // its clip parameter comes later
  step();
  EXPECT_TRUE(animator->isInState("Run"));
  EXPECT_EQ(animator->currentClip()->name, "pace1") << "no parameter stride: 0 picks the nearest";
  animator->addFloat("stride", 2.9f);
  // Read without a step: 2.9 is nearest to 3, and the choice follows the new parameter straight
  // away.
  EXPECT_EQ(animator->currentClip()->name, "pace3");
  // From any state (never into the current one); a second "Idle" is never the one entered.
  animator->addState({"Idle", 9.0f});
  // An empty source name stands for any state.
  animator->addTransition({"", "Idle", {{"go", Mode::IsFalse}}});
  animator->setBool("go", false);
  step();
  EXPECT_TRUE(animator->isInState("Idle"));
  runFor(1.0);
  // 1 s of 2 s is 0.5; the second Idle, of 9 s, would show about 0.11.
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-3f) << "the first Idle, of 2 s, entered at 0";
  // Stops the transition from any state and allows Idle to Run again, as "pace" is still 3, above
  // 2.
  animator->setBool("go", true);
  step();
  EXPECT_TRUE(animator->isInState("Run")) << "from Idle, as the first of the name is";
}

}  // namespace
