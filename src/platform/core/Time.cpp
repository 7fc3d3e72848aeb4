/*
 * Turns the length of each frame into integer tick counts and pays out fixed physics steps from
 * them. beginFrame adds the scaled ticks to a backlog; takeDuePhysicsSteps takes whole steps out
 * and leaves the remainder for later frames.
 */
#include "platform/core/Time.h"

#include <cmath>
#include <limits>

namespace platform {

int64_t Time::ticksFromSeconds(double seconds) {
  // Written as a negation so that NaN gives 0 too.
  if (!(seconds > 0.0)) return 0;
  constexpr double kMax = 1e18;  // keeps llround defined for absurd waits
  return std::llround(std::fmin(seconds * kTicksPerSecond, kMax));
}

int64_t Time::addTicks(int64_t a, int64_t b) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  // Compared by subtraction, because a + b itself could overflow.
  return b > kMax - a ? kMax : a + b;
}

void Time::beginFrame(int64_t unscaledFrameTicks) {
  ++frameCount_;
  unscaledFrameTicks_ = unscaledFrameTicks > 0 ? unscaledFrameTicks : 0;
  // Held within llround's range however large the scale (an infinite one times 0 ticks is NaN).
  const double scaled = double(unscaledFrameTicks_) * double(timeScale_);
  scaledFrameTicks_ = scaled > 0.0 ? std::llround(std::fmin(scaled, 1e18)) : 0;
  unscaledTicks_ = addTicks(unscaledTicks_, unscaledFrameTicks_);
  scaledTicks_ = addTicks(scaledTicks_, scaledFrameTicks_);
  physicsBacklog_ = addTicks(physicsBacklog_, scaledFrameTicks_);
}

int Time::takeDuePhysicsSteps() {
  int64_t due = physicsBacklog_ / kPhysicsStepTicks;
  if (due > kMaxPhysicsStepsPerFrame) {
    // A 210 ms backlog owes 10 steps: 8 are returned, 2 dropped, and the odd 10 ms kept.
    physicsBacklog_ %= kPhysicsStepTicks;
    return kMaxPhysicsStepsPerFrame;
  }
  physicsBacklog_ -= due * kPhysicsStepTicks;
  return int(due);
}

}  // namespace platform
