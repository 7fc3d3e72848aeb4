#pragma once
#include "platform/core/Component.h"

namespace platform {
class Animator;
class GameObject;
class PathMover;
struct WaypointPath;
}  // namespace platform
class CarDoorAnimation;

/// The president: walks his path to the car and is seated there at the end of every path.
class PresidentControllerScript : public platform::Component {
 public:
  /// The president's own path mover, taken when the component first runs.
  platform::PathMover* pathMover = nullptr;
  /// Takes the bools "walk" and "car".
  platform::Animator* animator = nullptr;
  /// The seat in the car, where the president is put once he has reached it.
  platform::GameObject* point = nullptr;
  /// The door of his car.
  CarDoorAnimation* cardooranimatio = nullptr;

  /// Walks the current path from its start.
  void Move();
  /// Walks `path` from its start (the drop-off's walk away from the car).
  void ChangePath(platform::WaypointPath path);
  /// 1 s after the end of a path: stops the mover and puts him on `point`.
  platform::Sequence PositionChange();

  void listRequiredReferences(platform::RequiredReferences& out) const override;

 protected:
  void onStart() override;

 private:
  /// The end-of-path steps: the "car" animation, the door, the seat.
  void LastPoint();
};
