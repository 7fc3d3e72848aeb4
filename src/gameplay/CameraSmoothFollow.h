#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/SettledFrame.h"

namespace platform {
class GameObject;
class RequiredReferences;
}

/// Keeps its camera `distance` behind and `height` above the target, turning and rising after
/// it with damping, and looking at it. Runs after every other per-frame update; once a frame
/// has left the camera as it was, the frames after it that start from the same do nothing.
class CameraSmoothFollow : public platform::Component {
 public:
  platform::GameObject* target = nullptr;
  float distance = 10.0f;        ///< world units, measured horizontally
  float height = 5.0f;           ///< world units above the target
  float rotationDamping = 0.0f;  ///< per second
  float heightDamping = 0.0f;    ///< per second
  /// Share of `rotationDamping` used when the player asked for reduced camera motion.
  static constexpr float kReducedMotionTurn = 0.5f;

  /// Every reference above that the scene must set.
  void listRequiredReferences(platform::RequiredReferences& out) const override;

 protected:
  void onLateFrame() override;

 private:
  /// All that a frame's follow is worked out from.
  struct Inputs {
    const platform::GameObject* target = nullptr;
    uint32_t targetVersion = 0, cameraVersion = 0;
    float dt = 0.0f, distance = 0.0f, height = 0.0f, turnRate = 0.0f, heightDamping = 0.0f;
    bool operator==(const Inputs&) const = default;
  };
  platform::SettledFrame<Inputs> settled_;
};
