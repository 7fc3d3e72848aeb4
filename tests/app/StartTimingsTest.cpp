/*
 * Checks the start-up line built from marked steps, using invented time points so that no real
 * clock affects the figures.
 */
#include <gtest/gtest.h>

#include "app/StartTimings.h"

using app::StartTimings;
using namespace std::chrono_literals;

TEST(StartTimingsTest, EachStepIsTimedFromTheEndOfTheOneBeforeAndTheTotalFromTheOrigin) {
  const StartTimings::Clock::time_point origin{};
  StartTimings timings(origin);
  timings.mark("glfwInit", origin + 24ms);
  timings.mark("window", origin + 24ms + 401500us);
  // The window step ended at 425.5 ms, so this one took 4.5, while the total counts from the
  // origin.
  timings.mark("first swap", origin + 430ms);
  EXPECT_EQ(timings.line(), "Start-up: glfwInit 24.0 ms, window 401.5 ms, first swap 4.5 ms; first frame shown 430.0 ms after start");
  timings.aside("game", 31.25);
  EXPECT_EQ(timings.line(),
            "Start-up: glfwInit 24.0 ms, window 401.5 ms, first swap 4.5 ms; beside them: game 31.2 ms; first frame "
            "shown 430.0 ms after start");
}
