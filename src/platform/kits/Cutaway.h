#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

class GameObject;

struct CutawaySettings {
  /// Metres the inside reaches past the interior box on every side, so the cut starts as the
  /// target steps onto the threshold.
  float margin = 0.6f;
};

/// Lets a camera see into a building while its target is inside: the roof and every wall whose
/// outside faces the camera stop being drawn (their colliders stay). With the target outside,
/// the building is whole. Runs in onLateFrame, after the cameras have moved; with the target
/// outside, only when it or the building has moved.
class Cutaway : public Component {
 public:
  struct Wall {
    GameObject* object = nullptr;  ///< its mesh renderers and those of its children are switched
    glm::vec3 outward{0.0f};       ///< the wall's outside normal in this object's local space
  };

  Cutaway() = default;
  explicit Cutaway(CutawaySettings settings) : settings(settings) {}

  CutawaySettings settings;
  /// The inside as a box in this object's local space.
  glm::vec3 interiorCentre{0.0f};
  glm::vec3 interiorHalfSize{0.0f};
  GameObject* target = nullptr;
  /// The first of these that is active with an enabled camera is the one looking.
  std::vector<GameObject*> cameras;
  std::vector<Wall> walls;
  std::vector<GameObject*> roof;

  bool targetInside() const;
  /// True while the wall at that index is not drawn.
  bool wallHidden(size_t index) const { return index < hidden_.size() && hidden_[index]; }

 protected:
  void onLateFrame() override;

 private:
  const GameObject* lookingCamera() const;

  /// This object's world-to-local matrix, worked out again only when it has moved.
  const glm::mat4& worldToLocal() const;
  /// True when the target stood outside last frame and nothing has moved since: all is drawn
  /// and stays so.
  bool outsideAsBefore() const;

  std::vector<bool> hidden_;
  bool roofHidden_ = false;
  mutable glm::mat4 worldToLocal_{1.0f};
  mutable uint32_t worldToLocalVersion_ = 0;
  mutable bool worldToLocalKept_ = false;
  const GameObject* lastTarget_ = nullptr;  // the target and versions the last frame looked at
  uint32_t lastTargetVersion_ = 0, lastVersion_ = 0;
  bool looked_ = false;
};

}  // namespace platform
