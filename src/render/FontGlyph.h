#pragma once

namespace render {

/// One glyph of the baked distance-field atlas; pixels at the bake size.
struct FontGlyph {
  int codepoint;
  int x, y, w, h;  ///< its rectangle in the atlas
  int xoff, yoff;  ///< from the pen on the baseline to the rectangle's top left (y down)
  float advance;   ///< pen advance
};

/// What the atlas's pixel at (x, y) is foretold to be from its left, upper and upper-left
/// neighbours (0 past the edges): a + b - c, held to 0..255. A distance field is nearly a plane
/// from pixel to pixel, so the program carries each pixel less this foretelling, small numbers
/// that the download's compression packs far tighter than the field.
inline int atlasForetold(const unsigned char* pixels, int width, int x, int y) {
  const int a = x > 0 ? pixels[y * width + x - 1] : 0;
  const int b = y > 0 ? pixels[(y - 1) * width + x] : 0;
  const int c = x > 0 && y > 0 ? pixels[(y - 1) * width + x - 1] : 0;
  const int p = a + b - c;
  return p < 0 ? 0 : p > 255 ? 255 : p;
}

}  // namespace render
