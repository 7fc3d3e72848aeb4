/*
 * Checks the pause key from key press to dialog, with the default binding and with a remapped one.
 */
#include <gtest/gtest.h>

#include "common/GamePlayFixture.h"
#include "state/PlayerSettings.h"

namespace {

using platform::Key;

class PlayerControlsTest : public testing_support::GamePlayFixture {
 public:
  // The settings are static and outlive the test, so a remapped key would otherwise carry over
  // into the next one.
  ~PlayerControlsTest() override { PlayerSettings::current = {}; }
  // Holds the key for one frame and releases it for another, so that a following tap counts as a
  // new press.
  void tap(Key key) {
    engine->input().setKey(key, true);
    step();
    engine->input().setKey(key, false);
    step();
  }
};

TEST_F(PlayerControlsTest, EscapePausesAPlayedLevelAndResumesIt) {
  startLevel(1);
  step();
  tap(Key::Escape);
  EXPECT_FALSE(GameConstants::isGamePause) << "nothing to pause before the objective is confirmed";
  ASSERT_TRUE(click("OkObjectiveButton"));
  tap(Key::Escape);
  EXPECT_TRUE(GameConstants::isGamePause);
  EXPECT_TRUE(shown("PauseDialog"));
  tap(Key::Escape);
  EXPECT_FALSE(GameConstants::isGamePause);
  EXPECT_FALSE(shown("PauseDialog"));
  EXPECT_EQ(engine->time().timeScale(), 1.0f);
}

TEST_F(PlayerControlsTest, ARemappedPauseKeyPausesAndEscapeStillDoes) {
  PlayerSettings::current.keys["pause"] = Key::P;
  // Changing the key table alone is not enough here; Apply passes the settings on to this engine.
  PlayerSettings::Apply(PlayerSettings::current, *engine);
  playLevel(1);
  tap(Key::P);
  EXPECT_TRUE(GameConstants::isGamePause);
  tap(Key::P);
  EXPECT_FALSE(GameConstants::isGamePause);
  tap(Key::Escape);  // it leaves menus too, so it stays
  EXPECT_TRUE(GameConstants::isGamePause);
}

}  // namespace
