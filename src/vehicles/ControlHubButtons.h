#pragma once
#include "platform/core/Component.h"

class GamePlayScript;

/// The control hub's on-screen get-in and get-out buttons, bound by the scene. Both obey the
/// hub's 3-second lockout; a get-in press in level 2 also sends the gameplay controller's
/// on-foot destination indicator to the `RestuarentPoint` of its level-2 entrance zone.
class ControlHubButtons : public platform::Component {
 public:
  GamePlayScript* gamePlayScript = nullptr;

  void GetInButton_OnClick();
  void GetOutButton_OnClick();
};
