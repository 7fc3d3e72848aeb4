#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace platform {

struct Screen;

/// The root of a UI tree, drawn over the 3D view and covering the whole screen. Its children
/// are laid out in reference units that are scaled to the screen, so a layout made for the
/// reference resolution fills any window alike.
class Canvas : public Component {
 public:
  /// The screen size the layout was made for, in reference units.
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  /// 0 scales with the screen's width, 1 with its height, in between a blend of the two.
  float matchWidthOrHeight = 0.5f;
  /// Canvases with a higher order are drawn later, over the others (and hit first).
  int sortOrder = 0;

  /// Pixels per reference unit on this screen.
  float scaleFactor(const Screen& screen) const;
  /// No canvas above it: it lies on the whole screen. A canvas under another is laid out as a
  /// part of that one.
  bool isRoot() const;
};

}  // namespace platform
