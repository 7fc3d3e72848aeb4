#pragma once
#include "platform/core/Component.h"

namespace platform {
class GameObject;
class RequiredReferences;
}

/// Turns `playerCamera` about the vertical axis as the player drags ("Mouse X"), within limits
/// and with optional smoothing.
class CameraSmoothRotation : public platform::Component {
 public:
  platform::GameObject* playerCamera = nullptr;
  float rotationSpeed = 5.0f;  ///< degrees per frame per unit of drag
  bool useSmoothness = true;
  float smoothValue = 1.0f;  ///< fraction of the remaining turn made each frame
  bool useLimits = true;
  float x_MinLimit = 0.0f;
  float x_MaxLimit = 0.0f;
  float y_MinLimit = 0.0f;  ///< degrees
  float y_MaxLimit = 0.0f;  ///< degrees

  /// One correction of 360 toward -360..360, then clamped to min..max.
  static float ClampAngle(float angle, float min, float max);

  /// Every reference above that the scene must set.
  void listRequiredReferences(platform::RequiredReferences& out) const override;

 protected:
  void onFrame() override;

 private:
  [[maybe_unused]] float rotationX = 0.0f;
  float rotationY = 0.0f;  ///< the wanted yaw, degrees
  [[maybe_unused]] float old_RotationY = 0.0f;
};
