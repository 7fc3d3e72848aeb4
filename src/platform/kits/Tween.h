#pragma once
#include <functional>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace platform {

class GameObject;

/// How a tween runs.
struct TweenSettings {
  float duration = 0.5f;      ///< seconds; 0 or less reaches the target on the next frame
  bool unscaledTime = false;  ///< false: scaled game time (stops at a time scale of 0)
};

/// Moves a UI element's anchored position (its local x, y in the parent's coordinates) to a
/// target, linearly, over a duration, and calls an end handler once when it arrives. One tween
/// per element: the component lives on the element, and a new move replaces the running one
/// (whose end handler is then never called). It runs in the element's frames, so it holds while
/// the element is inactive.
class Tween : public Component {
 public:
  using EndHandler = std::function<void()>;

  /// Starts a move of `element` from where it is now to `target`, adding the component if the
  /// element has none.
  static Tween& moveAnchored(GameObject& element, glm::vec2 target, const TweenSettings& settings,
                             EndHandler onEnd = {});

  bool running() const { return running_; }
  glm::vec2 target() const { return to_; }
  /// Ends the move where it is, without its end handler.
  void cancel() { running_ = false; }

 protected:
  void onFrame() override;

 private:
  void begin(glm::vec2 target, const TweenSettings& settings, EndHandler onEnd);

  glm::vec2 from_{0.0f}, to_{0.0f};
  TweenSettings settings_;
  float elapsed_ = 0.0f;
  bool running_ = false;
  EndHandler onEnd_;
};

}  // namespace platform
