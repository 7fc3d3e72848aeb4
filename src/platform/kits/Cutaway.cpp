/*
 * Decides in each late frame whether the target is inside the building, then switches the roof and
 * the camera-facing walls to match. While the target is inside, the walls are judged anew each
 * frame, as the camera may move; once it is outside and all is drawn, transform versions let the
 * frame end early.
 */
#include "platform/kits/Cutaway.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/visual/MeshRenderer.h"

namespace platform {

namespace {

void setDrawn(GameObject& object, bool drawn) {
  for (auto* mesh : object.getComponents<MeshRenderer>()) mesh->setEnabled(drawn);
  for (auto* child : object.children()) setDrawn(*child, drawn);
}

}  // namespace

const glm::mat4& Cutaway::worldToLocal() const {
  const GameObject& building = gameObject();
  if (!worldToLocalKept_ || building.transformVersion() != worldToLocalVersion_) {
    // Reading the world transform makes any later move of the building or above it show.
    worldToLocal_ = glm::inverse(building.localToWorld());
    worldToLocalVersion_ = building.transformVersion();
    worldToLocalKept_ = true;
  }
  return worldToLocal_;
}

bool Cutaway::targetInside() const {
  if (!target) return false;
  // Testing in local space keeps the box aligned with the building however it is turned.
  const glm::vec3 local = glm::vec3(worldToLocal() * glm::vec4(target->position(), 1.0f)) - interiorCentre;
  const glm::vec3 reach = interiorHalfSize + glm::vec3(settings.margin);
  return std::fabs(local.x) <= reach.x && std::fabs(local.y) <= reach.y && std::fabs(local.z) <= reach.z;
}

const GameObject* Cutaway::lookingCamera() const {
  for (const GameObject* object : cameras) {
    if (!object || !object->activeInHierarchy()) continue;
    const Camera* camera = object->getComponent<Camera>();
    if (camera && camera->enabled()) return object;
  }
  return nullptr;
}

// An open roof or a changed number of walls also forces a full pass, as does the first frame.
bool Cutaway::outsideAsBefore() const {
  // The target's position read last frame makes any move of it or above it show in its version.
  return looked_ && !roofHidden_ && target == lastTarget_ && hidden_.size() == walls.size() &&
         gameObject().transformVersion() == lastVersion_ && (!target || target->transformVersion() == lastTargetVersion_);
}

void Cutaway::onLateFrame() {
  if (outsideAsBefore()) return;
  hidden_.resize(walls.size(), false);
  const bool inside = targetInside();
  const GameObject* camera = inside ? lookingCamera() : nullptr;
  for (size_t i = 0; i < walls.size(); ++i) {
    const Wall& wall = walls[i];
    if (!wall.object) continue;
    bool hide = false;
    // Without a looking camera, or with the target outside, hide stays false, so walls hidden
    // earlier are drawn again.
    if (camera) {
      const glm::vec3 normal = gameObject().transformDirection(wall.outward);
      // A wall at x = 5 facing +X is hidden from a camera at x = 9 and drawn for one at x = 2.
      hide = glm::dot(camera->position() - wall.object->position(), normal) > 0.0f;
    }
    // Renderers are touched only when the state flips.
    if (hide != hidden_[i]) setDrawn(*wall.object, !hide);
    hidden_[i] = hide;
  }
  if (inside != roofHidden_)
    for (GameObject* part : roof)
      if (part) setDrawn(*part, !inside);
  roofHidden_ = inside;
  looked_ = true;
  lastTarget_ = target;
  lastTargetVersion_ = target ? target->transformVersion() : 0;
  lastVersion_ = gameObject().transformVersion();
}

}  // namespace platform
