#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/MainMenuFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/MenuNavigator.h"

namespace {

using platform::Key;
using testing_support::MainMenuFixture;

class MainMenuSceneTest : public MainMenuFixture {
 protected:
  /// From the splash to the main menu, as the game starts.
  void startAtSplash() {
    ASSERT_TRUE(engine->scenes().loadNow(content::kSplashScene));
    runFor(2.6);
    ASSERT_EQ(scene().name(), content::kMainMenuScene);
    step();
  }
  void pressKey(Key key) {
    engine->input().setKey(key, true);
    step();
    engine->input().setKey(key, false);
    step();
  }
  /// A finger (or the mouse) down and up on the middle of the named button, in two frames.
  bool tap(const std::string& name, int pointer) {
    const auto at = ui.centerOf(name);
    if (!at) return false;
    engine->input().pointerDown(pointer, *at);
    step();
    engine->input().pointerUp(pointer, *at);
    step();
    return true;
  }
  platform::Button* focused() const { return component<platform::MenuNavigator>("FocusCanvas").focused(); }
  std::string focusedName() const { return focused() ? focused()->gameObject().name() : "(none)"; }
  /// Arrow presses until the named button has the focus; false after a dozen presses.
  bool focusWith(Key key, const std::string& name) {
    for (int i = 0; i < 12 && focusedName() != name; ++i) pressKey(key);
    return focusedName() == name;
  }
  void expectLevelOneInPlay() {
    runFor(2.1);
    ASSERT_EQ(scene().name(), content::kGamePlayScene);
    step();
    EXPECT_EQ(GameConstants::levelNo, 1);
    EXPECT_TRUE(gameplay().LevelsObject[0]->activeSelf());
    EXPECT_TRUE(shown("ObjectiveDialog"));
  }
};

TEST_F(MainMenuSceneTest, TheWholeRoadFromTheSplashToLevelOneByPresses) {
  startAtSplash();
  ASSERT_TRUE(click("PlayButton"));
  ASSERT_TRUE(click("Level1Button"));
  ASSERT_TRUE(click("ChooseCarButton"));
  step();
  EXPECT_EQ(text("CarLevelText"), "Level 1");
  ASSERT_TRUE(click("CarPlayButton"));
  expectLevelOneInPlay();
}

TEST_F(MainMenuSceneTest, TheWholeRoadByTouchAndByMouse) {
  for (int pointer : {0, 3}) {  // the mouse, then a finger
    SCOPED_TRACE(pointer);
    if (pointer != 0) engine->input().setControlMode(platform::Input::kControlTouch);
    startAtSplash();
    for (const char* button : {"PlayButton", "Level1Button", "ChooseCarButton", "CarPlayButton"})
      ASSERT_TRUE(tap(button, pointer)) << button;
    expectLevelOneInPlay();
  }
}

TEST_F(MainMenuSceneTest, TheWholeRoadByTheKeyboard) {
  startAtSplash();
  // Each arrow goes to the nearest button within 45 degrees of its way.
  struct Step {
    Key key;
    const char* focus;  ///< after the key; empty: not looked at
  };
  const Step road[] = {
      {Key::Down, "PlayButton"},  // the first press takes the menu's first button
      {Key::Enter, ""},
      {Key::Down, "LevelPrevButton"},  // from the back button, the first of this panel
      {Key::Right, "Level1Button"},
      {Key::Enter, "Level1Button"},
      {Key::Right, "Level2Button"},
      {Key::Up, "ChooseCarButton"},
      {Key::Enter, ""},
      {Key::Right, "CarPlayButton"},  // from the back button
      {Key::Enter, ""},
  };
  for (const Step& s : road) {
    pressKey(s.key);
    if (*s.focus) {
      ASSERT_EQ(focusedName(), s.focus);
    }
  }
  expectLevelOneInPlay();
}

TEST_F(MainMenuSceneTest, TheGamepadMovesTheFocusWithItsStickAndPressesWithSouth) {
  startAtSplash();
  auto push = [this](platform::GamepadAxis axis, float value) {
    engine->input().setGamepadAxis(axis, value);
    step();
    engine->input().setGamepadAxis(axis, 0.0f);
    step();
  };
  push(platform::GamepadAxis::LeftY, -1.0f);
  ASSERT_EQ(focusedName(), "PlayButton");
  push(platform::GamepadAxis::LeftY, -1.0f);
  EXPECT_NE(focusedName(), "PlayButton");  // down to the row of buttons
  // A stick held over several frames moves once.
  engine->input().setGamepadAxis(platform::GamepadAxis::LeftX, 1.0f);
  const std::string before = focusedName();
  step();
  const std::string once = focusedName();
  step(10);
  EXPECT_NE(once, before);
  EXPECT_EQ(focusedName(), once);
  engine->input().setGamepadAxis(platform::GamepadAxis::LeftX, 0.0f);
  step();
  push(platform::GamepadAxis::LeftY, 1.0f);
  ASSERT_EQ(focusedName(), "PlayButton");
  engine->input().setGamepadButton(platform::GamepadButton::South, true);
  step();
  engine->input().setGamepadButton(platform::GamepadButton::South, false);
  step();
  EXPECT_TRUE(shown("LevelSelectionPanel"));
}

TEST_F(MainMenuSceneTest, TheFocusNeverReachesWhatADialogCovers) {
  openMenu();
  ASSERT_TRUE(click("ExitButton"));
  step();
  for (Key key : {Key::Down, Key::Left, Key::Up, Key::Right, Key::Left, Key::Down}) {
    pressKey(key);
    const std::string name = focusedName();
    EXPECT_TRUE(name == "ExitYesButton" || name == "ExitNoButton") << name;
  }
  ASSERT_TRUE(focusWith(Key::Right, "ExitNoButton"));
  pressKey(Key::Enter);
  EXPECT_FALSE(shown("ExitDialog"));
}

TEST_F(MainMenuSceneTest, TheTouchStickIsHiddenOnTheMenusAndDialogsAndBackInPlay) {
  engine->input().setControlMode(platform::Input::kControlTouch);
  engine->input().setTouchStick({0, 0}, {500, 400}, 80);
  ASSERT_TRUE(engine->scenes().loadNow(content::kSplashScene));
  step();
  EXPECT_FALSE(engine->input().touchStickShown());
  openMenu();
  EXPECT_FALSE(engine->input().touchStickShown());
  // A touch low on the left, where the stick would take it, reaches the button there.
  openLevels();
  ASSERT_TRUE(tap("LevelPrevButton", 4));
  EXPECT_FALSE(engine->input().touchStick().active);
  EXPECT_EQ(engine->input().axis("Horizontal"), 0.0f);
  startLevel(1);
  step();
  EXPECT_FALSE(engine->input().touchStickShown()) << "the objective dialog is up";
  ASSERT_TRUE(tap("OkObjectiveButton", 5));
  EXPECT_TRUE(engine->input().touchStickShown());
  // The pause dialog's resume lies in the stick's corner; the tap reaches it.
  ASSERT_TRUE(click("PauseButton"));
  step();
  EXPECT_FALSE(engine->input().touchStickShown());
  ASSERT_TRUE(tap("ResumeButton", 6));
  EXPECT_FALSE(GameConstants::isGamePause);
  EXPECT_TRUE(engine->input().touchStickShown());
}

}  // namespace
