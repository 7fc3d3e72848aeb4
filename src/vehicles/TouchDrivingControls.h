#pragma once
#include "platform/core/Component.h"

class DriveVehicle;

namespace platform {
class GameObject;
class HoldButton;
}  // namespace platform

/// The on-screen controls of walking and driving, shown only where they apply: in touch mode,
/// while a level is in play (confirmed, not paused, not ended), the get-in button while the
/// hero is on foot, and the pedals, the steering and the get-out button while he sits in a
/// vehicle. The stick steps aside while he is in or boarding one (the dialogs hide it too). With the keyboard, a line of text tells the key instead. The held pedals and
/// steering feed the control hub's driving inputs.
class TouchDrivingControls : public platform::Component {
 public:
  DriveVehicle* boarding = nullptr;
  platform::GameObject* onFootControls = nullptr;   ///< holds the get-in button
  platform::GameObject* drivingControls = nullptr;  ///< the pedals, the steering, the get-out button
  platform::GameObject* keyHint = nullptr;          ///< a text: "F: get in" and so on
  platform::GameObject* getInButton = nullptr;
  platform::HoldButton* accelerator = nullptr;
  platform::HoldButton* brake = nullptr;
  platform::HoldButton* steerLeft = nullptr;
  platform::HoldButton* steerRight = nullptr;

 protected:
  void onFrame() override;
  void onDisable() override;

 private:
  bool hidesStick_ = false;
};
