#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class GameObject;

/// One way of looking at a vehicle from behind.
struct CameraView {
  float distance = 7.0f;  ///< metres behind the vehicle, measured horizontally
  float height = 2.6f;    ///< metres above the vehicle's origin
  float angle = 8.0f;     ///< degrees the camera looks down beyond looking at the vehicle
};

/// What a vehicle asks of the vehicle camera; its parts component carries one. `views` are the
/// ones the player cycles through; the distance, height and angle are the view taken first.
struct VehicleCameraSettings {
  std::vector<CameraView> views;
  float distance = 7.0f;
  float height = 2.6f;
  float angle = 8.0f;
};

/// The follow camera of a driven vehicle: behind and above `target`, turning after its yaw
/// with `rotationDamping` and looking at it, tilted down by the view's angle. The view is the
/// vehicle's own (`distance`, `height`, `angle`) until `nextView()` (the key C, or the camera
/// button) takes the first of `views`, then the next, and after the last the vehicle's own
/// again. Setting the fields again every frame keeps the chosen view; a new target starts from
/// the vehicle's own view. Runs after every other per-frame update, in scaled time.
class VehicleCamera : public Component {
 public:
  GameObject* target = nullptr;
  float distance = 7.0f;
  float height = 2.6f;
  float angle = 8.0f;
  std::vector<CameraView> views;
  float rotationDamping = 4.0f;  ///< per second
  float lookHeight = 1.0f;       ///< metres above the target's origin that the camera aims at
  /// Share of `rotationDamping` used while the screen asks for reduced motion.
  static constexpr float kReducedMotionTurn = 0.5f;

  /// Takes the views and first view of a vehicle and starts from its first view.
  void apply(const VehicleCameraSettings& settings);
  /// Takes the next view; nothing when `views` is empty.
  void nextView();
  /// -1 for the vehicle's own view, else the index into `views`.
  int currentView() const { return current_; }
  /// The view in use this frame.
  CameraView view() const;

 protected:
  void onLateFrame() override;

 private:
  int current_ = -1;  // -1: the vehicle's first view, not one of the list
  float yaw_ = 0.0f;
  bool hasYaw_ = false;
  const GameObject* lastTarget_ = nullptr;
};

}  // namespace platform
