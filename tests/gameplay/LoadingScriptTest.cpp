/*
 * Checks the loading overlay's two ring images, whose fills always add up to 1 while the outer one
 * fills and then empties again. The tests start and stop the overlay, let a known time pass and
 * compare the fills with the 0.016 gained or lost in each physics step.
 */
#include <gtest/gtest.h>

#include "common/GamePlayFixture.h"
#include "platform/ui/Image.h"

using testing_support::GamePlayFixture;

namespace {

class LoadingScriptTest : public GamePlayFixture {
 protected:
  platform::Image& outer() { return *loading().loading_OutterCircle_Image; }
  platform::Image& inner() { return *loading().loading_InnerCircle_Image; }
};

TEST_F(LoadingScriptTest, TheRingsTradePlacesOnceOverTwoAndAHalfSeconds) {
  // At 1.3 s, 65 steps have run: 63 to fill the outer ring and 2 to empty it, which leaves 1 - 2 x
  // 0.016 = 0.968.
  struct Phase {
    double at;  // seconds since the overlay was started
    float outerFill, innerFill;
    bool outerClockwise;
  };
  // 0.8 of a fill per second, in 0.02 s physics steps.
  // The outer ring is full at the 63rd step (1.26 s), and empty again 63 steps later.
  const Phase phases[] = {
      {0.0, 0.0f, 1.0f, true},      {0.5, 0.4f, 0.6f, true},       {1.2, 0.96f, 0.04f, true},
      {1.3, 0.968f, 0.032f, false}, {1.8, 0.568f, 0.432f, false},  {2.5, 0.008f, 0.992f, false},
      {2.6, 0.0f, 1.0f, false},     {4.0, 0.0f, 1.0f, false},
  };
  startLevel(1);
  step();
  ASSERT_FALSE(shown("LoadingBg"));
  loading().StartLoading();
  EXPECT_TRUE(shown("LoadingBg"));
  double elapsed = 0.0;
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.at);
    // The times in the table count from the start of the overlay, so only the difference from the
    // previous phase is run.
    runFor(p.at - elapsed);
    elapsed = p.at;
    EXPECT_NEAR(outer().fillAmount(), p.outerFill, 1e-4f);
    EXPECT_NEAR(inner().fillAmount(), p.innerFill, 1e-4f);
    EXPECT_EQ(outer().fillClockwise, p.outerClockwise);
  }
}

TEST_F(LoadingScriptTest, ASecondStartDoesNotRestartTheRings) {
  startLevel(1);
  loading().StartLoading();
  runFor(0.5);
  loading().StartLoading();
  EXPECT_NEAR(outer().fillAmount(), 0.4f, 1e-4f);
  runFor(0.5);
  EXPECT_NEAR(outer().fillAmount(), 0.8f, 1e-4f);
}

TEST_F(LoadingScriptTest, StopKeepsTheRingsAndAStartGoesOnFromThem) {
  startLevel(1);
  loading().StartLoading();
  runFor(0.5);
  loading().StopLoading();
  EXPECT_FALSE(shown("LoadingBg"));
  // A stopped overlay gains nothing in this second; the later 0.3 s adds 0.24 to the kept 0.4.
  runFor(1.0);
  EXPECT_NEAR(outer().fillAmount(), 0.4f, 1e-4f);
  loading().StartLoading();
  runFor(0.3);
  EXPECT_NEAR(outer().fillAmount(), 0.64f, 1e-4f);
}

TEST_F(LoadingScriptTest, TheRingsStandStillWhileTheGameIsPaused) {
  playLevel(1);
  loading().StartLoading();
  runFor(0.5);
  ASSERT_TRUE(click("PauseButton"));
  runFor(1.0);
  EXPECT_NEAR(outer().fillAmount(), 0.4f, 1e-4f);
}

}  // namespace
