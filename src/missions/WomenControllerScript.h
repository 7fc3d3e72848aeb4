#pragma once
#include "platform/core/Component.h"

namespace platform {
class Animator;
class GameObject;
class PathMover;
}  // namespace platform

/// The wife: she brings the food from the kitchen along her path and puts it on the table; the
/// level is complete 5 s after that.
class WomenControllerScript : public platform::Component {
 public:
  /// Carries her to the table; the scene binds PlaceFood to the end of its path.
  platform::PathMover* sp = nullptr;
  /// Receives "walk" and "place".
  platform::Animator* animator = nullptr;
  /// The food on the table, shown by PlaceFood.
  platform::GameObject* Food = nullptr;
  /// The tray in her hands, shown by StartFood and hidden by PlaceFood.
  platform::GameObject* FoodHand = nullptr;

  /// Tray in hand, she sets off along her path from its start (again, if she was under way).
  void StartFood();
  /// The food goes from her hands onto the table, and the level's completion is scheduled on
  /// this component.
  void PlaceFood();

  void listRequiredReferences(platform::RequiredReferences& out) const override;
};
