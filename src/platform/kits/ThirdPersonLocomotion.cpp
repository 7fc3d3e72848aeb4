/*
 * Walks a character by steering its rigid body from the stick axes. Each physics step turns the
 * input into a direction on the ground relative to the camera, moves velocity_ toward it within
 * the acceleration limit, writes that to the body and turns the object to match. velocity_ carries
 * over between steps and is not read back from the body, so speed_ is the commanded speed, even
 * against a wall.
 */
#include "platform/kits/ThirdPersonLocomotion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {

// Yaw 0 faces +Z and 90 faces +X, matching the rotation about +Y set in onPhysicsStep.
float yawOf(glm::vec3 forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

float turnToward(float from, float to, float maxDegrees) {
  // Takes the short way round: from 170 to -170 the difference of -340 becomes +20.
  float delta = std::remainder(to - from, 360.0f);
  delta = std::clamp(delta, -maxDegrees, maxDegrees);
  return from + delta;
}

}  // namespace

void ThirdPersonLocomotion::onStart() {
  const LocomotionSettings defaults;
  auto positive = [&](float& value, float fallback, const char* field) {
    // NaN fails the first test too, so it also gets the default.
    if (value > 0.0f && std::isfinite(value)) return;
    log().info(std::string("Locomotion settings of ") + gameObject().name() + ": " + field + " must be above 0, not " +
               std::to_string(value) + "; using " + std::to_string(fallback));
    value = fallback;
  };
  positive(settings.walkSpeed, defaults.walkSpeed, "walkSpeed");
  positive(settings.runSpeed, defaults.runSpeed, "runSpeed");
  positive(settings.turnSpeed, defaults.turnSpeed, "turnSpeed");
  positive(settings.acceleration, defaults.acceleration, "acceleration");
  body_ = gameObject().getComponent<RigidBody>();
  animator_ = gameObject().getComponent<Animator>();
}

void ThirdPersonLocomotion::onDisable() {
  velocity_ = glm::vec3(0.0f);
  speed_ = 0.0f;
  // Comes after speed_ is cleared, since animate sends that value.
  if (animator_) animate(false);
}

glm::vec3 ThirdPersonLocomotion::wantedDirection(float& deflection) const {
  const Input& in = scene().input();
  glm::vec2 stick{in.axis("Horizontal"), in.axis("Vertical")};
  // A full diagonal (1, 1) has length 1.41 and is capped at 1.
  deflection = std::min(glm::length(stick), 1.0f);
  // Returns before normalize, which would divide by zero on a centred stick.
  if (deflection < 1e-3f) return glm::vec3(0.0f);
  stick = glm::normalize(stick);
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  if (camera) {
    forward = camera->forward();
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0.0f, 0.0f, 1.0f);
  }
  const glm::vec3 right{forward.z, 0.0f, -forward.x};
  return glm::normalize(forward * stick.y + right * stick.x);
}

void ThirdPersonLocomotion::onPhysicsStep() {
  if (!body_ || body_->isKinematic()) return;  // someone else moves him now
  const float dt = time().deltaTime();
  float deflection = 0.0f;
  const glm::vec3 direction = wantedDirection(deflection);
  const bool running = deflection >= settings.runDeflection || scene().input().keyHeld(Key::LeftShift);
  const float wantedSpeed = deflection * (running ? settings.runSpeed : settings.walkSpeed);
  const glm::vec3 wanted = direction * std::min(wantedSpeed, running ? settings.runSpeed : settings.walkSpeed);

  const glm::vec3 change = wanted - velocity_;
  const float maxChange = settings.acceleration * dt;
  // Limits the change as a vector, so reversing takes time too; at 20 m/s² a 0.02 s step allows
  // 0.4 m/s.
  velocity_ += glm::length(change) > maxChange ? glm::normalize(change) * maxChange : change;
  // The body keeps its own fall; walking sets only the ground velocity.
  body_->velocity.x = velocity_.x;
  body_->velocity.z = velocity_.z;
  speed_ = glm::length(velocity_);

  // With no input the facing is kept; a zero direction would read as yaw 0.
  if (glm::length(direction) > 0.0f) {
    GameObject& o = gameObject();
    const float yaw = turnToward(yawOf(o.forward()), yawOf(direction), settings.turnSpeed * dt);
    o.setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  }
  if (animator_) animate(running && speed_ > settings.walkSpeed);
}

void ThirdPersonLocomotion::animate(bool running) {
  animator_->setFloat("Speed", speed_);
  animator_->setBool("Running", running);
}

}  // namespace platform
