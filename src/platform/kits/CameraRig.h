#pragma once
#include "platform/core/Component.h"

namespace platform {

class GameObject;

/// A point that stands where `target` stands, for a camera to orbit about: it takes the
/// target's yaw once, when it starts, and its position every frame (before the late frame,
/// where cameras move). A child pivot turned by dragging then turns the view about the target.
class CameraRig : public Component {
 public:
  GameObject* target = nullptr;

 protected:
  void onStart() override;
  void onFrame() override;
};

}  // namespace platform
