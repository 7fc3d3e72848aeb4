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
/// BikeParts for how). The figure is not put back.
class VehicleParts : public Component {
 public:
  GameObject* handleTrigger = nullptr;  ///< where a boarding hero stands; carries the trigger
  GameObject* sitPoint = nullptr;       ///< where he sits (his feet origin while seated)
  VehicleCameraSettings cameraSettings;
  bool driverAboard = false;
  GameObject* driverFigure = nullptr;   ///< the vehicle's own driver; may be null

  /// True once the own driver has been taken out of the seat.
  bool driverOut() const { return driverOut_; }

 protected:
  void onFrame() override;
  /// Takes `driverFigure` out of the seat, once, the first frame `driverAboard` is clear.
  virtual void takeDriverOut(GameObject& figure) = 0;

 private:
  bool driverOut_ = false;
};

}  // namespace platform
