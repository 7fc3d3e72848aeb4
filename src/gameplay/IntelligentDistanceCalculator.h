#pragma once
#include <array>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {
class Camera;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class RequiredReferences;
class Text;
}  // namespace platform

/// Guides the player to his current target: a marker 50 pixels above the target's point on
/// the screen while the target is in view, an arrow turned toward it while it is not, each
/// with the distance in metres. Disabled, or its camera switched off, it shows none of them.
/// Once a frame has placed the marker where it stood, the frames after it that start from the
/// same camera, target, screen and layout do nothing.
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

  /// All that placing the marker is worked out from, but for the layout of the interface.
  struct Inputs {
    const void* refs[8] = {};
    uint32_t cameraVersion = 0, targetVersion = 0;
    uint64_t structure = 0;
    float fieldOfView = 0.0f;
    glm::vec4 viewport{0.0f};
    int screenWidth = 0, screenHeight = 0;
    float textScale = 0.0f;
    bool operator==(const Inputs&) const = default;
  };
  /// One element of the layout the marker is placed in: what of it placing reads.
  struct UiLink {
    const platform::GameObject* object = nullptr;
    uint32_t version = 0;
    const platform::RectTransform* rect = nullptr;
    const platform::Canvas* canvas = nullptr;
    glm::vec4 anchors{0.0f}, sizeAndPivot{0.0f}, canvasFit{0.0f};
  };
  static constexpr size_t kMostLinks = 16;
  Inputs inputsNow() const;
  static UiLink linkOf(const platform::GameObject& object);
  /// The marker's, its label's and the panel's elements and all above them; false if too many.
  bool noteLayout();
  bool layoutAsNoted() const;
  bool markerSettled(const std::string& textWas, glm::vec3 markerWas) const;
  /// The marker is up and the arrow and its distance are not; all four wired.
  bool onlyMarkerShown() const;
  Inputs settledOn_;  // those of the last frame, if it placed the marker where it stood
  std::array<UiLink, kMostLinks> layout_{};
  size_t layoutLinks_ = 0;
  std::string settledText_;  // the label's text that frame left
  bool settled_ = false;
};
