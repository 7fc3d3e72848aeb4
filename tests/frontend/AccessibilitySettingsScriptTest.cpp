/*
 * Drives the settings pages of the main menu by clicking buttons and pressing keys, then compares
 * three results of each change: the button's caption, the live value in the engine or
 * PlayerSettings::current, and the stored preference. A table covers settings that change with one
 * click, while separate tests cover rebinding of keys and gamepad buttons and the text size's
 * wrap-around. A page has to be opened from the menu before its buttons can be clicked.
 */
#include "frontend/AccessibilitySettingsScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/MainMenuFixture.h"
#include "platform/input/Input.h"
#include "state/PlayerSettings.h"

namespace {

using platform::Key;

class AccessibilitySettingsTest : public testing_support::MainMenuFixture {
 public:
  // PlayerSettings::current is shared by the whole process and outlives the fixture, so without
  // this reset a changed setting would leak into the next test.
  ~AccessibilitySettingsTest() override { PlayerSettings::current = {}; }
  void openPage(const std::string& tab) {
    openMenu();
    ASSERT_TRUE(click("SettingsButton"));
    step();
    ASSERT_TRUE(click(tab));
    step();
  }
  // Press and release each get their own step, so the key is seen down for a frame and is up again
  // before the next action.
  void pressKey(Key key) {
    engine->input().setKey(key, true);
    step();
    engine->input().setKey(key, false);
    step();
  }
  // Relies on the button's first child carrying the Text; putting another child before it would
  // break every caption check.
  std::string captionOf(const std::string& button) {
    return object(button).child(0)->getComponent<platform::Text>()->text;
  }
  // The fallback "(none)" tells a key that was never written from one with a stored value.
  std::string saved(const std::string& key) { return engine->prefs().getString(key, "(none)"); }
};

struct SettingCase {
  const char* tab;
  const char* button;
  const char* before;
  const char* after;
  std::function<bool()> inPlay;  // the change has reached the engine or the settings
  const char* savedKey;
  int savedValue;  // for integer settings; -1 for string ones
};

TEST_F(AccessibilitySettingsTest, EachSettingShowsItsValueAndChangesPlayAndTheSaveAtOnce) {
  const std::vector<SettingCase> cases = {
      {"DisplayTab", "TextSizeButton", "100 %", "125 %", [this] { return engine->screen().textScale == 1.25f; },
       PlayerSettings::kTextSizeKey, 125},
      {"DisplayTab", "SafeMarkersButton", "OFF", "ON", [this] { return engine->screen().safeMarkers; },
       PlayerSettings::kSafeMarkersKey, 1},
      {"DisplayTab", "ReducedMotionButton", "OFF", "ON", [] { return PlayerSettings::current.reducedMotion; },
       PlayerSettings::kReducedMotionKey, 1},
      {"DisplayTab", "ResumeCountdownButton", "OFF", "ON", [] { return PlayerSettings::current.resumeCountdown; },
       PlayerSettings::kResumeCountdownKey, 1},
      {"TouchTab", "TouchHandButton", "RIGHT", "LEFT", [this] { return engine->input().touchLayout().leftHanded; },
       PlayerSettings::kTouchHandKey, -1},
      {"TouchTab", "TouchSizeButton", "100 %", "125 %", [this] { return engine->input().touchLayout().scale == 1.25f; },
       PlayerSettings::kTouchSizeKey, 125},
      {"TouchTab", "TouchOpacityButton", "100 %", "70 %",
       [this] { return engine->input().touchLayout().opacity == 0.7f; }, PlayerSettings::kTouchOpacityKey, 70},
      {"ControlsTab", "BoardingButton", "Hold to board", "Tap to board",
       [] { return PlayerSettings::current.boarding == PlayerSettings::Boarding::Toggle; }, PlayerSettings::kBoardingKey, -1},
      {"ControlsTab", "RouteGuidanceButton", "Route guidance ON", "Route guidance OFF",
       [] { return !PlayerSettings::current.routeGuidance; }, PlayerSettings::kRouteGuidanceKey, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Each case starts from the defaults, which the "before" captions assume; Apply carries them
    // into the engine, where an earlier case may have left, say, a text scale of 1.25.
    PlayerSettings::current = {};
    PlayerSettings::Apply(PlayerSettings::current, *engine);
    openPage(c.tab);
    EXPECT_EQ(captionOf(c.button), c.before);
    ASSERT_TRUE(click(c.button));
    EXPECT_EQ(captionOf(c.button), c.after);
    EXPECT_TRUE(c.inPlay());
    // The fallback of -1 matters for route guidance, whose saved value is 0: a missing key reads
    // as -1 and fails. String settings are checked only for the key's presence.
    if (c.savedValue >= 0) EXPECT_EQ(engine->prefs().getInt(c.savedKey, -1), c.savedValue);
    else EXPECT_TRUE(engine->prefs().hasKey(c.savedKey));
  }
}

TEST_F(AccessibilitySettingsTest, AnActionTakesTheNextKeyEscapeKeepsTheOldAndResetBringsBackTheDefaults) {
  openPage("ControlsTab");
  auto caption = [this] { return captionOf("BinddriveButton"); };
  EXPECT_EQ(caption(), "Drive: W");
  ASSERT_TRUE(click("BinddriveButton"));
  EXPECT_EQ(caption(), "Drive: press a key");
  pressKey(Key::I);
  EXPECT_EQ(caption(), "Drive: I");
  EXPECT_EQ(saved("opt.key.drive"), "I");
  engine->input().setKey(Key::I, true);
  step();
  EXPECT_TRUE(engine->input().keyHeld(Key::W)) << "I drives now";
  engine->input().setKey(Key::I, false);
  step();

  ASSERT_TRUE(click("BinddriveButton"));
  pressKey(Key::Escape);
  EXPECT_EQ(caption(), "Drive: I");

  // A gamepad button is bound beside the key, not in place of it, so the caption then lists both F
  // and West.
  ASSERT_TRUE(click("Bindget-in-outButton"));
  engine->input().setGamepadButton(platform::GamepadButton::West, true);
  step();
  engine->input().setGamepadButton(platform::GamepadButton::West, false);
  step();
  EXPECT_EQ(captionOf("Bindget-in-outButton"), "Get in / out: F / West");
  EXPECT_EQ(saved("opt.pad.get-in-out"), "West");

  ASSERT_TRUE(click("ResetControlsButton"));
  EXPECT_EQ(caption(), "Drive: W");
  EXPECT_TRUE(PlayerSettings::Bindings(PlayerSettings::current).isDefault());
  // Reset stores the default "W" explicitly; had it merely deleted the entry, this would read
  // "(none)".
  EXPECT_EQ(saved("opt.key.drive"), "W");
}

TEST_F(AccessibilitySettingsTest, TheTextSizeGoesRoundItsThreeSizes) {
  openPage("DisplayTab");
  ASSERT_TRUE(click("TextSizeButton"));
  ASSERT_TRUE(click("TextSizeButton"));
  // Two clicks go from 1.0 through 1.25 to 1.5, and the third wraps to 1.0.
  EXPECT_FLOAT_EQ(engine->screen().textScale, 1.5f);
  ASSERT_TRUE(click("TextSizeButton"));
  EXPECT_FLOAT_EQ(engine->screen().textScale, 1.0f) << "round again after the largest";
}

}  // namespace
