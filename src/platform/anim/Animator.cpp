#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

AnimatorState& Animator::addState(AnimatorState state) {
  if (state.clips.empty()) state.clips.emplace_back(state.name, 1.0f);
  states_.push_back(std::move(state));
  return states_.back();
}

void Animator::addTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

void Animator::addFloat(std::string name, float value) { parameters_.push_back({std::move(name), false, value}); }

void Animator::addBool(std::string name, bool value) {
  parameters_.push_back({std::move(name), true, value ? 1.0f : 0.0f});
}

const Animator::Parameter* Animator::findParameter(std::string_view name, bool isBool) const {
  for (const auto& p : parameters_)
    if (p.name == name && p.isBool == isBool) return &p;
  return nullptr;
}

Animator::Parameter* Animator::findParameter(std::string_view name, bool isBool) {
  auto* p = static_cast<const Animator*>(this)->findParameter(name, isBool);
  if (!p) log().error("animator of \"" + gameObject().name() + "\" has no " + (isBool ? "bool" : "float") +
                      " parameter \"" + std::string(name) + "\"");
  return const_cast<Parameter*>(p);
}

void Animator::setFloat(std::string_view name, float value) {
  if (auto* p = findParameter(name, false)) p->value = value;
}

float Animator::getFloat(std::string_view name) const {
  const auto* p = findParameter(name, false);
  return p ? p->value : 0.0f;
}

void Animator::setBool(std::string_view name, bool value) {
  if (auto* p = findParameter(name, true)) p->value = value ? 1.0f : 0.0f;
}

bool Animator::getBool(std::string_view name) const {
  const auto* p = findParameter(name, true);
  return p && p->value != 0.0f;
}

int Animator::findState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return int(i);
  return -1;
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
  const int index = findState(state);
  if (index < 0 || layer != 0) {
    log().error("animator of \"" + gameObject().name() + "\" has no state \"" + std::string(state) +
                "\" on layer " + std::to_string(layer));
    return;
  }
  enter(index, normalizedTime);
}

const AnimatorClip* Animator::currentClip() const {
  if (current_ < 0) return nullptr;
  const AnimatorState& s = states_[size_t(current_)];
  if (s.clips.size() == 1 || s.clipParameter.empty()) return &s.clips.front();
  const float value = getFloat(s.clipParameter);
  const AnimatorClip* best = &s.clips.front();
  for (const auto& c : s.clips)
    if (std::abs(c.threshold - value) < std::abs(best->threshold - value)) best = &c;
  return best;
}

float Animator::currentLength() const {
  const AnimatorClip* c = currentClip();
  return c && c->length > 0.0f ? c->length : 1.0f;
}

float Animator::normalizedTime() const { return current_ < 0 ? 0.0f : stateTime_ / currentLength(); }

void Animator::setNormalizedTime(float normalizedTime) {
  if (current_ >= 0) stateTime_ = normalizedTime * currentLength();
}

const std::string& Animator::currentStateName() const {
  static const std::string kNone;
  return current_ < 0 ? kNone : states_[size_t(current_)].name;
}

float Animator::clipTime() const {
  if (current_ < 0) return 0.0f;
  const float length = currentLength();
  if (!states_[size_t(current_)].loop) return std::clamp(stateTime_, 0.0f, length);
  const float t = std::fmod(stateTime_, length);
  return t < 0.0f ? t + length : t;
}

bool Animator::holds(const AnimatorCondition& c) const {
  using Mode = AnimatorCondition::Mode;
  if (c.mode == Mode::IsTrue || c.mode == Mode::IsFalse) {
    const bool value = getBool(c.parameter);
    return c.mode == Mode::IsTrue ? value : !value;
  }
  const float value = getFloat(c.parameter);
  switch (c.mode) {
    case Mode::Greater: return value > c.threshold;
    case Mode::Less: return value < c.threshold;
    case Mode::Equals: return value == c.threshold;
    default: return value != c.threshold;
  }
}

bool Animator::holds(const AnimatorTransition& t) const {
  if (t.exitTime >= 0.0f && normalizedTime() < t.exitTime) return false;
  for (const auto& c : t.conditions)
    if (!holds(c)) return false;
  return true;
}

void Animator::enter(int state, float normalizedTime) {
  current_ = state;
  stateTime_ = 0.0f;
  setNormalizedTime(normalizedTime);
  const std::string name = states_[size_t(state)].name;
  // Index loop: a listener may add listeners. Each is told once for this entry.
  for (size_t i = 0; i < listeners_.size(); ++i)
    if (listeners_[i].state == name) listeners_[i].listener->onStateEnter(*this);
}

void Animator::update(float seconds) {
  if (current_ < 0) return;
  stateTime_ += seconds * speed * states_[size_t(current_)].speed;
  const std::string& from = states_[size_t(current_)].name;
  for (const auto& t : transitions_) {
    const bool fromHere = t.from.empty() ? t.to != from : t.from == from;
    if (!fromHere || !holds(t)) continue;
    const int target = findState(t.to);
    if (target >= 0) {
      enter(target, 0.0f);
      return;
    }
  }
}

void Animator::onEnable() {
  if (current_ < 0 && !states_.empty()) enter(0, 0.0f);
}

void Animator::onFrame() { update(time().deltaTime()); }

}  // namespace platform
