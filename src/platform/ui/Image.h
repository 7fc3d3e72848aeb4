#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Color.h"

namespace platform {

enum class FillMethod {
  None,        ///< the whole picture
  Horizontal,  ///< fills from the left (origin 0) or right (origin 1)
  Vertical,    ///< fills from the bottom (origin 0) or top (origin 1)
  Radial360,   ///< a sweep around the centre, starting at the origin (0 bottom, 1 right, 2 top, 3 left)
};

/// A picture in its element's rectangle: a named sprite of the renderer's (empty: a plain
/// panel), tinted, and with a fill that shows only part of it. An image catches clicks, so a
/// dialog's background keeps them from the buttons under it, unless raycastTarget is cleared.
class Image : public Component {
 public:
  std::string sprite;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 2;
  bool fillClockwise = true;
  bool raycastTarget = true;
  /// A rim of this many reference units drawn around the picture (0: none), in `outlineColor`.
  float outline = 0.0f;
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

  /// 0..1; a value outside is clamped, a NaN is read as 0.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace platform
