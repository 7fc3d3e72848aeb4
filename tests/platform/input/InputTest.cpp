/*
 * Checks how raw keys, pad buttons, sticks and touches turn into the state the game reads. Most
 * tests feed an Input directly, call beginFrame to turn what was fed into that frame's state, then
 * read keys, axes and pointers. Others compare KeySet with std::set over random operations, count
 * heap allocations once the input is warm, and drive a whole engine through ScriptedInput, whose
 * times are in unscaled seconds.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "support/AllocationCounter.h"

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Input;
using platform::Key;

TEST(InputTest, KeyboardAndGamepadHoldOneKeyTogether) {
  Input in;
  in.setKey(Key::F, true);
  in.beginFrame();
  EXPECT_TRUE(in.keyPressed(Key::F));
  in.setGamepadButton(GamepadButton::North, true);  // F as well: no second press
  in.beginFrame();
  EXPECT_FALSE(in.keyPressed(Key::F));
  // One of two holders lets go, so the key stays held with no release edge; that edge comes when
  // the pad lets go as well.
  in.setKey(Key::F, false);
  in.beginFrame();
  EXPECT_TRUE(in.keyHeld(Key::F)) << "the pad still holds it";
  EXPECT_FALSE(in.keyReleased(Key::F));
  in.setGamepadButton(GamepadButton::North, false);
  in.beginFrame();
  EXPECT_FALSE(in.keyHeld(Key::F));
  EXPECT_TRUE(in.keyReleased(Key::F));
}

TEST(InputTest, AxesTakeTheStrongestOfKeysPadAndStick) {
  const struct {
    const char* title;
    void (*feed)(Input&);
    float horizontal, vertical, mouseX;
  } cases[] = {
      {"idle", [](Input&) {}, 0, 0, 0},
      {"keys", [](Input& in) { in.setKey(Key::A, true); in.setKey(Key::Up, true); }, -1, 1, 0},
      {"opposite keys cancel", [](Input& in) { in.setKey(Key::A, true); in.setKey(Key::D, true); }, 0, 0, 0},
      {"pad", [](Input& in) {
         in.setGamepadAxis(GamepadAxis::LeftX, 0.5f);
         in.setGamepadAxis(GamepadAxis::LeftY, -0.75f);
         in.setGamepadAxis(GamepadAxis::RightX, 0.3f);
       }, 0.5f, -0.75f, 0.3f},
      {"pad inside its dead zone", [](Input& in) { in.setGamepadAxis(GamepadAxis::LeftX, 0.1f); }, 0, 0, 0},
      {"key beats a weaker pad", [](Input& in) {
         // The larger magnitude wins rather than the sum, which would be -0.5 here.
         in.setGamepadAxis(GamepadAxis::LeftX, 0.5f);
         in.setKey(Key::Left, true);
       }, -1, 0, 0},
      {"stick in touch mode", [](Input& in) {
         in.setControlMode(Input::kControlTouch);
         in.setTouchStick({0, 0}, {400, 400}, 100);
         in.pointerDown(3, {200, 200});
         // The offset (50, -80) from where the finger went down, divided by the radius of 100, is
         // (0.5, -0.8); its length of about 0.94 is inside the circle.
         in.pointerMove(3, {250, 120});
       }, 0.5f, -0.8f, 0},
      {"stick past its radius keeps to the circle", [](Input& in) {
         in.setControlMode(Input::kControlTouch);
         in.setTouchStick({0, 0}, {400, 400}, 100);
         in.pointerDown(3, {200, 200});
         // The offset (300, 400) is 500 long and is cut to the radius of 100, so (60, 80) gives
         // 0.6 and 0.8; clamping the axes one by one would give 1 and 1.
         in.pointerMove(3, {500, 600});
       }, 0.6f, 0.8f, 0},
      {"stick off in keyboard mode: the touch drags the view", [](Input& in) {
         in.setTouchStick({0, 0}, {400, 400}, 100);
         in.pointerDown(3, {200, 200});
         // The 50 across becomes 5.0 on Mouse X, a default drag sensitivity of 0.1; the 80 in y
         // reaches none of the three axes.
         in.pointerMove(3, {250, 120});
       }, 0, 0, 5.0f},
      {"touch outside the stick's zone", [](Input& in) {
         in.setControlMode(Input::kControlTouch);
         in.setTouchStick({0, 0}, {400, 400}, 100);
         in.pointerDown(4, {800, 200});
         in.pointerMove(4, {780, 200});
       }, 0, 0, -2.0f},
  };
  for (const auto& c : cases) {
    Input in;
    c.feed(in);
    // Going down and moving within one frame still counts as a drag, since the touch cases feed
    // both before this single call.
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), c.horizontal) << c.title;
    EXPECT_FLOAT_EQ(in.axis("Vertical"), c.vertical) << c.title;
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), c.mouseX) << c.title;
  }
}

// Every axis answers from the sources set since the last clear, the game's three and any other.
TEST(InputTest, AxesAnswerFromTheSourcesSetSinceTheLastClear) {
  Input in;
  auto expectAxes = [&](float horizontal, float vertical, float mouseX, float lift, const char* when) {
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), horizontal) << when;
    EXPECT_FLOAT_EQ(in.axis("Vertical"), vertical) << when;
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), mouseX) << when;
    EXPECT_FLOAT_EQ(in.axis("Lift"), lift) << when;
    EXPECT_FLOAT_EQ(in.axis("Horizontal "), 0.0f) << when;  // a name is the whole name
  };
  expectAxes(0, 0, 0, 0, "at first");
  in.setAxisSource("Horizontal", "script", 0.25f);
  in.setAxisSource("Lift", "script", -0.5f);
  expectAxes(0.25f, 0, 0, -0.5f, "one source each");
  in.setAxisSource("Horizontal", "touch", -0.75f);
  in.setAxisSource("Mouse X", "pad", 0.1f);
  expectAxes(-0.75f, 0, 0.1f, -0.5f, "the stronger of two");
  in.clearAxisSources();
  expectAxes(0, 0, 0, 0, "cleared");
  in.setAxisSource("Vertical", "script", 0.5f);
  // Weaker than both earlier Horizontal values, so either of them surviving the clear would show.
  in.setAxisSource("Horizontal", "pad", 0.125f);
  expectAxes(0.125f, 0.5f, 0, 0, "set again after the clear");
  // The same source replaces its 0.5, and -2 is brought to the limit of -1.
  in.setAxisSource("Vertical", "script", -2.0f);
  expectAxes(0.125f, -1.0f, 0, 0, "a source set anew, clamped");
}

namespace {
// Touch mode with the stick in the lower left, held by finger 1 a full radius to the right.
void holdStickRight(Input& in) {
  in.setControlMode(Input::kControlTouch);
  in.setTouchStick({0, 0}, {400, 400}, 100);
  in.pointerDown(1, {100, 100});
  in.pointerMove(1, {200, 100});
  in.beginFrame();
}
}  // namespace

TEST(InputTest, LiftingTheStickFingerCentresIt) {
  Input in;
  holdStickRight(in);
  EXPECT_TRUE(in.touchStick().active);
  in.pointerUp(1, {200, 100});
  in.beginFrame();
  EXPECT_FALSE(in.touchStick().active);
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
  in.pointerDown(2, {50, 50});  // a new touch takes the stick afresh
  in.beginFrame();
  EXPECT_EQ(in.touchStick().pointer, 2);
}

TEST(InputTest, AHiddenStickLetsGoAndTakesNoTouchUntilShownAgain) {
  Input in;
  holdStickRight(in);
  ASSERT_GT(in.axis("Horizontal"), 0.5f);
  in.setTouchStickHidden(true);  // a menu opens under the thumb
  // Read with no beginFrame in between: hiding frees the stick and zeroes its axis at once.
  EXPECT_FALSE(in.touchStick().active);
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
  EXPECT_FALSE(in.touchStickShown());
  // Finger 1 was still down when the stick let go; its late lift must not disturb the touches that
  // follow.
  in.pointerUp(1, {200, 100});
  in.pointerDown(2, {50, 50});
  in.beginFrame();
  EXPECT_FALSE(in.touchStick().active);
  EXPECT_FALSE(in.pointerClaimed(2)) << "the press is left to the menu's buttons";
  in.pointerUp(2, {50, 50});
  in.setTouchStickHidden(false);
  EXPECT_TRUE(in.touchStickShown());
  in.pointerDown(3, {50, 50});
  in.beginFrame();
  EXPECT_EQ(in.touchStick().pointer, 3);
}

// The key sets hold no heap: they must still behave as the sorted sets they replace, walk
// included, since recordings write keys in that order.
TEST(KeySetTest, KeepsAndWalksItsKeysAsASortedSetWould) {
  // The fixed seed repeats the same operations from run to run with a given standard library, so a
  // reported step can be reached again.
  std::mt19937 random(17);
  std::uniform_int_distribution<int> anyKey(0, int(platform::kKeyCount) - 1), anyOp(0, 9);
  platform::KeySet keys, other;
  std::set<Key> expected, expectedOther;
  for (int step = 0; step < 4000; ++step) {
    const Key key = Key(anyKey(random));
    // Of ten values, five insert, three erase, one feeds the second set and one merges that set
    // in, so the set both grows and shrinks.
    const int op = anyOp(random);
    if (op < 5) keys.insert(key), expected.insert(key);
    else if (op < 8) keys.erase(key), expected.erase(key);
    else if (op == 8) other.insert(key), expectedOther.insert(key);
    else keys |= other, expected.insert(expectedOther.begin(), expectedOther.end());
    // This falls on steps 0, 997, 1994, 2991 and 3988; the second set is left alone, so a later
    // merge can fill an emptied set from it.
    if (step % 997 == 0) keys.clear(), expected.clear();
    ASSERT_EQ(std::vector<Key>(keys.begin(), keys.end()), std::vector<Key>(expected.begin(), expected.end()))
        << "step " << step;
    ASSERT_EQ(keys.size(), expected.size());
    ASSERT_EQ(keys.empty(), expected.empty());
    ASSERT_EQ(keys.contains(key), expected.count(key) > 0);
  }
  EXPECT_EQ((platform::KeySet{Key::F12, Key::A}), (platform::KeySet{Key::A, Key::F12}));
  EXPECT_EQ(*platform::KeySet{Key::F12}.begin(), Key::F12) << "the last key is walked too";
}

// More fingers than the input keeps room for: each is still held, claimed and dragged on its
// own, and the unclaimed drags add up to "Mouse X".
TEST(InputTest, ManyFingersAtOnceAreHeldClaimedAndDraggedEachOnTheirOwn) {
  constexpr int kFingers = 40;
  Input in;
  // One unit a pixel, so the expected axis is the plain sum of the moves.
  in.setDragSensitivity(1.0f);
  // Down from the highest id, so code that relied on ids arriving in rising order would fail.
  for (int id = kFingers; id > 0; --id) in.pointerDown(id, {float(id), 0.0f});
  in.beginFrame();
  for (int id = 1; id <= kFingers; id += 3) in.claimPointer(id);
  float unclaimed = 0.0f;
  for (int id = 1; id <= kFingers; ++id) {
    // Finger 9 moves by 9 % 7 = 2 and counts, since 9 % 3 is 0; finger 10 moves by 3 but is
    // claimed, as 10 % 3 is 1.
    in.pointerMove(id, {float(id) + float(id % 7), 0.0f});
    if (id % 3 != 1) unclaimed += float(id % 7);
  }
  in.beginFrame();
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), unclaimed);
  for (int id = 1; id <= kFingers; ++id) {
    EXPECT_TRUE(in.pointerHeld(id)) << id;
    EXPECT_EQ(in.pointerClaimed(id), id % 3 == 1) << id;
  }
  // Even ids go, which takes fingers from both groups: 4 was claimed, 2 was not.
  for (int id = 2; id <= kFingers; id += 2) in.pointerUp(id, {0.0f, 0.0f});
  in.beginFrame();
  in.beginFrame();  // claims last until the frame after the lift
  for (int id = 1; id <= kFingers; ++id) {
    EXPECT_EQ(in.pointerHeld(id), id % 2 == 1) << id;
    // Finger 7 keeps its claim, 4 lost it with its lift, and 9 is held but was not claimed.
    EXPECT_EQ(in.pointerClaimed(id), id % 2 == 1 && id % 3 == 1) << id;
  }
  EXPECT_EQ(in.axis("Mouse X"), 0.0f) << "nothing dragged in this frame";
}

// Every key, every pad button and a few fingers going down and up, frame after frame: once
// each has been pressed before, the input allocates nothing.
TEST(InputTest, KeysButtonsAndFingersComeAndGoWithoutAllocatingOnceWarm) {
  Input in;
  in.setControlMode(Input::kControlTouch);
  in.setTouchStick({0, 0}, {400, 400}, 100);
  in.setLatched(Key::LeftShift, true);
  auto frames = [&in] {
    for (size_t k = 0; k < platform::kKeyCount; ++k) {
      const int finger = 1 + int(k % 5);
      in.setKey(Key(k), true);
      in.setGamepadButton(GamepadButton(k % platform::kGamepadButtonCount), true);
      in.setGamepadAxis(GamepadAxis::LeftX, float(k % 3) - 1.0f);
      in.pointerDown(finger, {float(k * 10 % 800), 100.0f});
      in.beginFrame();
      in.claimPointer(finger);
      in.pointerMove(finger, {float(k * 10 % 800) + 5.0f, 120.0f});
      in.setKey(Key(k), false);
      in.setGamepadButton(GamepadButton(k % platform::kGamepadButtonCount), false);
      in.beginFrame();
      in.pointerUp(finger, {0.0f, 0.0f});
      in.beginFrame();
    }
  };
  frames();
  // Counts from its construction, so the first pass may allocate while the second may not. Two
  // passes also settle the last check: LeftShift goes down once in each.
  testing_support::AllocationCounter counter;
  frames();
  EXPECT_EQ(counter.count(), 0u) << counter.bytes() << " bytes";
  EXPECT_FALSE(in.keyHeld(Key::LeftShift)) << "the latched key, pressed twice, is let go again";
}

namespace {
class ScriptedInputTest : public testing_support::EngineFixture {
 public:
  ScriptedInputTest() { engine->addSystem(script); }
  // script is a member, destroyed before the base class and its engine, so it must be taken out of
  // the engine here.
  ~ScriptedInputTest() override { engine->removeSystem(script); }
  platform::ScriptedInput script;
};
}  // namespace

TEST_F(ScriptedInputTest, PressesHoldsAndActionsHappenInTheFrameThatReachesTheirTime) {
  int actions = 0;
  double actionTime = 0.0;
  script.pressKey(Key::F, 0.5);                 // one frame
  script.pressKey(Key::W, 1.0, 0.5);            // held half a second
  script.setAxis("Horizontal", -0.5f, 1.0, 0.25);
  script.at(2.0, [&] {
    ++actions;
    actionTime = engine->time().unscaledTime();
  });
  int fPressedFrames = 0, wHeldFrames = 0, steeredFrames = 0;
  // 150 frames are 2.5 s, past the last entry at 2.0 s; the hold of 0.5 s shows as 30 frames and
  // the axis, set for 0.25 s, as 15.
  for (int frame = 0; frame < 150; ++frame) {
    step();
    fPressedFrames += engine->input().keyPressed(Key::F);
    wHeldFrames += engine->input().keyHeld(Key::W);
    steeredFrames += engine->input().axis("Horizontal") == -0.5f;
    if (frame == 29) {
      EXPECT_TRUE(engine->input().keyPressed(Key::F)) << "frame 30 ends at 0.5 s";
    }
  }
  EXPECT_EQ(fPressedFrames, 1);
  EXPECT_EQ(wHeldFrames, 30);
  EXPECT_EQ(steeredFrames, 15);
  EXPECT_EQ(actions, 1);
  EXPECT_NEAR(actionTime, 2.0, 1e-9);
  EXPECT_TRUE(script.done());
}

TEST_F(ScriptedInputTest, ScriptRunsInUnscaledTimeWhileThePauseHoldsTheGame) {
  engine->time().setTimeScale(0.0f);
  bool clicked = false;
  script.at(1.0, [&] { clicked = true; });
  runFor(1.0);
  EXPECT_TRUE(clicked);
  // Scaled time stood still, so a script timed by it would not have clicked.
  EXPECT_EQ(engine->time().time(), 0.0);
}
