/*
 * Turns UTF-8 text into widths, wrapped lines and textured quads, using glyph metrics and a
 * distance-field atlas built into the program. measure and layoutLine both read text through
 * nextCodepoint and glyph, so a measured width is the distance the pen travels in layout, and wrap
 * chooses its breaks by measure. Metrics are stored at the bake size and scaled by pixelSize /
 * kBakePixels. No state is kept between calls.
 */
#include "render/Font.h"

#include <array>

#include "render/FontAtlasData.h"

namespace render {

namespace {

namespace fd = font_data;

// Decodes one UTF-8 sequence at `i`, advancing it; a broken sequence (with the continuation
// bytes that follow it) reads as one '?'.
char32_t nextCodepoint(std::string_view s, size_t& i) {
  auto continuation = [&](size_t at) { return at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80; };
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // How many continuation bytes the lead byte announces; -1 marks a byte that cannot lead:
  // 0x80..0xBF, or 0xF8 and up.
  const int extra = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2: E2 gives 2, 82 makes it
  // 0x82, and AC makes it 0x20AC, the euro sign.
  char32_t cp = extra > 0 ? char32_t(c & (0x3F >> extra)) : 0;
  int k = 0;
  for (; k < extra && continuation(i); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  if (extra < 0 || k < extra) {
    while (continuation(i)) ++i;
    return U'?';
  }
  return cp;
}

}  // namespace

const FontGlyph* Font::glyph(char32_t codepoint) {
  const char32_t first = char32_t(fd::kGlyphs[0].codepoint);
  const size_t count = std::size(fd::kGlyphs);
  // Indexed by distance from the first codepoint, so the table must be in order without gaps.
  if (codepoint >= first && codepoint < first + count) return &fd::kGlyphs[codepoint - first];
  return &fd::kGlyphs['?' - first];  // what the atlas lacks shows as a question mark
}

int Font::atlasWidth() { return fd::kAtlasWidth; }
int Font::atlasHeight() { return fd::kAtlasHeight; }
std::vector<unsigned char> Font::atlasPixels() {
  std::vector<unsigned char> pixels(std::size(fd::kAtlasResiduals));
  for (int y = 0; y < fd::kAtlasHeight; ++y)
    for (int x = 0; x < fd::kAtlasWidth; ++x) {
      // Row order matters: the foretelling reads the left and upper pixels, which must be rebuilt
      // already. With left 100, upper 110 and upper-left 105 it is 105, and a residual of 3 gives
      // 108.
      const size_t i = size_t(y) * fd::kAtlasWidth + size_t(x);
      pixels[i] = static_cast<unsigned char>(fd::kAtlasResiduals[i] + atlasForetold(pixels.data(), fd::kAtlasWidth, x, y));
    }
  return pixels;
}
float Font::sdfPadding() { return fd::kSdfPadding; }

float Font::ascent(float pixelSize) { return fd::kAscent * pixelSize / fd::kBakePixels; }
float Font::lineHeight(float pixelSize) {
  return (fd::kAscent - fd::kDescent + fd::kLineGap) * pixelSize / fd::kBakePixels;
}

float Font::measure(std::string_view utf8, float pixelSize) {
  float width = 0.0f;
  // No step in the loop header: nextCodepoint moves i on by at least one byte, so the loop ends
  // even on broken text.
  for (size_t i = 0; i < utf8.size();) width += glyph(nextCodepoint(utf8, i))->advance;
  return width * pixelSize / fd::kBakePixels;
}

void Font::layoutLine(std::string_view utf8, float pixelSize, glm::vec2 baseline, std::vector<GlyphQuad>& out) {
  const float k = pixelSize / fd::kBakePixels;
  float pen = baseline.x;
  for (size_t i = 0; i < utf8.size();) {
    const FontGlyph& g = *glyph(nextCodepoint(utf8, i));
    // A glyph with an empty rectangle adds no quad but still moves the pen.
    if (g.w > 0 && g.h > 0) {
      GlyphQuad q;
      q.min = {pen + float(g.xoff) * k, baseline.y + float(g.yoff) * k};
      q.max = q.min + glm::vec2(float(g.w), float(g.h)) * k;
      q.uvMin = {float(g.x) / fd::kAtlasWidth, float(g.y) / fd::kAtlasHeight};
      q.uvMax = {float(g.x + g.w) / fd::kAtlasWidth, float(g.y + g.h) / fd::kAtlasHeight};
      out.push_back(q);
    }
    pen += g.advance * k;
  }
}

void Font::wrap(std::string_view utf8, float pixelSize, float maxWidth, std::vector<std::string_view>& out) {
  out.clear();
  size_t start = 0;
  // The <= lets an empty text give one empty line, and "a\n" give "a" and then an empty line.
  while (start <= utf8.size()) {
    const size_t nl = utf8.find('\n', start);
    const std::string_view para =
        utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    // The line so far is para[lineStart, lineEnd): words and the single spaces between them.
    // Spaces before its first word are dropped, as is the space where a line breaks.
    size_t lineStart = 0, lineEnd = 0;
    for (size_t pos = 0; pos < para.size();) {
      size_t space = para.find(' ', pos);
      if (space == std::string_view::npos) space = para.size();
      if (lineEnd == lineStart) {
        // Taken unmeasured, so a word wider than maxWidth gets a line of its own and runs over
        // instead of being split.
        lineStart = pos;
      } else if (measure(para.substr(lineStart, space - lineStart), pixelSize) > maxWidth) {
        out.push_back(para.substr(lineStart, lineEnd - lineStart));
        lineStart = pos;
      }
      lineEnd = space;
      pos = space + 1;
    }
    out.push_back(para.substr(lineStart, lineEnd - lineStart));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

}  // namespace render
