/*
 * Places the camera behind its target once per late frame. The chosen view gives distance, height
 * and tilt, while a smoothed yaw, kept between frames, gives the side to stand on. A change of
 * target drops both the smoothed yaw and the chosen view before either is used.
 */
#include "platform/kits/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace platform {

namespace {

float yawOf(const GameObject& o) {
  const glm::vec3 f = o.forward();
  // 0 faces +z and 90 faces +x, which matches the turn about y that `onLateFrame` makes from this
  // angle.
  return glm::degrees(std::atan2(f.x, f.z));
}

float turnToward(float from, float to, float t) {
  float delta = std::fmod(to - from, 360.0f);
  // From 350 to 10 the difference is -340, which becomes 20, so the turn takes the short way
  // round. The result may pass 360 (here up to 370); fmod allows for that on the next call.
  if (delta < -180.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return from + delta * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void VehicleCamera::apply(const VehicleCameraSettings& settings) {
  views = settings.views;
  distance = settings.distance;
  height = settings.height;
  angle = settings.angle;
}

void VehicleCamera::nextView() {
  if (views.empty()) return;
  // With two views the index runs -1, 0, 1 and back to -1.
  current_ = current_ + 1 >= int(views.size()) ? -1 : current_ + 1;
}

CameraView VehicleCamera::view() const {
  // The list may have been replaced by a shorter one since the index was chosen; the vehicle's own
  // view then stands in.
  if (current_ >= 0 && current_ < int(views.size())) return views[size_t(current_)];
  return {distance, height, angle};
}

void VehicleCamera::onLateFrame() {
  if (!target) return;
  if (target != lastTarget_) {  // a new vehicle: start behind it, in its own view
    hasYaw_ = false;
    current_ = -1;
  }
  lastTarget_ = target;
  if (scene().input().keyPressed(Key::C)) nextView();
  const CameraView v = view();
  const float wanted = yawOf(*target);
  // Players who asked for less camera motion get the turn after the vehicle at a gentler rate.
  const float damping = scene().screen().reducedMotion ? rotationDamping * kReducedMotionTurn : rotationDamping;
  // At 4 per second a step of 0.02 s closes 8% of the gap. The first frame on a target takes its
  // yaw at once instead of swinging over from the old one.
  yaw_ = hasYaw_ ? turnToward(yaw_, wanted, damping * time().deltaTime()) : wanted;
  hasYaw_ = true;

  const glm::vec3 at = target->position();
  const glm::vec3 back = glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1);
  GameObject& camera = gameObject();
  camera.setPosition(at - back * v.distance + glm::vec3(0, v.height, 0));
  camera.lookAt(at + glm::vec3(0, lookHeight, 0));
  // The tilt comes after `lookAt`, which sets the rotation anew and would discard it.
  camera.rotate({v.angle, 0.0f, 0.0f});
}

}  // namespace platform
