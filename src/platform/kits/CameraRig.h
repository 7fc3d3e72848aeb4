#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/SettledFrame.h"

namespace platform {

class GameObject;

/// A point that stands where `target` stands, for a camera to orbit about: it takes the
/// target's position every frame (before the late frame, where cameras move) and the target's
/// yaw when it starts. While the player steers ("Horizontal" or "Vertical" off 0) the rig keeps
/// its yaw, so that input taken relative to the camera stays steady; once he lets go, the rig
/// turns after the target's yaw with `settleDamping` and the view settles behind him. A child
/// pivot turned by dragging turns the view about the target on top of that. Once a frame has
/// left the rig as it was, the frames after it that start from the same do nothing, so what
/// follows the rig can rest too.
class CameraRig : public Component {
 public:
  GameObject* target = nullptr;
  float settleDamping = 2.0f;  ///< per second, while nobody steers

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  /// All that a frame's follow is worked out from.
  struct Inputs {
    const GameObject* target = nullptr;
    uint32_t targetVersion = 0, rigVersion = 0;
    float dt = 0.0f, settleDamping = 0.0f;
    bool steering = false;
    bool operator==(const Inputs&) const = default;
  };
  SettledFrame<Inputs> settled_;
};

}  // namespace platform
