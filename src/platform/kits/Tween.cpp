/*
 * Moves an element's x and y along a straight line by the elapsed share of the duration.
 * `moveAnchored` finds or adds the element's component, `begin` overwrites its state, so a second
 * call starts from the place reached so far, and `onFrame` advances it until the share is 1.
 */
#include "platform/kits/Tween.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

glm::vec2 anchoredPosition(const GameObject& object) {
  const glm::vec3 p = object.localPosition();
  return {p.x, p.y};
}

void setAnchoredPosition(GameObject& object, glm::vec2 p) {
  object.setLocalPosition({p.x, p.y, object.localPosition().z});
}

}  // namespace

Tween& Tween::moveAnchored(GameObject& element, glm::vec2 target, const TweenSettings& settings, EndHandler onEnd) {
  Tween* tween = element.getComponent<Tween>();
  if (!tween) tween = &element.addComponent<Tween>();
  tween->begin(target, settings, std::move(onEnd));
  return *tween;
}

void Tween::begin(glm::vec2 target, const TweenSettings& settings, EndHandler onEnd) {
  from_ = anchoredPosition(gameObject());
  to_ = target;
  settings_ = settings;
  elapsed_ = 0.0f;
  running_ = true;
  onEnd_ = std::move(onEnd);
}

void Tween::onFrame() {
  if (!running_) return;
  elapsed_ += settings_.unscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
  // With a duration of 0.5 and 0.125 elapsed, t is 0.25. The clamp keeps a long frame from
  // overshooting, and a duration of 0 never reaches the division.
  const float t = settings_.duration > 0.0f ? std::clamp(elapsed_ / settings_.duration, 0.0f, 1.0f) : 1.0f;
  setAnchoredPosition(gameObject(), from_ + (to_ - from_) * t);
  if (t < 1.0f) return;
  running_ = false;
  // The handler may start the next move on this element, which installs a handler of its own.
  EndHandler done = std::move(onEnd_);
  // A moved-from std::function holds an unspecified value, so it is emptied here; doing it after
  // the call would wipe the handler of a move started there.
  onEnd_ = {};
  if (done) done();
}

}  // namespace platform
