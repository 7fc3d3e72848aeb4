/*
 * Advances a vehicle on flat ground: steering first, then speed, then motion in sub-steps, each of
 * which turns, travels, is pushed out of obstacles and is held to the limits. Steering therefore
 * works from the speed the last step left, and motion from the new one. A touch raises hit_, which
 * together with the speed decides whether the next step may skip asking the obstacles.
 */
#include "platform/kits/ArcadeVehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr float kGravity = 9.81f;
constexpr int kMaxPushes = 8;
constexpr int kResolvePasses = 3;

std::string number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", double(v));
  return buffer;
}

/// Moves v toward 0 by at most `amount`.
float towardZero(float v, float amount) { return v > 0.0f ? std::max(v - amount, 0.0f) : std::min(v + amount, 0.0f); }

}  // namespace

// Works on its own copy, so the caller's settings stay as they were. The constructor and
// setSettings store what they are given, while the model divides by topSpeed, timeToTopSpeed and
// wheelBase, so run settings through here first.
VehicleSettings checkedVehicleSettings(VehicleSettings s, const std::string& name, Log& log) {
  const VehicleSettings defaults;
  auto positive = [&](float& value, float fallback, const char* field) {
    // NaN fails the comparison and infinity the finite test, so both fall back as zero and
    // negatives do.
    if (value > 0.0f && std::isfinite(value)) return;
    log.info("Vehicle settings of " + name + ": " + field + " must be above 0, not " + number(value) + "; using " +
             number(fallback));
    value = fallback;
  };
  positive(s.mass, defaults.mass, "mass");
  positive(s.topSpeed, defaults.topSpeed, "topSpeed");
  positive(s.timeToTopSpeed, defaults.timeToTopSpeed, "timeToTopSpeed");
  positive(s.reverseSpeed, defaults.reverseSpeed, "reverseSpeed");
  positive(s.brakeDeceleration, defaults.brakeDeceleration, "brakeDeceleration");
  positive(s.handbrakeDeceleration, defaults.handbrakeDeceleration, "handbrakeDeceleration");
  positive(s.wheelBase, defaults.wheelBase, "wheelBase");
  positive(s.steerRate, defaults.steerRate, "steerRate");
  positive(s.halfExtents.x, defaults.halfExtents.x, "halfExtents.x");
  positive(s.halfExtents.y, defaults.halfExtents.y, "halfExtents.y");
  positive(s.halfExtents.z, defaults.halfExtents.z, "halfExtents.z");
  return s;
}

glm::vec3 ArcadeVehicle::heading() const {
  const float r = glm::radians(yaw);
  return {std::sin(r), 0.0f, std::cos(r)};
}

void ArcadeVehicle::step(float seconds, const VehicleInput& input, VehicleObstacles* obstacles) {
  hit_ = false;
  // Written as a negation so that NaN returns too; such a step changes nothing but hit_.
  if (!(seconds > 0.0f)) return;
  updateSteering(seconds, std::clamp(input.steering, -1.0f, 1.0f));
  updateSpeed(seconds, input);
  // Standing where nothing pushed it last time: nothing to move or to ask. Whatever moves into
  // it is pushed out by its own step.
  const bool standing = speed == 0.0f && clearAt_ && position == clearPosition_ && yaw == clearYaw_;
  if (standing) {
    keepWithinLimits();
  } else {
    // Sub-steps short enough that no obstacle can be skipped over.
    const float reach = 0.5f * std::min(settings_.halfExtents.x, settings_.halfExtents.z);
    // With the default box the reach is 0.45 m, so 25 m/s over 0.1 s covers 2.5 m in 6 sub-steps.
    // The lower bound of 1 lets obstacles push a vehicle that has no speed.
    const int steps = std::clamp(int(std::ceil(std::abs(speed) * seconds / std::max(reach, 0.05f))), 1, 64);
    for (int i = 0; i < steps; ++i) move(seconds / float(steps), obstacles);
  }
  // A clamp to the limits in the standing branch also raises hit_, so the next step asks the
  // obstacles again at the new place.
  clearAt_ = speed == 0.0f && !hit_;
  clearPosition_ = position;
  clearYaw_ = yaw;

  if (settings_.maxLean == 0.0f) {  // a car: it never leans
    lean_ = 0.0f;
    return;
  }
  // The lean balances gravity against the turn: at 10 m/s, 5 degrees of steering and a 1.4 m wheel
  // base it wants about 32.5 degrees, which a maxLean of 30 cuts to 30.
  const float curvature = std::tan(glm::radians(steerAngle_)) / settings_.wheelBase;
  const float wanted = glm::degrees(std::atan(speed * speed * curvature / kGravity));
  lean_ = std::clamp(wanted, -settings_.maxLean, settings_.maxLean);
}

// Reversing narrows the angle as well. With the defaults, 12.5 m/s is half of top speed and gives
// 34 - 28 * 0.5 = 20 degrees.
float ArcadeVehicle::widestSteer() const {
  const float fraction = std::clamp(std::abs(speed) / settings_.topSpeed, 0.0f, 1.0f);
  return settings_.maxSteerAngle + (settings_.steerAngleAtTopSpeed - settings_.maxSteerAngle) * fraction;
}

void ArcadeVehicle::setSteerAngle(float degrees) {
  const float widest = std::abs(widestSteer());
  steerAngle_ = std::isfinite(degrees) ? std::clamp(degrees, -widest, widest) : 0.0f;
}

void ArcadeVehicle::updateSteering(float seconds, float steering) {
  const float target = steering * widestSteer();
  // The wheels close a share of the remaining gap: 20% in 0.05 s at the default rate. Capping the
  // share at 1 keeps a long step from overshooting the target.
  const float t = std::clamp(settings_.steerRate * seconds, 0.0f, 1.0f);
  steerAngle_ += (target - steerAngle_) * t;
}

void ArcadeVehicle::updateSpeed(float seconds, const VehicleInput& input) {
  const float throttle = std::clamp(input.throttle, -1.0f, 1.0f);
  const float brake = std::clamp(input.brake, 0.0f, 1.0f);
  const float accel = settings_.topSpeed / settings_.timeToTopSpeed;
  constexpr float kStill = 0.3f;  // m/s under which the other pedal starts the other way
  // The handbrake overrides both pedals, so throttle cannot creep the vehicle forward against it.
  if (input.handbrake) {
    speed = towardZero(speed, settings_.handbrakeDeceleration * seconds);
    return;
  }
  if (brake > 0.0f) speed = towardZero(speed, settings_.brakeDeceleration * brake * seconds);
  if (throttle > 0.0f) {
    // Throttle against the motion brakes until the speed is within kStill, then drives the other
    // way. A pressed brake blocks that drive but adds to this braking.
    if (speed < -kStill)
      speed = towardZero(speed, settings_.brakeDeceleration * throttle * seconds);
    else if (brake == 0.0f)
      speed = std::min(speed + accel * throttle * seconds, settings_.topSpeed);
  } else if (throttle < 0.0f) {
    if (speed > kStill)
      speed = towardZero(speed, settings_.brakeDeceleration * -throttle * seconds);
    else if (brake == 0.0f)
      speed = std::max(speed + accel * throttle * seconds, -settings_.reverseSpeed);
  } else if (brake == 0.0f) {
    speed = towardZero(speed, settings_.rollingDeceleration * seconds);
  }
  speed = std::clamp(speed, -settings_.reverseSpeed, settings_.topSpeed);
}

void ArcadeVehicle::move(float seconds, VehicleObstacles* obstacles) {
  // Negative speed flips the yaw rate, so backing up with the wheels to the right swings the nose
  // left.
  const float yawRate = speed / settings_.wheelBase * std::tan(glm::radians(steerAngle_));
  yaw += glm::degrees(yawRate * seconds);
  // Within half a turn the remainder is the yaw itself, exactly: no call for it.
  if (!(std::abs(yaw) <= 180.0f)) yaw = std::remainder(yaw, 360.0f);
  position += heading() * (speed * seconds);
  position.y = 0.0f;
  if (obstacles) resolve(*obstacles);
  keepWithinLimits();
}

// Asks again after each push, since leaving one obstacle can put the box into another.
void ArcadeVehicle::resolve(VehicleObstacles& obstacles) {
  VehicleObstacles::Push pushes[kMaxPushes];
  for (int pass = 0; pass < kResolvePasses; ++pass) {
    const glm::vec3 center = position + glm::vec3(0.0f, settings_.boxHeight, 0.0f);
    const int n = obstacles.pushesFor(center, yaw, settings_.halfExtents, pushes, kMaxPushes);
    if (n == 0) return;
    hit_ = true;
    // The deepest first: it decides where the vehicle ends up.
    const auto* deepest = std::max_element(pushes, pushes + n, [](const auto& a, const auto& b) { return a.depth < b.depth; });
    glm::vec3 normal{deepest->normal.x, 0.0f, deepest->normal.z};
    const float flat = glm::length(normal);
    if (flat < 0.5f) return;  // pushed from above or below: nothing to do on flat ground
    normal /= flat;
    // Only the horizontal part of the push is used, so it is lengthened to clear the same depth:
    // 0.2 m along a normal with a flat length of 0.8 becomes 0.25 m. The extra millimetre keeps
    // the box from still touching.
    position += normal * (deepest->depth / flat + 1e-3f);
    glm::vec3 velocity = heading() * speed;
    const float into = glm::dot(velocity, normal);
    // Only speed going into the obstacle is removed. Head-on at 10 m/s with restitution 0.1, the
    // vehicle ends up backing off at 1 m/s.
    if (into < 0.0f) velocity -= normal * (into * (1.0f + std::clamp(settings_.restitution, 0.0f, 1.0f)));
    // Speed exists only along the heading, so the sideways rest is dropped: 10 m/s into a wall at
    // 45 degrees leaves 4.5.
    speed = glm::dot(velocity, heading());
  }
}

// Runs after resolve, so the limits win over a push. The z bounds sit in limits.y and limits.w.
void ArcadeVehicle::keepWithinLimits() {
  const glm::vec3 before = position;
  position.x = std::clamp(position.x, limits.x, limits.z);
  position.z = std::clamp(position.z, limits.y, limits.w);
  if (position != before) {
    hit_ = true;
    speed = 0.0f;
  }
}

}  // namespace platform
