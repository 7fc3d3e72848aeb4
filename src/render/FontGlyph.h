#pragma once

namespace render {

/// One glyph of the baked distance-field atlas; pixels at the bake size.
struct FontGlyph {
  int codepoint;
  int x, y, w, h;  ///< its rectangle in the atlas
  int xoff, yoff;  ///< from the pen on the baseline to the rectangle's top left (y down)
  float advance;   ///< pen advance
};

}  // namespace render
