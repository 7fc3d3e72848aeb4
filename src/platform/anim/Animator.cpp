/*
 * Runs a state machine over named states, transitions and parameters. Each frame, update advances
 * the time in the current state and then enters the target of the first transition that holds.
 * Names are turned into indices by resolve, whose tables stay valid until a state, transition or
 * parameter is added. Floats and bools share one list, told apart by a flag, with bools held as 0
 * or 1. Transitions, play and the first enabling all go through enter, which sets the state's time
 * and tells the listeners.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

AnimatorState& Animator::addState(AnimatorState state) {
  // Gives each state at least one clip, which currentClip relies on when it takes the front one.
  if (state.clips.empty()) state.clips.emplace_back(state.name, 1.0f);
  states_.push_back(std::move(state));
  resolved_ = false;
  return states_.back();
}

void Animator::addTransition(AnimatorTransition transition) {
  transitions_.push_back(std::move(transition));
  resolved_ = false;
}

void Animator::addFloat(std::string name, float value) {
  parameters_.push_back({std::move(name), false, value});
  resolved_ = false;
}

void Animator::addBool(std::string name, bool value) {
  parameters_.push_back({std::move(name), true, value ? 1.0f : 0.0f});
  resolved_ = false;
}

// The kind must match as well as the name, so a float and a bool may share a name. The first match
// wins; -1 means none.
int Animator::findParameterIndex(std::string_view name, bool isBool) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name && parameters_[i].isBool == isBool) return int(i);
  return -1;
}

const Animator::Parameter* Animator::findParameter(std::string_view name, bool isBool) const {
  const int i = findParameterIndex(name, isBool);
  return i < 0 ? nullptr : &parameters_[size_t(i)];
}

namespace {

bool isBoolMode(AnimatorCondition::Mode mode) {
  return mode == AnimatorCondition::Mode::IsTrue || mode == AnimatorCondition::Mode::IsFalse;
}

}  // namespace

void Animator::resolve() const {
  if (resolved_) return;
  resolved_ = true;
  transitionFrom_.clear();
  transitionTo_.clear();
  conditionParameter_.clear();
  firstCondition_.clear();
  for (const AnimatorTransition& t : transitions_) {
    transitionFrom_.push_back(t.from.empty() ? kAnyState : findState(t.from));
    transitionTo_.push_back(findState(t.to));
    firstCondition_.push_back(conditionParameter_.size());
    for (const AnimatorCondition& c : t.conditions) conditionParameter_.push_back(findParameterIndex(c.parameter, isBoolMode(c.mode)));
  }
  // The closing entry marks the end of the last run: transitions with 2, 0 and 3 conditions give
  // 0, 2, 2, 5, and condition k of transition i sits at firstCondition_[i] + k.
  firstCondition_.push_back(conditionParameter_.size());
  clipParameter_.clear();
  for (const AnimatorState& s : states_)
    clipParameter_.push_back(s.clipParameter.empty() ? -1 : findParameterIndex(s.clipParameter, false));
}

// The setters get this overload, which logs a missing parameter; the const getters get the silent
// one and return 0 or false.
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
  // Layer 0 is the one layer accepted; another number is reported like an unknown state.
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
  resolve();
  const float value = resolvedValue(clipParameter_[size_t(current_)]);
  const AnimatorClip* best = &s.clips.front();
  // The comparison is strict, so the earlier clip wins a tie: thresholds 0 and 1 with a value of
  // 0.5 give the first.
  for (const auto& c : s.clips)
    if (std::abs(c.threshold - value) < std::abs(best->threshold - value)) best = &c;
  return best;
}

float Animator::currentLength() const {
  const AnimatorClip* c = currentClip();
  // A missing clip or a length not above 0 counts as 1 s, which keeps normalizedTime and clipTime
  // from dividing by 0.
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
  // fmod keeps the sign of the time, so a negative one needs the length added: with a length of 2,
  // 5 becomes 1 and -0.5 becomes 1.5.
  const float t = std::fmod(stateTime_, length);
  return t < 0.0f ? t + length : t;
}

bool Animator::holds(const AnimatorCondition& c, int parameter) const {
  using Mode = AnimatorCondition::Mode;
  const float value = resolvedValue(parameter);  // 0 (false) for none of the name, as getFloat and getBool give
  if (isBoolMode(c.mode)) return c.mode == Mode::IsTrue ? value != 0.0f : value == 0.0f;
  switch (c.mode) {
    case Mode::Greater: return value > c.threshold;
    case Mode::Less: return value < c.threshold;
    case Mode::Equals: return value == c.threshold;
    default: return value != c.threshold;
  }
}

bool Animator::holds(size_t transition) const {
  const AnimatorTransition& t = transitions_[transition];
  // A negative exitTime sets no time condition. The time is counted in clip lengths and not
  // wrapped, so 1.5 in a looping state is halfway through the second pass.
  if (t.exitTime >= 0.0f && normalizedTime() < t.exitTime) return false;
  for (size_t k = 0; k < t.conditions.size(); ++k)
    if (!holds(t.conditions[k], conditionParameter_[firstCondition_[transition] + k])) return false;
  return true;
}

void Animator::enter(int state, float normalizedTime) {
  // Set before the time, because setNormalizedTime scales by the current clip's length: 0.5 in a 2
  // s clip gives a stateTime_ of 1.
  current_ = state;
  stateTime_ = 0.0f;
  setNormalizedTime(normalizedTime);
  // A copy, so that a listener that adds states cannot disturb the name compared below.
  const std::string name = states_[size_t(state)].name;
  // Index loop: a listener may add listeners. Each is told once for this entry.
  for (size_t i = 0; i < listeners_.size(); ++i)
    if (listeners_[i].state == name) listeners_[i].listener->onStateEnter(*this);
}

void Animator::update(float seconds) {
  if (current_ < 0) return;
  stateTime_ += seconds * speed * states_[size_t(current_)].speed;
  resolve();
  // The current state is the first of its name (states are entered as found by name), so
  // comparing the first of each name compares names.
  for (size_t i = 0; i < transitions_.size(); ++i) {
    const int from = transitionFrom_[i], to = transitionTo_[i];
    // A transition from any state does not re-enter its own target while that is current; one with
    // a named source can.
    const bool fromHere = from == kAnyState ? to != current_ : from == current_;
    if (!fromHere || !holds(i)) continue;
    // A target that was not found is passed over and the search goes on. The first valid one ends
    // the call, so earlier transitions take precedence.
    if (to >= 0) {
      enter(to, 0.0f);
      return;
    }
  }
}

void Animator::onEnable() {
  // Enabling again later keeps the current state and its time.
  if (current_ < 0 && !states_.empty()) enter(0, 0.0f);
}

void Animator::onFrame() { update(time().deltaTime()); }

}  // namespace platform
