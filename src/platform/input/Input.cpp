#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Input::setKey(Key key, bool down) {
  if (down == keyHeld(key)) return;
  if (down) {
    held_.insert(key);
    pressedNext_.insert(key);
  } else {
    held_.erase(key);
    releasedNext_.insert(key);
  }
}

void Input::setAxisSource(const std::string& axis, const std::string& source, float value) {
  sources_[axis][source] = std::clamp(value, -1.0f, 1.0f);
}

void Input::clearAxisSources() { sources_.clear(); }

void Input::beginFrame() {
  pressed_.swap(pressedNext_);
  released_.swap(releasedNext_);
  pressedNext_.clear();
  releasedNext_.clear();
}

float Input::keyboardAxis(std::string_view name) const {
  auto pair = [this](Key neg1, Key neg2, Key pos1, Key pos2) {
    float v = 0.0f;
    if (keyHeld(neg1) || keyHeld(neg2)) v -= 1.0f;
    if (keyHeld(pos1) || keyHeld(pos2)) v += 1.0f;
    return v;
  };
  if (name == "Horizontal") return pair(Key::A, Key::Left, Key::D, Key::Right);
  if (name == "Vertical") return pair(Key::S, Key::Down, Key::W, Key::Up);
  return 0.0f;
}

float Input::axis(std::string_view name) const {
  float value = keyboardAxis(name);
  if (auto it = sources_.find(name); it != sources_.end()) {
    for (const auto& [source, v] : it->second)
      if (std::fabs(v) > std::fabs(value)) value = v;
  }
  return value;
}

}  // namespace platform
