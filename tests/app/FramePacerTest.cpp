#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using app::FramePacer;
using namespace std::chrono_literals;

// A frame quicker than the monitor's period waits out the rest of it; one that took the period
// (a swap that waited for vsync) or longer waits nothing. An unknown rate counts as 60 Hz.
TEST(FramePacerTest, AFrameQuickerThanTheMonitorWaitsOutItsPeriod) {
  struct Case {
    int hz;
    std::chrono::microseconds frame;
    std::chrono::microseconds wait;
  } cases[] = {
      {60, 1000us, 15667us},  {60, 16667us, 0us}, {60, 40000us, 0us}, {144, 2000us, 4944us},
      {0, 6667us, 10000us},   {-1, 0us, 16667us},
  };
  for (const Case& c : cases) {
    const FramePacer pacer(c.hz);
    const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(pacer.waitAfter(c.frame));
    EXPECT_NEAR(double(wait.count()), double(c.wait.count()), 1.0) << c.hz << " Hz, frame of " << c.frame.count() << " us";
  }
}

// Paced in a loop that does nothing, frames come no faster than the monitor's rate.
TEST(FramePacerTest, AnEmptyLoopRunsAtTheMonitorsRate) {
  FramePacer pacer(200);  // a quick rate keeps the test short
  const auto start = FramePacer::Clock::now();
  for (int i = 0; i < 20; ++i) pacer.pace();
  EXPECT_GE(FramePacer::Clock::now() - start, 19 * pacer.period());
}

}  // namespace
