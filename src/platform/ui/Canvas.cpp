#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"

namespace platform {

// Blends width and height scale in log space, so that halving one and doubling the other
// keeps the scale at 1 with a match of 0.5.
float Canvas::scaleFactor(const Screen& screen) const {
  const float ref_w = std::max(referenceResolution.x, 1.0f);
  const float ref_h = std::max(referenceResolution.y, 1.0f);
  const float w = std::log2(std::max(float(screen.width), 1.0f) / ref_w);
  const float h = std::log2(std::max(float(screen.height), 1.0f) / ref_h);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(w + (h - w) * match);
}

bool Canvas::isRoot() const {
  const GameObject* parent = gameObject().parent();
  return !parent || !parent->getComponentInParent<Canvas>();
}

}  // namespace platform
