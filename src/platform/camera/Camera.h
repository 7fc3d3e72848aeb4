#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

/// The part of the screen a camera draws into, as fractions of the screen from the bottom-left.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

/// A perspective camera looking along its object's +Z (left-handed, +Y up). Projection uses the
/// engine's Screen size and the viewport rect; the object's scale is ignored.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;      ///< vertical, degrees
  float nearClipPlane = 0.3f;     ///< world units in front of the camera
  float farClipPlane = 1000.0f;   ///< world units in front of the camera
  ViewportRect rect;
  float depth = 0.0f;             ///< enabled cameras are drawn from low to high depth

  /// Viewport point: x and y run 0..1 across this camera's rect from its bottom-left corner;
  /// z is the depth in world units along the view, negative behind the camera. For a point
  /// behind the camera x and y are mirrored, as a perspective divide gives them.
  glm::vec3 worldToViewportPoint(glm::vec3 world) const;
  /// Screen point: x and y in pixels from the bottom-left of the screen; z as above.
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;
  /// The screen point of a viewport point: worldToScreenPoint of a world point whose
  /// worldToViewportPoint is already known.
  glm::vec3 viewportToScreenPoint(glm::vec3 viewport) const;
  /// The world point at a viewport point, z world units in front of the camera.
  glm::vec3 viewportToWorldPoint(glm::vec3 viewport) const;

  /// Width over height of the rect on the screen.
  float aspect() const;
  glm::vec2 pixelSize() const;
  /// World to camera space of OpenGL convention (right-handed, looking down -Z).
  glm::mat4 viewMatrix() const;
  /// OpenGL perspective (clip z in -1..1) for aspect().
  glm::mat4 projectionMatrix() const;
  /// World point to camera space of our own convention: +X right, +Y up, +Z along the view.
  glm::vec3 worldToCameraPoint(glm::vec3 world) const;
};

}  // namespace platform
