#pragma once
#include "platform/core/Component.h"

class GamePlayScript;

namespace platform {
class GameObject;
}

/// The control hub's on-screen get-in and get-out buttons, bound by the scene. Both obey the
/// hub's 3-second lockout; a get-in press in level 2 also sends the on-foot destination
/// indicator to the restaurant.
class ControlHubButtons : public platform::Component {
 public:
  GamePlayScript* gamePlayScript = nullptr;
  /// The restaurant's entrance point of level 2, where the indicator points after a get-in press.
  platform::GameObject* RestuarentPoint = nullptr;

  void GetInButton_OnClick();
  void GetOutButton_OnClick();
};
