#pragma once
#include "platform/core/Component.h"
#include "platform/kits/VehicleCamera.h"

namespace platform {

class GameObject;

/// What a vehicle shows to whoever boards it; on the vehicle's root. The points are children
/// of the vehicle, so they move with it.
///
/// `driverAboard`: the vehicle's own driver figure (if it has one) sits in the seat while it is
/// set; clearing it, as a hero getting in does, takes the figure out (see CarParts and
/// BikeParts for how). The figure is not put back. Until one of the two is set, the parts have
/// nothing to do each frame and are left out of the frame's walk.
class VehicleParts : public Component {
 public:
  GameObject* handleTrigger = nullptr;  ///< where a boarding hero stands; carries the trigger
  GameObject* sitPoint = nullptr;       ///< where he sits (his feet origin while seated)
  VehicleCameraSettings cameraSettings;
  bool driverAboard() const { return driverAboard_; }
  void setDriverAboard(bool aboard);
  GameObject* driverFigure() const { return driverFigure_; }
  /// The vehicle's own driver; may be null.
  void setDriverFigure(GameObject* figure);

  /// True once the own driver has been taken out of the seat.
  bool driverOut() const { return driverOut_; }

 protected:
  void onFrame() override;
  /// Takes `driverFigure` out of the seat, once, the first frame `driverAboard` is clear.
  virtual void takeDriverOut(GameObject& figure) = 0;

 private:
  bool driverAboard_ = false;
  GameObject* driverFigure_ = nullptr;
  bool driverOut_ = false;
};

}  // namespace platform
