#pragma once
#include "platform/core/Component.h"

namespace platform {

class GameObject;
class VehicleCamera;

/// The vehicle kit's traffic manager, camera side: the vehicle follow camera (on its object
/// also sit a camera, an audio listener and the driving destination indicator) and the on-foot
/// camera object, which boarding hands the view between. One per scene: `Instance` is the one
/// of the live scene.
class TrafficManager : public Component {
 public:
  static inline TrafficManager* Instance = nullptr;

  VehicleCamera* vehicleCamera = nullptr;
  GameObject* playerCamera = nullptr;  ///< the on-foot camera object

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace platform
