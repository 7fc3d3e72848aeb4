#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace platform {

/// A screen rectangle in pixels, x to the right and y up from the bottom-left corner.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  /// Edges included, so that a click on a border hits.
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// Where a UI element sits inside its parent's rectangle. The anchors are fractions of the
/// parent's rectangle (0,0 bottom-left, 1,1 top-right); with both anchors at one point the
/// element keeps its size, with them apart it stretches with the parent. Offsets and sizes are
/// in reference units of the canvas. An object under a canvas without a rect transform fills
/// its parent. The object's local scale scales the element about its pivot; its rotation about
/// z turns the drawing (not the hit area).
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  /// Size in reference units, added to the anchors' span (the whole size when they meet).
  glm::vec2 sizeDelta{100.0f, 100.0f};
  /// The point of the element that anchoredPosition places, as a fraction of its size.
  glm::vec2 pivot{0.5f, 0.5f};

  /// The pivot's offset from the anchors' reference point, in reference units. It is the
  /// object's local position (x, y), so moving the object moves the element.
  glm::vec2 anchoredPosition() const;
  void setAnchoredPosition(glm::vec2 position);

  /// The element's rectangle on the screen as it is laid out now.
  UiRect screenRect() const;
  /// Moves the element so that its pivot lands on the screen point (pixels from bottom-left).
  void setScreenPosition(glm::vec2 pixels);

  /// An object's rectangle and its pixels per reference unit (canvas scale times the local
  /// scales above it). Objects on no canvas lie on the whole screen at one pixel per unit.
  struct Placement {
    UiRect rect;
    float unit = 1.0f;
    /// Nothing above has grown with the text size yet: the first element with texts whose
    /// anchors meet, below a root canvas and stretched elements only, is the one that grows.
    bool mayGrow = false;
  };
  static Placement placementOf(const GameObject& object);
  /// The same, for an element laid out in a known parent placement.
  static Placement placeIn(const GameObject& object, const Placement& parent);
  /// What an object is laid out in: the screen for a root canvas or an object with no parent,
  /// else its parent's placement. An element's own moves leave it as it is.
  static Placement parentPlacementOf(const GameObject& object);
  /// setScreenPosition for an element whose parentPlacementOf is known.
  void setScreenPositionIn(glm::vec2 pixels, const Placement& parent);
};

}  // namespace platform
