#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {
class Camera;
class GameObject;
class Image;
class RectTransform;
class RequiredReferences;
class Text;
}  // namespace platform

/// Guides the player to his current target: a marker 50 pixels above the target's point on
/// the screen while the target is in view, an arrow turned toward it while it is not, each
/// with the distance in metres. Disabled, or its camera switched off, it shows none of them.
class IntelligentDistanceCalculator : public platform::Component {
 public:
  /// Carries the camera the player sees through; distances are measured from it.
  platform::GameObject* playerCamera = nullptr;
  /// Writing it retargets the indicator from the next frame on.
  platform::GameObject* targetDestination = nullptr;
  /// The arrow's pivot on the screen, turned about its local z axis.
  platform::GameObject* arrow2D_Object = nullptr;
  platform::Image* arrowImage = nullptr;
  platform::Image* destinatonImage = nullptr;
  platform::Text* distanceWithArrow_Text = nullptr;
  platform::Text* distanceOnDestination_Text = nullptr;
  /// Optional: a HUD panel at the top of the screen (the countdown) that the marker and its
  /// distance must not cover; a marker that would steps down just below it.
  platform::RectTransform* keepClearOf = nullptr;

  /// Stops drawing the arrow and marker images for good; the texts go on changing.
  void StopFollowing();

  /// The whole metres of `distance`, halves to the even neighbour, then "m": 12.4 gives "12m".
  static std::string distanceText(float distance);

  /// Every reference above that the scene must set.
  void listRequiredReferences(platform::RequiredReferences& out) const override;

 protected:
  void onFrame() override;
  /// Hides the arrow, the marker and their texts, which would otherwise keep their last frame.
  void onDisable() override;

 private:
  void showArrow();
  /// `viewport`: the target's viewport point in `camera`.
  void showMarker(const platform::Camera& camera, glm::vec3 viewport);
  void placeMarker(platform::RectTransform& marker, glm::vec2 at) const;

  glm::vec3 destinationPosition{0.0f};  ///< screen pixels (x, y) and depth (z)
  float totalDistance = 0.0f;           ///< world units
};
