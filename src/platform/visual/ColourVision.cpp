/*
 * Colours are decoded per channel to linear light, where the deficiency matrices and the XYZ sums
 * apply, then encoded again or carried on to Lab. Every function is pure and keeps no state, so
 * calls may come in any order.
 */
#include "platform/visual/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace platform::colour_vision {

namespace {

float channelToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float channelToSrgb(float c) {
  // The matrices have negative terms and rows that overshoot: pure blue under Protanopia gives red
  // -0.204868, which becomes 0 here. Without the clamp, results could leave 0..1.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Rows of the published matrices; glm's mat3 takes columns, so these are transposed on use.
glm::mat3 matrixFor(Deficiency d) {
  switch (d) {
    case Deficiency::Protanopia:
      return glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f,  //
                                      0.114503f, 0.786281f, 0.099216f,   //
                                      -0.003882f, -0.048116f, 1.051998f));
    case Deficiency::Deuteranopia:
      return glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f,  //
                                      0.280085f, 0.672501f, 0.047413f,   //
                                      -0.011820f, 0.042940f, 0.968881f));
    case Deficiency::Tritanopia:
      return glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f,  //
                                      -0.078411f, 0.930809f, 0.147602f,   //
                                      0.004733f, 0.691367f, 0.303900f));
    case Deficiency::None: break;
  }
  // None gets the identity, so simulate only takes the colour to linear and back.
  return glm::mat3(1.0f);
}

float labF(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; }

}  // namespace

glm::vec3 toLinear(glm::vec3 c) { return {channelToLinear(c.r), channelToLinear(c.g), channelToLinear(c.b)}; }
glm::vec3 toSrgb(glm::vec3 c) { return {channelToSrgb(c.r), channelToSrgb(c.g), channelToSrgb(c.b)}; }

glm::vec3 simulate(glm::vec3 srgb, Deficiency deficiency) {
  return toSrgb(matrixFor(deficiency) * toLinear(srgb));
}

glm::vec3 toLab(glm::vec3 srgb) {
  const glm::vec3 l = toLinear(srgb);
  // Dividing by the white point makes white come out near x = y = z = 1, hence L 100 and a, b
  // about 0.
  const float x = (0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b) / 0.95047f;
  const float y = 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b;
  const float z = (0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b) / 1.08883f;
  const float fx = labF(x), fy = labF(y), fz = labF(z);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

float deltaE(glm::vec3 a, glm::vec3 b) { return glm::distance(toLab(a), toLab(b)); }

}  // namespace platform::colour_vision
