#include "platform/visual/BikeVisual.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/visual/Palette.h"
#include "platform/visual/NothingDraws.h"

namespace platform {

namespace {
constexpr float kSeatHeight = 0.86f;          // top of the seat above the ground
constexpr float kRidingHipHeight = 0.87f;     // a riding figure's hip joint above its feet origin
}  // namespace

glm::vec3 BikeVisual::seatPoint() const { return {0.0f, kSeatHeight - kRidingHipHeight + 0.04f, -0.22f}; }

void BikeVisual::onLateFrame() {
  if (scene().engine().system<NothingDraws>()) {
    idleHooks(kLateFrameHook);  // what nothing draws needs no keeping up
    return;
  }
  // Not moved since the last frame: the wheels keep their turn until it moves (a bike on the
  // move stands through single frames with no physics step: it waits for a second one).
  if (hasLast_ && gameObject().transformVersion() == lastVersion_) {
    if (stoodBefore_) idleHooksUntilMoved(kLateFrameHook);
    stoodBefore_ = true;
    return;
  }
  stoodBefore_ = false;
  lastVersion_ = gameObject().transformVersion();
  const glm::vec3 pos = gameObject().position();
  if (hasLast_ && time().deltaTime() > 0.0f) {
    const float along = glm::dot(pos - lastPosition_, gameObject().forward());
    wheelSpin_ = std::fmod(wheelSpin_ + along / std::max(wheelRadius, 0.05f), 2.0f * glm::pi<float>());
  }
  lastPosition_ = pos;
  hasLast_ = true;
}

void BikeVisual::appendParts(std::vector<VisualPart>& out) const {
  const float r = wheelRadius, half = wheelBase * 0.5f;
  const glm::mat4 I(1.0f);
  for (float end : {-1.0f, 1.0f}) {
    const glm::mat4 axle = glm::rotate(glm::rotate(glm::translate(I, {0, r, end * half}), wheelSpin_, {1, 0, 0}),
                                       glm::radians(90.0f), {0, 0, 1});
    out.push_back(makePart(MeshShape::Cylinder, {}, {2 * r, 0.12f, 2 * r}, palette::kTyre, axle));
    out.push_back(makePart(MeshShape::Cylinder, {}, {1.1f * r, 0.13f, 1.1f * r}, palette::kRim, axle));
    out.push_back(makePart(MeshShape::Box, {}, {1.15f * r, 0.14f, 0.14f * r}, palette::kTyre * 2.5f, axle));
  }
  auto box = [&](glm::vec3 c, glm::vec3 s, glm::vec3 color, glm::mat4 f = glm::mat4(1.0f)) {
    out.push_back(makePart(MeshShape::Box, c, s, color, f));
  };
  box({0, r + 0.05f, 0.0f}, {0.30f, 0.30f, 0.42f}, palette::kMetal);                  // engine
  box({0, r + 0.28f, -0.05f}, {0.16f, 0.12f, wheelBase * 0.62f}, paint);             // frame
  box({0, r + 0.44f, 0.20f}, {0.30f, 0.22f, 0.50f}, paint);                          // tank
  box({0, kSeatHeight - 0.04f, -0.28f}, {0.28f, 0.08f, 0.55f}, palette::kSuitBlack);  // seat
  box({0, r + 0.32f, -half + 0.05f}, {0.22f, 0.06f, 0.45f}, paint);                  // rear guard
  // The fork leans back from the front axle to the bars.
  const glm::mat4 fork = glm::rotate(glm::translate(I, {0, r, half}), glm::radians(-22.0f), {1, 0, 0});
  for (float side : {-1.0f, 1.0f}) box({side * 0.09f, 0.32f, 0}, {0.04f, 0.66f, 0.05f}, palette::kMetal, fork);
  const glm::mat4 bars = glm::translate(fork, {0, 0.66f, 0});
  out.push_back(makePart(MeshShape::Cylinder, {}, {0.05f, 0.72f, 0.05f}, palette::kTyre,
                         glm::rotate(bars, glm::radians(90.0f), {0, 0, 1})));
  box({0, -0.08f, 0.08f}, {0.18f, 0.14f, 0.08f}, palette::kHeadlight, bars);
}

}  // namespace platform
