#pragma once
#include <algorithm>
#include <cmath>

/// Interpolations shared by the camera components; t is clamped to 0..1.
namespace angles {

inline float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

/// Degrees, the shorter way round: the difference is first brought into -180..180.
inline float lerpAngle(float a, float b, float t) {
  float delta = std::fmod(b - a, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace angles
