#pragma once
#include <glm/vec4.hpp>

namespace platform {

/// Red, green, blue and opacity, each 0..1.
using Color = glm::vec4;

/// A colour from 0..255 channels, as artists write them.
constexpr Color rgba32(int r, int g, int b, int a = 255) {
  return Color(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f);
}

}  // namespace platform
