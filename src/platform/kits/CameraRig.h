#pragma once
#include "platform/core/Component.h"

namespace platform {

class GameObject;

/// A point that stands where `target` stands, for a camera to orbit about: it takes the
/// target's position every frame (before the late frame, where cameras move) and the target's
/// yaw when it starts. While the player steers ("Horizontal" or "Vertical" off 0) the rig keeps
/// its yaw, so that input taken relative to the camera stays steady; once he lets go, the rig
/// turns after the target's yaw with `settleDamping` and the view settles behind him. A child
/// pivot turned by dragging turns the view about the target on top of that.
class CameraRig : public Component {
 public:
  GameObject* target = nullptr;
  float settleDamping = 2.0f;  ///< per second, while nobody steers

 protected:
  void onStart() override;
  void onFrame() override;
};

}  // namespace platform
