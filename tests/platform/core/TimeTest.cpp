/*
 * Checks that fixed frame lengths in whole ticks add up to an exact second, and that the clocks
 * stop at the integer limit rather than overflow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using platform::Engine;
using platform::Time;

TEST(TimeTest, SixtyFixedFramesMakeOneSecondAtAnyFrameNumber) {
  // The margin keeps first + 60 within int64_t, as signed overflow in the loop bound would be
  // undefined.
  constexpr int64_t kLate = std::numeric_limits<int64_t>::max() - 200;
  for (const int64_t first : {int64_t(0), int64_t(1'000'000'007), kLate}) {
    int64_t sum = 0;
    for (int64_t n = first; n < first + 60; ++n) {
      const int64_t ticks = Engine::fixedFrameTicks(n);
      // A sixtieth of 1'000'000'000 ticks is not whole, so 20 frames of 16'666'666 and 40 of
      // 16'666'667 make the sum exact.
      EXPECT_TRUE(ticks == 16'666'666 || ticks == 16'666'667) << n;
      sum += ticks;
    }
    EXPECT_EQ(sum, Time::kTicksPerSecond) << first;
  }
}

// Frames of any length at any scale keep the clocks counting forwards and never past their limit.
TEST(TimeTest, ClocksHoldAtTheirLimitInsteadOfWrappingAround) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const float scale : {1.0f, 1e30f, inf}) {
    Time time;
    time.setTimeScale(scale);
    int64_t lastScaled = 0;
    for (int i = 0; i < 40; ++i) {
      // Even frames are empty and odd ones as long as possible, so the second long one would
      // overflow a plain addition.
      time.beginFrame(i % 2 ? std::numeric_limits<int64_t>::max() : 0);
      EXPECT_GE(time.scaledTicks(), lastScaled) << scale;
      EXPECT_GE(time.unscaledTicks(), 0) << scale;
      lastScaled = time.scaledTicks();
      EXPECT_LE(time.takeDuePhysicsSteps(), Time::kMaxPhysicsStepsPerFrame);
    }
    EXPECT_EQ(time.unscaledTicks(), std::numeric_limits<int64_t>::max());
  }
}
