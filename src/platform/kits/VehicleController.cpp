/*
 * Couples the arcade model to the scene object. A physics step first takes over any outside move
 * of the object, picks the inputs by control status, steps the model, which asks for obstacles
 * through `pushesFor`, and writes the pose back only if it changed. `placedAt_` and
 * `placedRotation_` hold what the object last had and reveal outside moves; `movedTo_` and
 * `turnedTo_` hold what the model last gave and reveal a model at rest. `onFrame` deals with the
 * engine sound alone.
 */
#include "platform/kits/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/ControlHub.h"
#include "platform/kits/TrafficAgent.h"

namespace platform {

namespace {

float yawOf(const GameObject& o) {
  const glm::vec3 f = o.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

// Without an agent the vehicle counts as off, so its handbrake is held.
int VehicleController::controlStatus() const { return agent_ ? agent_->controlStatus() : TrafficAgent::kOff; }

void VehicleController::onStart() {
  // The settings are checked before the model gets its copy; changing `settings` later does not
  // pass through here again.
  settings = checkedVehicleSettings(settings, gameObject().name(), log());
  model_.setSettings(settings);
  agent_ = gameObject().getComponent<TrafficAgent>();
  contacts_.reserve(16);
  syncFromObject();
}

// Takes over place and heading only: the model's speed and steering stay as they were.
void VehicleController::syncFromObject() {
  GameObject& o = gameObject();
  model_.position = o.position();
  model_.yaw = yawOf(o);
  placedAt_ = o.position();
  placedRotation_ = o.rotation();
  // NaN equals nothing, itself included, so the unmoved test in `onPhysicsStep` cannot pass.
  movedTo_ = glm::vec3(std::numeric_limits<float>::quiet_NaN());  // the next step places it as the model says
}

VehicleInput VehicleController::playerInput() const {
  const Input& in = scene().input();
  VehicleInput v;
  // Keys and pedals add up, so both fully forward give 2, clamped to 1, and forward against
  // backward cancels out.
  v.throttle = std::clamp(in.axis("Vertical") + ControlHub::accelerationForward - ControlHub::accelerationBackward, -1.0f, 1.0f);
  v.steering = std::clamp(in.axis("Horizontal") + ControlHub::steering, -1.0f, 1.0f);
  v.handbrake = in.keyHeld(Key::Space);
  return v;
}

void VehicleController::resume(float speed, float steerAngle) {
  resting_ = false;
  // `rest` idled this hook; clearing the flag alone would not bring the steps back.
  wakeHooks(kPhysicsStepHook);
  syncFromObject();
  model_.speed = speed;
  model_.setSteerAngle(steerAngle);
}

void VehicleController::onPhysicsStep() {
  if (resting_) return;
  GameObject& o = gameObject();
  // The comparison is exact, so even the smallest move from outside counts. It comes before the
  // step, which would otherwise start from the old place and overwrite the new one.
  if (o.position() != placedAt_ || o.rotation() != placedRotation_) syncFromObject();
  model_.limits = limits;
  switch (controlStatus()) {
    case TrafficAgent::kPlayer: lastInput_ = playerInput(); break;
    case TrafficAgent::kAI: lastInput_ = input; break;
    case TrafficAgent::kEmpty: lastInput_ = {}; break;
    default: lastInput_ = {}; lastInput_.handbrake = true; break;
  }
  model_.step(time().deltaTime(), lastInput_, this);
  // Left alone when the model has not moved: its collider keeps its place.
  const glm::quat turn = bodyRotation();
  if (model_.position == movedTo_ && turn == turnedTo_) return;
  o.setPosition(model_.position);
  o.setRotation(turn);
  movedTo_ = model_.position;
  turnedTo_ = turn;
  // Read back from the object, not copied from the model, so that any rounding on the way in is
  // not taken for an outside move at the next step.
  placedAt_ = o.position();
  placedRotation_ = o.rotation();
}

void VehicleController::onFrame() {
  // The engine sounds while the player drives.
  const bool running = controlStatus() == TrafficAgent::kPlayer;
  if (!engineSound || (!running && !engineSound->isPlaying())) {
    // Silent (its pitch is set when it starts) until the agent hands it to the player.
    idleHooks(kFrameHook);
    return;
  }
  if (running != engineSound->isPlaying()) {
    if (running)
      engineSound->play();
    else
      engineSound->stop();
  }
  const float fraction = std::clamp(std::abs(model_.speed) / settings.topSpeed, 0.0f, 1.0f);
  // At half the top speed, forward or backing up, the default pitches give 0.8 + 1.2 * 0.5 = 1.4.
  engineSound->setPitch(idlePitch + (topPitch - idlePitch) * fraction);
}

glm::quat VehicleController::bodyRotation() const {
  return glm::angleAxis(glm::radians(model_.yaw), glm::vec3(0, 1, 0));
}

// Answers the model during its step: a box turned by `yaw` is tested against the solids around it,
// leaving out this object. At most `capacity` pushes are written and the rest dropped. `contacts_`
// is a member so that its memory is reused from call to call.
int VehicleController::pushesFor(glm::vec3 center, float yaw, glm::vec3 halfExtents, Push* out, int capacity) {
  WorldShape box;
  box.kind = ColliderShape::Box;
  box.center = center;
  box.axes = glm::mat3_cast(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  box.halfExtents = halfExtents;
  contacts_.clear();
  if (!world_) world_ = &PhysicsWorld::of(scene().engine());  // the engine's for good: found once
  world_->overlapSolidsWithBox(box, &gameObject(), contacts_);
  const int n = std::min(int(contacts_.size()), capacity);
  for (int i = 0; i < n; ++i) out[i] = {contacts_[size_t(i)].normal, contacts_[size_t(i)].depth};
  return n;
}

}  // namespace platform
