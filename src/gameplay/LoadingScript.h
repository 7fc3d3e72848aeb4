#pragma once
#include "platform/core/Component.h"

namespace platform {
class GameObject;
class Image;
class RequiredReferences;
}  // namespace platform

/// The full-screen loading overlay: a background and two concentric rings whose radial fills
/// trade places in the physics step while it is shown.
class LoadingScript : public platform::Component {
 public:
  platform::GameObject* loadingBg = nullptr;
  /// Its fill-clockwise flag selects the phase: set, the outer ring fills; clear, it empties.
  platform::Image* loading_OutterCircle_Image = nullptr;
  platform::Image* loading_InnerCircle_Image = nullptr;
  bool isLoadingStart = false;
  float loadingCircleFillamount = 0.0f;

  /// Shows the overlay; on a shown one, the rings go on from where they are.
  void StartLoading();
  /// Hides it; the rings keep their fills and flag.
  void StopLoading();

  /// Every reference above that the scene must set.
  void listRequiredReferences(platform::RequiredReferences& out) const override;

 protected:
  void onPhysicsStep() override;
};
