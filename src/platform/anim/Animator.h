#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class Animator;

/// Attached to a state; told each time the state is entered, once per entry (a looping state
/// is not entered again by looping).
class AnimatorStateListener {
 public:
  virtual ~AnimatorStateListener() = default;
  virtual void onStateEnter(Animator& animator) = 0;
};

/// One clip of a state. A state with several clips picks, every frame, the one whose
/// `threshold` is nearest the value of its `clipParameter` (the first of equals).
struct AnimatorClip {
  AnimatorClip(std::string name, float length, float threshold = 0.0f)
      : name(std::move(name)), length(length), threshold(threshold) {}
  std::string name;
  float length = 1.0f;    ///< seconds
  float threshold = 0.0f;
};

struct AnimatorState {
  /// A state with one clip of that length (seconds).
  AnimatorState(std::string name, float length) : name(name), clips{{std::move(name), length}} {}
  /// A state that picks one of `clips` by the float parameter `clipParameter`.
  AnimatorState(std::string name, std::string clipParameter, std::vector<AnimatorClip> clips)
      : name(std::move(name)), clips(std::move(clips)), clipParameter(std::move(clipParameter)) {}
  std::string name;
  std::vector<AnimatorClip> clips;  ///< at least one
  std::string clipParameter;        ///< a float parameter; empty with a single clip
  float speed = 1.0f;
  bool loop = true;                 ///< the pose wraps; normalized time counts on either way
};

/// Holds when all its conditions hold.
struct AnimatorCondition {
  enum class Mode { IsTrue, IsFalse, Greater, Less, Equals, NotEqual };
  AnimatorCondition(std::string parameter, Mode mode, float threshold = 0.0f)
      : parameter(std::move(parameter)), mode(mode), threshold(threshold) {}
  std::string parameter;
  Mode mode = Mode::IsTrue;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  AnimatorTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                     float exitTime = -1.0f)
      : from(std::move(from)), to(std::move(to)), conditions(std::move(conditions)), exitTime(exitTime) {}
  std::string from;  ///< a state's name, or empty for any state (never into the current one)
  std::string to;
  std::vector<AnimatorCondition> conditions;
  float exitTime = -1.0f;  ///< when >= 0, also waits until the normalized time reaches it
};

/// A state machine on one layer (layer 0). Each frame (in its onFrame, with scaled time) the
/// current state's time advances by speed × state speed, then the first transition that holds
/// (in the order added) enters its target state at normalized time 0; at most one per frame.
/// The first state added is entered when the animator is first enabled. While disabled it stands.
class Animator : public Component {
 public:
  float speed = 1.0f;

  // Set-up, normally by the scene builder.
  /// The state's name and clip parameter stay as given: the animator finds them once and keeps
  /// the answers.
  AnimatorState& addState(AnimatorState state);
  void addTransition(AnimatorTransition transition);
  void addFloat(std::string name, float value = 0.0f);
  void addBool(std::string name, bool value = false);
  /// The listener lives as long as the animator.
  template <class T, class... Args>
  T& addStateListener(std::string_view state, Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    listeners_.push_back({std::string(state), std::move(owned)});
    return ref;
  }

  // Parameters. An unknown name is logged and ignored; reading one gives 0 / false.
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;

  /// Enters the state at once at the given normalized time, also when it is the current one;
  /// an unknown state is logged and ignored. Only layer 0 exists.
  void play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
  /// The current state's time over its clip length: 0 at its start, 1 at the end of its first
  /// cycle, above 1 as it goes on.
  float normalizedTime() const;
  /// Forces the current state's normalized time; it counts on from there.
  void setNormalizedTime(float normalizedTime);

  // What the renderer reads to pose a figure.
  bool hasState() const { return current_ >= 0; }
  const std::string& currentStateName() const;
  bool isInState(std::string_view state) const { return hasState() && currentStateName() == state; }
  /// The clip the current state plays now; nullptr without a state.
  const AnimatorClip* currentClip() const;
  /// The time into the current clip, wrapped for a looping state, held at the end otherwise.
  float clipTime() const;
  /// Seconds the current state has run at speed 1 × its speeds (the state's own clock).
  float stateTime() const { return stateTime_; }

  /// Advances by `seconds` and runs a transition if one holds; onFrame does this with the frame time.
  void update(float seconds);

 protected:
  void onEnable() override;
  void onFrame() override;

 private:
  struct Parameter {
    std::string name;
    bool isBool;
    float value;
  };
  struct Listener {
    std::string state;
    std::unique_ptr<AnimatorStateListener> listener;
  };

  int findState(std::string_view name) const;
  int findParameterIndex(std::string_view name, bool isBool) const;  // -1: none
  Parameter* findParameter(std::string_view name, bool isBool);
  const Parameter* findParameter(std::string_view name, bool isBool) const;
  /// The names of the transitions, their conditions and the states' clip parameters, looked up
  /// once after each addition; -1 where there is none of the name.
  void resolve() const;
  float resolvedValue(int parameter) const { return parameter < 0 ? 0.0f : parameters_[size_t(parameter)].value; }
  bool holds(const AnimatorCondition& c, int parameter) const;
  bool holds(size_t transition) const;
  float currentLength() const;
  void enter(int state, float normalizedTime);

  std::deque<AnimatorState> states_;  // deque: references stay valid as states are added
  std::vector<AnimatorTransition> transitions_;
  std::vector<Parameter> parameters_;
  std::vector<Listener> listeners_;
  int current_ = -1;
  float stateTime_ = 0.0f;
  static constexpr int kAnyState = -2;  // a transition from any state
  mutable bool resolved_ = false;
  mutable std::vector<int> transitionFrom_, transitionTo_;  // per transition: state index, kAnyState or -1
  mutable std::vector<int> conditionParameter_;  // the transitions' conditions one after another
  mutable std::vector<size_t> firstCondition_;   // per transition, its first in conditionParameter_
  mutable std::vector<int> clipParameter_;        // per state
};

}  // namespace platform
