#include "platform/visual/Figure.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/visual/NothingDraws.h"

namespace platform {

namespace {

/// Whether `text` holds the lower-case `word`, whatever the case of its own letters.
bool has(std::string_view text, std::string_view word) {
  for (size_t at = 0; at + word.size() <= text.size(); ++at) {
    size_t k = 0;
    while (k < word.size() && std::tolower(static_cast<unsigned char>(text[at + k])) == word[k]) ++k;
    if (k == word.size()) return true;
  }
  return false;
}

float cycle(float t) { return t - std::floor(t); }

constexpr float kWalkingSpeed = 0.25f;  // metres per second above which a figure walks

}  // namespace

FigureAction Figure::actionFor(const FigureAnimState& anim, float speed, float* phase) {
  const std::string_view state = anim.state;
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
  unseen_ = scene().engine().system<NothingDraws>() != nullptr;
  lastPosition_ = gameObject().position();
  lastVersion_ = gameObject().transformVersion();
  hasLastPosition_ = true;
  if (unseen_) idleHooks(kLateFrameHook);  // nobody reads the walk
}

void Figure::onLateFrame() {
  const GameObject& object = gameObject();
  // A root object's own moves always change its version: unchanged, it stands where it stood.
  if (hasLastPosition_ && !object.parent() && object.transformVersion() == lastVersion_) {
    noteStandingStill();
    return;
  }
  lastVersion_ = object.transformVersion();
  const glm::vec3 now = object.position();
  const float dt = time().deltaTime();
  if (hasLastPosition_ && now == lastPosition_) {
    // Standing where it stood (most frames of a walker far off, who moves now and then): no
    // ground covered, as the sums below would find.
    noteStandingStill();
    return;
  }
  if (!hasLastPosition_) lastPosition_ = now;
  glm::vec3 moved = now - lastPosition_;
  moved.y = 0.0f;
  const float distance = glm::length(moved);
  lastPosition_ = now;
  hasLastPosition_ = true;
  lastMoveTime_ = time().time();
  if (dt > 0.0f) speed_ = distance / dt;
  // The walk cycle advances with the ground covered, so steps match any speed.
  walkPhase_ = cycle(walkPhase_ + distance / std::max(strideLength, 0.1f));
}

void Figure::noteStandingStill() {
  // Walkers move in physics steps, which some drawn frames have none of (one in six at 60 Hz):
  // only a still spell longer than a step is a stop, or walkers would flicker to standing.
  if (speed_ != 0.0f && time().time() - lastMoveTime_ > 1.5 * time().fixedDeltaTime()) speed_ = 0.0f;
  // Stopped: every late frame until its object moves would find the same.
  if (speed_ == 0.0f) idleHooksUntilMoved(kLateFrameHook);
}

const Figure::Posed& Figure::posed() const {
  // Keyed on the frame rather than on late frames seen: a figure standing still sleeps through those.
  const int64_t frame = time().frameCount();
  if (posed_.frame == frame && frame != 0) return posed_;
  posed_.frame = frame;
  posed_.action = actionFor(readAnimator(), speed_, &posed_.phase);
  if (posed_.action == FigureAction::Walk) posed_.phase = walkPhase_;
  return posed_;
}

void Figure::appendParts(std::vector<VisualPart>& out) const { appendFigureParts(look, pose(), out); }

std::span<const VisualPart> Figure::parts() const {
  const Posed& p = posed();
  const float phase = poseFollowsPhase(p.action) ? p.phase : 0.0f;
  if (!partsMade_ || p.action != partsAction_ || phase != partsPhase_ || !(look == partsLook_)) {
    makeFigureParts(look, poseFor(p.action, phase), parts_);
    partsLook_ = look;
    partsAction_ = p.action;
    partsPhase_ = phase;
    partsMade_ = true;
  }
  return parts_.all();
}

const Animator* Figure::findAnimator() const {
  if (animator) return animator;
  const uint64_t version = scene().engine().structureVersion();
  if (foundAt_ != version) {
    foundAnimator_ = gameObject().getComponent<Animator>();
    foundAt_ = version;
  }
  return foundAnimator_;
}

FigureAnimState Figure::readAnimator() const {
  const Animator* a = findAnimator();
  if (!a || !a->isActiveAndEnabled() || !a->hasState()) return {};
  return {a->currentStateName(), a->normalizedTime(), a->getFloat("CarStatus"), a->getFloat("BikeStatus")};
}

}  // namespace platform
