#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/SettledFrame.h"

namespace platform {
class GameObject;
class RequiredReferences;
}

/// Turns `playerCamera` about the vertical axis as the player drags ("Mouse X"), within limits
/// and with optional smoothing. Once a frame has left the camera and the wanted yaw as they
/// were, the frames after it that start from the same do nothing.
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
  /// All that a frame's turn is worked out from.
  struct Inputs {
    const platform::GameObject* camera = nullptr;
    uint32_t cameraVersion = 0;
    float drag = 0.0f, rotationSpeed = 0.0f, smoothValue = 0.0f, minLimit = 0.0f, maxLimit = 0.0f, wanted = 0.0f;
    bool useSmoothness = false, useLimits = false;
    bool operator==(const Inputs&) const = default;
  };
  platform::SettledFrame<Inputs> settled_;
};
