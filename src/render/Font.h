#pragma once
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "render/FontGlyph.h"

namespace render {

/// One glyph placed on screen: its rectangle in pixels and in atlas coordinates (0..1).
struct GlyphQuad {
  glm::vec2 min, max;
  glm::vec2 uvMin, uvMax;
};

/// The interface font: a distance-field atlas baked at build time from DejaVu Sans, so text is
/// crisp at any size. Lays text out in pixels; drawing is the UI batch's work.
class Font {
 public:
  static const FontGlyph* glyph(char32_t codepoint);
  static int atlasWidth();
  static int atlasHeight();
  /// The atlas's distance field, a byte a pixel, row by row from the top.
  static std::vector<unsigned char> atlasPixels();
  /// Distance-field reach of the atlas, in atlas pixels.
  static float sdfPadding();

  /// Width in pixels of one line at `pixelSize` (the em height).
  static float measure(std::string_view utf8, float pixelSize);
  static float ascent(float pixelSize);
  static float lineHeight(float pixelSize);
  /// Quads of one line whose pen starts at `baseline` (x: left, y: the baseline, y down).
  static void layoutLine(std::string_view utf8, float pixelSize, glm::vec2 baseline, std::vector<GlyphQuad>& out);
  /// Splits `utf8` into lines no wider than `maxWidth` (at word breaks where it can), keeping
  /// the line breaks of the text. The lines are views into `utf8`; `out` is cleared first and
  /// keeps its buffer, so wrapping the same texts again allocates nothing.
  static void wrap(std::string_view utf8, float pixelSize, float maxWidth, std::vector<std::string_view>& out);
};

}  // namespace render
