#include "platform/visual/CarVisual.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/visual/Palette.h"
#include "platform/visual/NothingDraws.h"

namespace platform {

namespace {

// Proportions of each body style: beltline height, cabin length and cabin centre (fractions of
// the car's length, + forward).
struct BodyShape {
  float belt;
  float cabinLength;
  float cabinCenter;
};

BodyShape shapeOf(const CarLook& look) {
  switch (look.body) {
    case CarBody::Sedan: return {0.86f, 0.48f, -0.06f};
    case CarBody::Suv: return {1.02f, 0.60f, -0.08f};
    case CarBody::Limousine: return {0.88f, 0.60f, -0.06f};
    case CarBody::Sports: return {0.74f, 0.40f, -0.08f};
    case CarBody::Van: return {1.05f, 0.78f, -0.08f};
  }
  return {0.86f, 0.48f, -0.06f};
}

constexpr float kClearance = 0.22f;      // body bottom above the ground, metres
constexpr float kMaxSteer = 28.0f;       // degrees at the front wheels
constexpr float kStraightEnough = 0.01f;  // degrees: front wheels closer to straight than this are drawn straight
constexpr float kSteerPerYawRate = 0.45f; // wheel degrees per degree per second of turning
constexpr float kBlinkPeriod = 0.7f;      // seconds of one on-and-off of the indicators
constexpr glm::vec3 kIndicatorAmber{1.0f, 0.62f, 0.08f};

/// std::fmod(v, period), without its cost when v is within a period already or just past one.
float wrapped(float v, float period) {
  if (std::fabs(v) < period) return v;
  if (v >= period && v < 2.0f * period) return v - period;  // exact, as fmod's answer is
  return std::fmod(v, period);
}

void appendWheel(const glm::mat4& frame, float radius, float spin, std::vector<VisualPart>& out) {
  // A cylinder stands along Y; lay it on its side and roll it about the axle (X).
  const glm::mat4 axle = glm::rotate(glm::rotate(frame, spin, {1, 0, 0}), glm::radians(90.0f), {0, 0, 1});
  out.push_back(makePart(MeshShape::Cylinder, {}, {2 * radius, 0.24f, 2 * radius}, palette::kTyre, axle));
  out.push_back(makePart(MeshShape::Cylinder, {}, {1.2f * radius, 0.26f, 1.2f * radius}, palette::kRim, axle));
  out.push_back(makePart(MeshShape::Box, {}, {1.25f * radius, 0.27f, 0.16f * radius}, palette::kTyre * 2.5f, axle));
}

}  // namespace

CarLook CarLook::forBody(CarBody body, glm::vec3 paint) {
  CarLook look;
  look.body = body;
  look.paint = paint;
  switch (body) {
    case CarBody::Sedan: break;
    case CarBody::Suv: look.length = 4.7f, look.width = 1.95f, look.height = 1.8f, look.wheelRadius = 0.40f; break;
    case CarBody::Limousine: look.length = 6.0f, look.width = 1.9f, look.height = 1.5f; break;
    case CarBody::Sports: look.length = 4.3f, look.width = 1.9f, look.height = 1.2f, look.wheelRadius = 0.33f; break;
    case CarBody::Van: look.length = 5.0f, look.width = 2.0f, look.height = 2.1f, look.wheelRadius = 0.36f; break;
  }
  return look;
}

glm::vec3 CarVisual::doorHinge() const {
  const BodyShape b = shapeOf(look);
  const float cabinFront = look.length * (b.cabinCenter + b.cabinLength * 0.5f);
  return {-look.width * 0.5f, kClearance, cabinFront - 0.05f};
}

float CarVisual::doorLength() const {
  return std::min(1.2f, look.length * shapeOf(look).cabinLength * 0.5f);
}

void CarVisual::setIndicator(int side) {
  if (side == indicator_) return;
  indicator_ = side;
  wakeHooks(kLateFrameHook);
}

void CarVisual::easeSteering(float target, float dt) {
  steerAngle_ += (target - steerAngle_) * std::min(1.0f, dt * 8.0f);
  if (target == 0.0f && std::abs(steerAngle_) < kStraightEnough) steerAngle_ = 0.0f;
}

void CarVisual::onLateFrame() {
  if (scene().engine().system<NothingDraws>()) {
    idleHooks(kLateFrameHook);  // what nothing draws needs no keeping up
    return;
  }
  const GameObject& car = gameObject();
  const float dt = time().deltaTime();
  blinkClock_ = indicator_ != 0 ? wrapped(blinkClock_ + dt, kBlinkPeriod) : 0.0f;
  const bool stood = hasLast_ && car.transformVersion() == lastVersion_;
  if (stood) {
    // Not moved since the last frame (most frames of a car standing or far off): as below.
    if (dt > 0.0f && steerAngle_ != 0.0f) easeSteering(0.0f, dt);
  } else {
    const glm::vec3 pos = car.position();
    const glm::vec3 fwd = car.forward();
    lastVersion_ = car.transformVersion();
    if (hasLast_ && dt > 0.0f && pos == lastPosition_ && fwd == lastForward_) {
      // Standing as it stood (a frame with no physics step, a car held still): the wheels keep
      // their turn and the steering eases back, as the full sum below would have it.
      easeSteering(0.0f, dt);
    } else if (hasLast_ && dt > 0.0f) {
      const float along = glm::dot(pos - lastPosition_, fwd);
      wheelSpin_ = wrapped(wheelSpin_ + along / std::max(look.wheelRadius, 0.05f), 2.0f * glm::pi<float>());
      // Turning: the signed yaw change between frames, + to the right (towards +X from +Z).
      const glm::vec2 a(lastForward_.x, lastForward_.z), b(fwd.x, fwd.z);
      const float cross = a.y * b.x - a.x * b.y, along2 = glm::dot(a, b);
      const float yaw = cross == 0.0f && along2 > 0.0f ? cross : glm::degrees(std::atan2(cross, along2));  // straight on: none
      const float moving = std::abs(along) > 1e-4f ? (along > 0 ? 1.0f : -1.0f) : 0.0f;
      const float target = std::clamp(moving * yaw / dt * kSteerPerYawRate, -kMaxSteer, kMaxSteer);
      easeSteering(target, dt);
    }
    lastPosition_ = pos;
    lastForward_ = fwd;
    hasLast_ = true;
  }
  // Standing straight with no indicator, every frame until it moves is as this one. A car on the
  // move stands through single frames with no physics step: it waits for a second one.
  if (stood && stoodBefore_ && indicator_ == 0 && steerAngle_ == 0.0f) idleHooksUntilMoved(kLateFrameHook);
  stoodBefore_ = stood;
}

void CarVisual::appendParts(std::vector<VisualPart>& out) const {
  const BodyShape b = shapeOf(look);
  const float L = look.length, W = look.width, H = look.height, r = look.wheelRadius;
  const float lowerHeight = b.belt - kClearance;
  const glm::mat4 I(1.0f);
  auto box = [&](glm::vec3 c, glm::vec3 s, glm::vec3 color) { out.push_back(makePart(MeshShape::Box, c, s, color)); };

  box({0, kClearance + lowerHeight * 0.5f, 0}, {W, lowerHeight, L}, look.paint);
  // Cabin in paint; a slightly wider, lower band of glass through it shows as windows all round.
  const float cabinHeight = H - b.belt, cabinLen = L * b.cabinLength, cabinZ = L * b.cabinCenter;
  box({0, b.belt + cabinHeight * 0.5f, cabinZ}, {W * 0.86f, cabinHeight, cabinLen}, look.paint);
  box({0, b.belt + cabinHeight * 0.45f, cabinZ}, {W * 0.88f, cabinHeight * 0.62f, cabinLen * 1.03f}, look.glass);
  // Bumpers, grille and lights.
  box({0, kClearance + 0.12f, L * 0.5f}, {W * 0.98f, 0.2f, 0.14f}, look.trim);
  box({0, kClearance + 0.12f, -L * 0.5f}, {W * 0.98f, 0.2f, 0.14f}, look.trim);
  box({0, b.belt - 0.22f, L * 0.5f + 0.005f}, {W * 0.36f, 0.14f, 0.02f}, look.trim);
  for (float side : {-1.0f, 1.0f}) {
    box({side * (W * 0.5f - 0.28f), b.belt - 0.17f, L * 0.5f + 0.01f}, {0.32f, 0.11f, 0.03f}, palette::kHeadlight);
    box({side * (W * 0.5f - 0.22f), b.belt - 0.15f, -L * 0.5f - 0.01f}, {0.26f, 0.10f, 0.03f}, palette::kTailLight);
    box({side * (W * 0.5f + 0.06f), b.belt + 0.05f, cabinZ + cabinLen * 0.5f - 0.05f}, {0.12f, 0.09f, 0.16f},
        look.paint);
  }
  if (indicator_ != 0 && blinkClock_ < kBlinkPeriod / 2) {
    const float side = indicator_ < 0 ? -1.0f : 1.0f;  // the car's left is -X
    for (float end : {-1.0f, 1.0f})
      box({side * (W * 0.5f - 0.04f), b.belt - 0.16f, end * (L * 0.5f - 0.02f)}, {0.1f, 0.1f, 0.1f}, kIndicatorAmber);
  }
  if (look.flags) {
    for (float side : {-1.0f, 1.0f}) {
      const glm::vec3 base(side * (W * 0.5f - 0.15f), b.belt, L * 0.5f - 0.35f);
      out.push_back(makePart(MeshShape::Cylinder, base + glm::vec3(0, 0.2f, 0), {0.025f, 0.4f, 0.025f}, palette::kRim));
      box(base + glm::vec3(side * 0.11f, 0.33f, 0), {0.22f, 0.13f, 0.01f},
          side < 0 ? palette::kCarRed : palette::kCarWhite);
    }
  }

  // Wheels: the front pair steers.
  const float axleZ = L * 0.5f - std::max(0.75f, r * 2.3f);
  for (float side : {-1.0f, 1.0f}) {
    for (float end : {-1.0f, 1.0f}) {
      glm::mat4 frame = glm::translate(I, {side * (W * 0.5f - 0.12f), r, end * axleZ});
      if (end > 0) frame = glm::rotate(frame, glm::radians(steerAngle_), {0, 1, 0});
      appendWheel(frame, r, wheelSpin_, out);
    }
  }
}

void CarVisual::appendDoorParts(std::vector<VisualPart>& out) const {
  const BodyShape b = shapeOf(look);
  const float len = doorLength(), lower = b.belt - kClearance, upper = (look.height - b.belt) * 0.62f;
  out.push_back(makePart(MeshShape::Box, {-0.03f, lower * 0.5f, -len * 0.5f}, {0.06f, lower, len}, look.paint));
  out.push_back(makePart(MeshShape::Box, {-0.02f, lower + upper * 0.5f, -len * 0.5f}, {0.03f, upper, len * 0.92f},
                         look.glass));
  out.push_back(makePart(MeshShape::Box, {-0.07f, lower - 0.1f, -len + 0.15f}, {0.04f, 0.04f, 0.16f}, look.trim));
}

}  // namespace platform
