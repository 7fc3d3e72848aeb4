/*
 * Checks how chosen bindings change what the game reads, and that key and button names read back.
 * The binding tests build the same four actions, rebind some by index, push the result into an
 * Input with applyTo, then feed physical keys and read the keys the game asks for, which remain
 * the defaults. Later tests cover keys held across a change, latched keys and the name tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/KeyNames.h"

using platform::ActionBinding;
using platform::GamepadButton;
using platform::Input;
using platform::Key;
using platform::KeyBindings;

namespace {

// The tests name actions by their place here: 0 drive, 1 steer left, 2 get in/out, 3 pause. The
// closing true on pause is what keeps Escape working after another key is chosen.
KeyBindings drivingActions() {
  return KeyBindings({{"drive", "Drive", Key::W, std::nullopt},
                      {"steer-left", "Steer left", Key::A, std::nullopt},
                      {"get-in-out", "Get in / out", Key::F, GamepadButton::North},
                      {"pause", "Pause", Key::Escape, GamepadButton::Start, true}});
}

// Feeds one key for a frame and tells whether the game sees the other held. The release and second
// frame clear the press again, so calls can follow one another.
bool holds(Input& in, Key fed, Key read) {
  in.setKey(fed, true);
  in.beginFrame();
  const bool held = in.keyHeld(read);
  in.setKey(fed, false);
  in.beginFrame();
  return held;
}

TEST(KeyBindings, AChosenKeyStandsForTheDefaultAndTheOldKeyGoesQuiet) {
  KeyBindings b = drivingActions();
  b.bindKey(0, Key::I);
  Input in;
  b.applyTo(in);
  EXPECT_TRUE(holds(in, Key::I, Key::W));
  // The comma operator runs the press and the frame before the axis is read; the chosen key must
  // drive the axis as W did.
  EXPECT_FLOAT_EQ((in.setKey(Key::I, true), in.beginFrame(), in.axis("Vertical")), 1.0f);
  in.setKey(Key::I, false);
  in.beginFrame();
  EXPECT_FALSE(holds(in, Key::W, Key::W)) << "W drives no more";
  EXPECT_TRUE(holds(in, Key::Up, Key::Up)) << "keys of no action keep their meaning";
  EXPECT_TRUE(holds(in, Key::F, Key::F));
}

TEST(KeyBindings, ADefaultThatStaysKeepsWorkingBesideTheChosenKey) {
  KeyBindings b = drivingActions();
  b.bindKey(3, Key::P);
  Input in;
  b.applyTo(in);
  EXPECT_TRUE(holds(in, Key::P, Key::Escape));
  EXPECT_TRUE(holds(in, Key::Escape, Key::Escape));
}

TEST(KeyBindings, TakingAnotherActionsKeySwapsTheTwo) {
  KeyBindings b = drivingActions();
  b.bindKey(2, Key::A);  // get in/out onto steer left's key
  EXPECT_EQ(b.key(2), Key::A);
  EXPECT_EQ(b.key(1), Key::F);
  Input in;
  b.applyTo(in);
  EXPECT_TRUE(holds(in, Key::A, Key::F));
  EXPECT_TRUE(holds(in, Key::F, Key::A));
  b.resetToDefaults();
  EXPECT_TRUE(b.isDefault());
  b.applyTo(in);
  EXPECT_TRUE(holds(in, Key::A, Key::A));
  EXPECT_TRUE(holds(in, Key::F, Key::F));
}

TEST(KeyBindings, GamepadButtonsMoveAndSwapLikeKeys) {
  KeyBindings b = drivingActions();
  // Get in/out leaves North for West and then receives pause's old button, which is why North ends
  // with no action.
  b.bindButton(2, GamepadButton::West);
  b.bindButton(3, GamepadButton::West);  // pause takes it; get in/out gets Start
  b.bindButton(0, GamepadButton::East);  // drive has no button: nothing changes
  EXPECT_EQ(b.button(0), std::nullopt);
  EXPECT_EQ(b.button(2), GamepadButton::Start);
  EXPECT_EQ(b.button(3), GamepadButton::West);
  Input in;
  b.applyTo(in);
  in.setGamepadButton(GamepadButton::West, true);
  in.beginFrame();
  EXPECT_TRUE(in.keyHeld(Key::Escape));
  in.setGamepadButton(GamepadButton::West, false);
  in.setGamepadButton(GamepadButton::North, true);
  in.beginFrame();
  EXPECT_FALSE(in.keyHeld(Key::F)) << "North is free now";
  in.setGamepadButton(GamepadButton::South, true);
  in.beginFrame();
  EXPECT_TRUE(in.keyHeld(Key::Enter)) << "buttons of no action keep their meaning";
}

TEST(KeyBindings, KeysHeldWhenTheBindingsChangeAreLetGo) {
  Input in;
  in.setKey(Key::W, true);
  in.beginFrame();
  KeyBindings b = drivingActions();
  b.bindKey(0, Key::I);
  // W is still down here, and its release will arrive under a map in which W means nothing, so
  // applyTo has to let the held key go itself.
  b.applyTo(in);
  in.beginFrame();
  EXPECT_FALSE(in.keyHeld(Key::W));
  in.setKey(Key::W, false);  // its release comes later and must not release anything else
  in.setKey(Key::I, true);
  in.beginFrame();
  EXPECT_TRUE(in.keyHeld(Key::W));
}

TEST(InputLatch, ALatchedKeyIsHeldFromOnePressToTheNextAndRepeatsChangeNothing) {
  Input in;
  in.setLatched(Key::F, true);
  in.setKey(Key::F, true);
  in.setKey(Key::F, true);  // a key repeat
  in.beginFrame();
  EXPECT_TRUE(in.keyPressed(Key::F));
  in.setKey(Key::F, false);
  in.beginFrame();
  EXPECT_TRUE(in.keyHeld(Key::F));
  // Presses one and three start a hold and press two ends it; the releases between them change
  // nothing.
  in.setKey(Key::F, true);
  in.beginFrame();
  EXPECT_FALSE(in.keyHeld(Key::F));
  EXPECT_TRUE(in.keyReleased(Key::F));
  in.setKey(Key::F, false);
  in.setKey(Key::F, true);
  in.beginFrame();
  EXPECT_TRUE(in.keyHeld(Key::F));
  in.releaseLatch(Key::F);
  in.beginFrame();
  EXPECT_FALSE(in.keyHeld(Key::F));
  in.setLatched(Key::F, false);
  EXPECT_FALSE(holds(in, Key::Num1, Key::F));
  // F is still down from its last press, so without this release the press inside holds would
  // repeat a key already down.
  in.setKey(Key::F, false);
  EXPECT_TRUE(holds(in, Key::F, Key::F));
}

TEST(KeyNames, EveryKeyAndButtonHasANameThatReadsBack) {
  // Casting across the range relies on the values from A to F12 having no gaps.
  for (int k = int(Key::A); k <= int(Key::F12); ++k) {
    const std::string name = platform::keyName(Key(k));
    EXPECT_NE(name, "?");
    EXPECT_EQ(platform::keyFromName(name), Key(k)) << name;
  }
  for (int b = int(GamepadButton::South); b <= int(GamepadButton::RightShoulder); ++b)
    EXPECT_EQ(platform::buttonFromName(platform::buttonName(GamepadButton(b))), GamepadButton(b));
  // Names must match exactly: case and trailing space count, and Num1 is the enumerator, not the
  // key's name.
  for (const char* bad : {"", "a", "up", "F13", "Num1", "AA", "Space "})
    EXPECT_EQ(platform::keyFromName(bad), std::nullopt) << bad;
  EXPECT_EQ(platform::buttonFromName("north"), std::nullopt);
}

}  // namespace
