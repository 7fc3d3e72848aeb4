#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class GameObject;
class PathMover;
}  // namespace platform

/// A motorcade car: drives its path when started, with its wheels spinning at a fixed rate.
class SplineMoveCarControllerScript : public platform::Component {
 public:
  /// The car's wheels; each carries a Spin.
  std::vector<platform::GameObject*> wheels;
  /// The car's own path mover, taken when the component first runs.
  platform::PathMover* sp = nullptr;

  void StartMovement();
  /// Halts the wheels and the car; bound by the scene to the end of the car's path.
  void Stop();
  /// Wheels at 150 degrees per second about their x axis.
  void EnableRotation();
  void StopRotation();

 protected:
  void onStart() override;
};
