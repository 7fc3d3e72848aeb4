/*
 * Checks a scene change that clicks, shows the loading overlay and loads the target two seconds of
 * game time later. The wait runs as a timed sequence on an owner component in the current scene,
 * so it stretches with the time scale and dies with its owner. Loads are counted from the log,
 * with a reading just before and just after the two-second mark.
 */
#include "gameplay/SceneChanger.h"

#include <gtest/gtest.h>

#include "common/GamePlayFixture.h"
#include "platform/core/GameObject.h"

using testing_support::GamePlayFixture;

namespace {

// A component with no behaviour of its own, to own the change's timed sequence.
class Owner : public platform::Component {};

class SceneChangerTest : public GamePlayFixture {
 protected:
  void SetUp() override { freshLevel(); }
  // A new gameplay scene with a fresh owner in it.
  void freshLevel() {
    // A finished change has replaced the scene the old owner lived in, so tests that loop call
    // this on each pass to get an owner that can still run a sequence.
    startLevel(1);
    step();
    owner = &scene().createObject("ChangeOwner").addComponent<Owner>();
  }
  // Loads made by the fixture or an earlier pass are in the log too, so the looping tests compare
  // with a count taken before the change.
  int scenesLoaded(const std::string& name) const { return logs->count("Scene loaded: " + name); }
  SceneChanger::Change wired(const char* sceneName) { return {.scene = sceneName, .sound = &sound(), .overlay = &loading()}; }

  Owner* owner = nullptr;
};

TEST_F(SceneChangerTest, ClickOverlayThenTheLoadTwoSecondsLater) {
  for (const char* target : {kMainMenuScene, kGamePlayScene}) {
    SCOPED_TRACE(target);
    freshLevel();
    mixer.clear();
    const int loadsBefore = scenesLoaded(target);
    SceneChanger::ChangeScene(*owner, wired(target));
    EXPECT_EQ(played(sound().buttonClick_Clip), 1);
    EXPECT_TRUE(shown("LoadingBg"));
    runFor(1.9);
    EXPECT_EQ(scenesLoaded(target), loadsBefore);
    runFor(0.2);
    EXPECT_EQ(scenesLoaded(target), loadsBefore + 1);
    EXPECT_EQ(scene().name(), target);
  }
}

TEST_F(SceneChangerTest, TheWaitIsInScaledTimeAndMaySetTheScaleBackToOne) {
  struct Case {
    bool timeScaleOneBeforeLoad;
    float scaleAfterLoad;
  };
  for (const Case c : {Case{false, 0.5f}, Case{true, 1.0f}}) {
    SCOPED_TRACE(c.timeScaleOneBeforeLoad);
    freshLevel();
    engine->time().setTimeScale(0.5f);
    auto change = wired(kGamePlayScene);
    change.timeScaleOneBeforeLoad = c.timeScaleOneBeforeLoad;
    const int loadsBefore = scenesLoaded(kGamePlayScene);
    SceneChanger::ChangeScene(*owner, change);
    runFor(3.9);  // 1.95 s of game time
    EXPECT_EQ(scenesLoaded(kGamePlayScene), loadsBefore);
    // 4.1 s at half speed is 2.05 s of game time, so the load is now due.
    runFor(0.2);
    EXPECT_EQ(scenesLoaded(kGamePlayScene), loadsBefore + 1);
    EXPECT_EQ(engine->time().timeScale(), c.scaleAfterLoad);
  }
}

TEST_F(SceneChangerTest, ATimeScaleOfZeroHoldsTheLoad) {
  engine->time().setTimeScale(0.0f);
  SceneChanger::ChangeScene(*owner, wired(kMainMenuScene));
  runFor(5.0);
  EXPECT_EQ(scenesLoaded(kMainMenuScene), 0);
  // The five seconds at scale zero counted for nothing: the full two seconds are still to run.
  engine->time().setTimeScale(1.0f);
  runFor(2.1);
  EXPECT_EQ(scenesLoaded(kMainMenuScene), 1);
}

TEST_F(SceneChangerTest, TheLoadEndsWithItsOwner) {
  SceneChanger::ChangeScene(*owner, wired(kMainMenuScene));
  runFor(1.0);
  // Switched off halfway through the wait, the owner takes the pending load with it; the 3 s that
  // follow go well past the due time.
  owner->gameObject().setActive(false);
  runFor(3.0);
  EXPECT_EQ(scenesLoaded(kMainMenuScene), 0);
  EXPECT_EQ(scene().name(), kGamePlayScene);
}

TEST_F(SceneChangerTest, WithoutSoundOrOverlayOnlyThoseStepsAreSkipped) {
  mixer.clear();
  SceneChanger::ChangeScene(*owner, {.scene = kMainMenuScene});
  EXPECT_EQ(played(sound().buttonClick_Clip), 0);
  EXPECT_FALSE(shown("LoadingBg"));
  runFor(2.1);
  EXPECT_EQ(scenesLoaded(kMainMenuScene), 1);
}

TEST_F(SceneChangerTest, LoadAfterDelayAloneNeitherClicksNorShowsTheOverlay) {
  mixer.clear();
  // LoadAfterDelay only hands back the sequence; it runs once a component starts it, which
  // ChangeScene otherwise takes care of.
  owner->startSequence(SceneChanger::LoadAfterDelay(*owner, kMainMenuScene));
  EXPECT_EQ(played(sound().buttonClick_Clip), 0);
  EXPECT_FALSE(shown("LoadingBg"));
  runFor(1.9);
  EXPECT_EQ(scenesLoaded(kMainMenuScene), 0);
  runFor(0.2);
  EXPECT_EQ(scenesLoaded(kMainMenuScene), 1);
}

}  // namespace
