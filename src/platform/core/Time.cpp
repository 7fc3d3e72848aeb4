#include "platform/core/Time.h"

#include <cmath>

namespace platform {

int64_t Time::ticksFromSeconds(double seconds) {
  if (!(seconds > 0.0)) return 0;
  constexpr double kMax = 1e18;  // keeps llround defined for absurd waits
  return std::llround(std::fmin(seconds * kTicksPerSecond, kMax));
}

float Time::deltaTime() const {
  if (inPhysicsStep_) return fixedDeltaTime();
  return float(secondsFromTicks(scaledFrameTicks_));
}

void Time::beginFrame(int64_t unscaledFrameTicks) {
  ++frameCount_;
  unscaledFrameTicks_ = unscaledFrameTicks > 0 ? unscaledFrameTicks : 0;
  scaledFrameTicks_ = std::llround(double(unscaledFrameTicks_) * timeScale_);
  unscaledTicks_ += unscaledFrameTicks_;
  scaledTicks_ += scaledFrameTicks_;
  physicsBacklog_ += scaledFrameTicks_;
}

int Time::takeDuePhysicsSteps() {
  int64_t due = physicsBacklog_ / kPhysicsStepTicks;
  if (due > kMaxPhysicsStepsPerFrame) {
    physicsBacklog_ %= kPhysicsStepTicks;
    return kMaxPhysicsStepsPerFrame;
  }
  physicsBacklog_ -= due * kPhysicsStepTicks;
  return int(due);
}

}  // namespace platform
