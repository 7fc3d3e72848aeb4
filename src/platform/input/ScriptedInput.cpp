#include "platform/input/ScriptedInput.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

// After every step of the same time, so that ties run in the order they were scheduled.
void ScriptedInput::add(Step step) {
  auto pos = std::upper_bound(steps_.begin(), steps_.end(), step,
                              [](const Step& a, const Step& b) { return a.time < b.time; });
  steps_.insert(pos, std::move(step));
}

void ScriptedInput::pressKey(Key key, double at, double hold) {
  add({at, [key](Input& in) { in.setKey(key, true); }, Step::Type::KeyDown, key});
  add({at + std::max(hold, 0.0), [key](Input& in) { in.setKey(key, false); }, Step::Type::KeyUp, key});
}

void ScriptedInput::setAxis(std::string axis, float value, double at, double duration) {
  add({at, [axis, value](Input& in) { in.setAxisSource(axis, "script", value); }});
  if (duration >= 0.0)
    add({at + duration, [axis](Input& in) { in.setAxisSource(axis, "script", 0.0f); }});
}

void ScriptedInput::at(double time, std::function<void()> action) {
  add({time, [action = std::move(action)](Input&) { action(); }});
}

void ScriptedInput::beginFrame(Engine& engine) {
  const double now = engine.time().unscaledTime();
  Input& input = engine.input();
  KeySet wentDown;  // a press is seen for one frame at least before its release
  std::vector<Step>& later = later_;  // kept, so that a press and release due together allocate nothing
  later.clear();
  size_t i = 0;
  for (; i < steps_.size() && steps_[i].time <= now + 1e-9; ++i) {
    Step& s = steps_[i];
    if (s.type == Step::Type::KeyUp && wentDown.count(s.key)) {
      later.push_back(std::move(s));
      continue;
    }
    if (s.type == Step::Type::KeyDown) wentDown.insert(s.key);
    s.run(input);
  }
  steps_.erase(steps_.begin(), steps_.begin() + long(i));
  steps_.insert(steps_.begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
  later.clear();
  input.publishPending();
}

}  // namespace platform
