#include "platform/kits/CameraRig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

float yawOf(const GameObject& o) {
  const glm::vec3 f = o.forward();
  return std::atan2(f.x, f.z);
}

glm::quat yawRotation(float radians) { return glm::angleAxis(radians, glm::vec3(0, 1, 0)); }

}  // namespace

void CameraRig::onStart() {
  if (!target) return;
  gameObject().setRotation(yawRotation(yawOf(*target)));
  gameObject().setPosition(target->position());
}

void CameraRig::onFrame() {
  if (!target) return;
  GameObject& rig = gameObject();
  const Input& in = scene().input();
  const float dt = time().deltaTime();
  const bool steering = in.axis("Horizontal") != 0.0f || in.axis("Vertical") != 0.0f;
  Inputs inputs{target, target->transformVersion(), rig.transformVersion(), dt, settleDamping, steering};
  // The last frame worked from the same and moved nothing: this one would do the same.
  if (settled_.repeats(inputs)) return;
  bool changed = false;
  bool dtFree = false;
  // A root takes the figures as given, so writing the same ones again would change nothing.
  const glm::vec3 at = target->position();
  if (rig.parent() || rig.localPosition() != at) {
    rig.setPosition(at);
    changed = true;
  }
  if (dt > 0.0f && !steering) {
    const float from = yawOf(rig);
    const float delta = std::remainder(yawOf(*target) - from, 2.0f * glm::pi<float>());
    // Even the whole of the turn left is lost in rounding: so is any share of it, whatever the time.
    dtFree = from + delta == from;
    const glm::quat turned = yawRotation(from + delta * std::clamp(settleDamping * dt, 0.0f, 1.0f));
    if (rig.parent() || rig.localRotation() != glm::normalize(turned)) {
      rig.setRotation(turned);
      changed = true;
    }
  }
  settled_.note(inputs, !changed, dtFree);
}

}  // namespace platform
