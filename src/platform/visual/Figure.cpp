#include "platform/visual/Figure.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

float cycle(float t) { return t - std::floor(t); }

constexpr float kWalkingSpeed = 0.25f;  // metres per second above which a figure walks

}  // namespace

FigureAction Figure::actionFor(const FigureAnimState& anim, float speed, float* phase) {
  const std::string state = lower(anim.state);
  const float nt = std::clamp(anim.normalizedTime, 0.0f, 1.0f);
  auto out = [&](FigureAction a, float p) {
    if (phase) *phase = p;
    return a;
  };
  if (has(state, "drive car")) {
    static constexpr FigureAction kCar[] = {FigureAction::OpenDoor, FigureAction::GetIn,  FigureAction::PullDoorShut,
                                            FigureAction::Drive,    FigureAction::GetOut, FigureAction::CloseDoor};
    const int status = int(std::lround(anim.carStatus));
    if (status >= 1 && status <= 6) return out(kCar[status - 1], status == 4 ? cycle(anim.normalizedTime) : nt);
    return out(FigureAction::Idle, 0.0f);
  }
  if (has(state, "drive bike")) {
    static constexpr FigureAction kBike[] = {FigureAction::GetOnBike, FigureAction::Ride, FigureAction::GetOffBike};
    const int status = int(std::lround(anim.bikeStatus));
    if (status >= 1 && status <= 3) return out(kBike[status - 1], status == 2 ? cycle(anim.normalizedTime) : nt);
    return out(FigureAction::Idle, 0.0f);
  }
  if (has(state, "sit") || has(state, "car")) return out(FigureAction::Sit, nt);
  if (has(state, "place") || has(state, "tray")) return out(FigureAction::PlaceTray, nt);
  if (has(state, "walk") || speed > kWalkingSpeed) return out(FigureAction::Walk, 0.0f);
  return out(FigureAction::Idle, 0.0f);
}

void Figure::onStart() {
  lastPosition_ = gameObject().position();
  hasLastPosition_ = true;
}

void Figure::onLateFrame() {
  const glm::vec3 now = gameObject().position();
  const float dt = time().deltaTime();
  if (!hasLastPosition_) lastPosition_ = now;
  glm::vec3 moved = now - lastPosition_;
  moved.y = 0.0f;
  const float distance = glm::length(moved);
  lastPosition_ = now;
  hasLastPosition_ = true;
  if (dt > 0.0f) speed_ = distance / dt;
  // The walk cycle advances with the ground covered, so steps match any speed.
  walkPhase_ = cycle(walkPhase_ + distance / std::max(strideLength, 0.1f));

  action_ = actionFor(readAnimator(), speed_, &phase_);
  if (action_ == FigureAction::Walk) phase_ = walkPhase_;
}

void Figure::appendParts(std::vector<VisualPart>& out) const { appendFigureParts(look, pose(), out); }

FigureAnimState Figure::readAnimator() const {
  const Animator* a = animator ? animator : gameObject().getComponent<Animator>();
  if (!a || !a->isActiveAndEnabled() || !a->hasState()) return {};
  return {a->currentStateName(), a->normalizedTime(), a->getFloat("CarStatus"), a->getFloat("BikeStatus")};
}

}  // namespace platform
