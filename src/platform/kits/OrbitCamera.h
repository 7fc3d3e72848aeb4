#pragma once
#include "platform/core/Component.h"

namespace platform {

class GameObject;

/// How an orbit camera circles its target.
struct OrbitCameraSettings {
  float distance = 7.0f;         ///< world units from the target, measured horizontally
  float height = 2.2f;           ///< world units above the target's position
  float lookHeight = 0.7f;       ///< world units above the target's position that the camera looks at
  float turnSpeed = 18.0f;       ///< degrees per second of scaled time it circles by itself (a turntable)
  float dragDegrees = 4.0f;      ///< degrees per unit of the "Mouse X" axis (a drag or the right stick)
  float idleAfterDrag = 1.5f;    ///< seconds of scaled time after a drag before it circles again
};

/// Circles its object (a camera) around a target, looking at it, as a turntable does; a drag
/// turns it by hand and the circling goes on a moment after the drag ends.
class OrbitCamera : public Component {
 public:
  OrbitCamera() = default;
  explicit OrbitCamera(OrbitCameraSettings settings) : settings(settings) {}

  OrbitCameraSettings settings;
  GameObject* target = nullptr;
  /// Degrees about the vertical axis; 0 looks at the target along +Z from behind it.
  float yaw = 0.0f;

  /// Puts the camera where `yaw` says, looking at the target; nothing without one.
  void place();

 protected:
  void onStart() override { place(); }
  void onLateFrame() override;

 private:
  float sinceDrag_ = 1e9f;
};

}  // namespace platform
