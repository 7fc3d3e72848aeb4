#pragma once
#include <cstdint>

namespace platform {

/// Game time, counted in integer ticks (nanoseconds) so that a headless run repeats exactly.
class Time {
 public:
  static constexpr int64_t kTicksPerSecond = 1'000'000'000;
  static constexpr int64_t kPhysicsStepTicks = 20'000'000;  ///< 0.02 s of scaled time
  static constexpr int kMaxPhysicsStepsPerFrame = 8;

  static int64_t ticksFromSeconds(double seconds);
  /// a + b for non-negative tick counts, held at the largest count instead of overflowing.
  static int64_t addTicks(int64_t a, int64_t b);
  static double secondsFromTicks(int64_t ticks) { return double(ticks) / kTicksPerSecond; }

  /// Seconds of scaled time of this frame; inside a physics step, the physics step.
  float deltaTime() const {
    return inPhysicsStep_ ? fixedDeltaTime() : float(secondsFromTicks(scaledFrameTicks_));
  }
  float unscaledDeltaTime() const { return float(secondsFromTicks(unscaledFrameTicks_)); }
  float fixedDeltaTime() const { return float(secondsFromTicks(kPhysicsStepTicks)); }

  float timeScale() const { return timeScale_; }
  /// Takes effect at once: a scale of 0 stops frame time, physics steps and waits. Negative is read as 0.
  void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

  /// Scaled seconds since the engine started.
  double time() const { return secondsFromTicks(scaledTicks_); }
  double unscaledTime() const { return secondsFromTicks(unscaledTicks_); }
  int64_t scaledTicks() const { return scaledTicks_; }
  int64_t unscaledTicks() const { return unscaledTicks_; }
  /// Frames begun so far; the first frame is 1.
  int64_t frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

  // Driven by the engine.
  void beginFrame(int64_t unscaledFrameTicks);
  /// Physics steps due this frame, capped; the rest of the backlog is dropped.
  int takeDuePhysicsSteps();
  void setInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }

 private:
  float timeScale_ = 1.0f;
  int64_t unscaledFrameTicks_ = 0;
  int64_t scaledFrameTicks_ = 0;
  int64_t scaledTicks_ = 0;
  int64_t unscaledTicks_ = 0;
  int64_t physicsBacklog_ = 0;
  int64_t frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace platform
