#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Color.h"

namespace platform {

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// A text drawn in its element's rectangle (the object's RectTransform).
class Text : public Component {
 public:
  std::string text;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  /// Height of a line in reference units.
  float fontSize = 32.0f;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = false;
  /// Texts let clicks through to what lies under them unless this is set.
  bool raycastTarget = false;
};

}  // namespace platform
