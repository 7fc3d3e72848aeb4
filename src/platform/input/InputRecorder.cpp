#include "platform/input/InputRecorder.h"

#include <vector>

#include "platform/core/Engine.h"

namespace platform {

void InputRecorder::add(InputEvent e) {
  e.frame = frame_;
  recording_.events.push_back(std::move(e));
}

void InputRecorder::notePress(const std::string& button) {
  InputEvent e;
  e.kind = InputEvent::Kind::Press;
  e.button = button;
  add(std::move(e));
}

void InputRecorder::beginFrame(Engine& engine) {
  const Input& input = engine.input();
  captureKeys(input);
  captureAxes(input);
  for (const PointerEvent& p : input.pointerEvents()) {
    InputEvent e;
    e.kind = InputEvent::Kind::Pointer;
    e.pointer = p;
    add(std::move(e));
  }
}

void InputRecorder::endFrame(Engine&) { recording_.frames = ++frame_; }

// A key can go down and up again within one frame: the pressed and released sets tell, beside
// the held keys before and after, which of the short sequences happened.
void InputRecorder::captureKeys(const Input& input) {
  KeySet keys = held_;
  keys |= input.heldKeys();
  keys |= input.pressedKeys();
  keys |= input.releasedKeys();
  for (Key key : keys) {
    const bool before = held_.contains(key), now = input.keyHeld(key);
    const bool pressed = input.keyPressed(key), released = input.keyReleased(key);
    std::vector<bool> downs;  // true: down, false: up
    if (!before && now) downs = released ? std::vector<bool>{true, false, true} : std::vector<bool>{true};
    else if (before && !now) downs = pressed ? std::vector<bool>{false, true, false} : std::vector<bool>{false};
    else if (pressed && released) downs = before ? std::vector<bool>{false, true} : std::vector<bool>{true, false};
    for (bool down : downs) {
      InputEvent e;
      e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      e.key = key;
      add(std::move(e));
    }
  }
  held_ = input.heldKeys();
}

void InputRecorder::captureAxes(const Input& input) {
  auto emit = [this](const std::string& axis, const std::string& source, float value) {
    InputEvent e;
    e.kind = InputEvent::Kind::Axis;
    e.axis = axis;
    e.source = source;
    e.value = value;
    add(std::move(e));
  };
  std::map<std::pair<std::string, std::string>, float> now;
  for (const auto& [axis, sources] : input.axisSources())
    for (const auto& [source, value] : sources) now[{axis, source}] = value;
  // A cleared source counts as 0, which is what it adds to its axis.
  for (const auto& [id, value] : axes_)
    if (!now.count(id) && value != 0.0f) emit(id.first, id.second, 0.0f);
  for (const auto& [id, value] : now) {
    auto it = axes_.find(id);
    const float before = it == axes_.end() ? 0.0f : it->second;
    if (value != before) emit(id.first, id.second, value);
  }
  axes_ = std::move(now);
}

}  // namespace platform
