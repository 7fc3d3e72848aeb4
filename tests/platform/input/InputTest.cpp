#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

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
         in.setGamepadAxis(GamepadAxis::LeftX, 0.5f);
         in.setKey(Key::Left, true);
       }, -1, 0, 0},
      {"stick in touch mode", [](Input& in) {
         in.setControlMode(Input::kControlTouch);
         in.setTouchStick({0, 0}, {400, 400}, 100);
         in.pointerDown(3, {200, 200});
         in.pointerMove(3, {250, 120});
       }, 0.5f, -0.8f, 0},
      {"stick past its radius keeps to the circle", [](Input& in) {
         in.setControlMode(Input::kControlTouch);
         in.setTouchStick({0, 0}, {400, 400}, 100);
         in.pointerDown(3, {200, 200});
         in.pointerMove(3, {500, 600});
       }, 0.6f, 0.8f, 0},
      {"stick off in keyboard mode: the touch drags the view", [](Input& in) {
         in.setTouchStick({0, 0}, {400, 400}, 100);
         in.pointerDown(3, {200, 200});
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
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), c.horizontal) << c.title;
    EXPECT_FLOAT_EQ(in.axis("Vertical"), c.vertical) << c.title;
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), c.mouseX) << c.title;
  }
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
  EXPECT_FALSE(in.touchStick().active);
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
  EXPECT_FALSE(in.touchStickShown());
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

namespace {
class ScriptedInputTest : public testing_support::EngineFixture {
 public:
  ScriptedInputTest() { engine->addSystem(script); }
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
  EXPECT_EQ(engine->time().time(), 0.0);
}
