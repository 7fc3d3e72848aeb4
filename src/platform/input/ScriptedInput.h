#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/Input.h"

namespace platform {

/// Feeds the engine's input from a timetable, for tests and the headless runner. Times are
/// unscaled seconds since the engine started, so a paused game (time scale 0) still gets its
/// presses. What is due is fed at the start of the first frame that reaches its time and
/// counts in that frame. Add it to the engine as a system, before the UI system.
class ScriptedInput : public EngineSystem {
 public:
  /// Key down at `at`, up `hold` seconds later; with no hold, up in the next frame.
  void pressKey(Key key, double at, double hold = 0.0);
  /// Sets a virtual source "script" of the axis to `value` at `at`, back to 0 after `duration`
  /// (kept when the duration is negative).
  void setAxis(std::string axis, float value, double at, double duration = -1.0);
  /// Runs any action at that time, e.g. a click on a button by name.
  void at(double time, std::function<void()> action);
  /// True once every step has run.
  bool done() const { return steps_.empty(); }

  void beginFrame(Engine& engine) override;

 private:
  struct Step {
    double time;
    std::function<void(Input&)> run;
    enum class Type { Other, KeyDown, KeyUp } type = Type::Other;
    Key key = Key::A;
  };
  void add(Step step);

  std::vector<Step> steps_;  // sorted by time, ties in the order scheduled
  std::vector<Step> later_;  // scratch of beginFrame: releases held back a frame
};

}  // namespace platform
