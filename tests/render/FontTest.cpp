#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "render/Font.h"

using render::Font;
using render::FontGlyph;

TEST(FontTest, TextScalesWithItsSizeAndLaysOutAsMeasured) {
  const float at20 = Font::measure("Follow President Car", 20.0f);
  EXPECT_NEAR(Font::measure("Follow President Car", 40.0f), 2.0f * at20, 1e-3f);
  std::vector<render::GlyphQuad> quads;
  Font::layoutLine("Follow President Car", 20.0f, {100, 50}, quads);
  ASSERT_EQ(quads.size(), 18u);  // the two spaces draw nothing
  const float reach = Font::sdfPadding() * 20.0f / 48.0f;  // the distance field's margin round each glyph
  EXPECT_GE(quads.front().min.x, 100.0f - reach);
  EXPECT_LE(quads.back().max.x, 100.0f + at20 + reach + 1.0f);  // a glyph may overhang its advance a little
  for (const auto& q : quads) EXPECT_LE(q.max.y, 50.0f + 20.0f * 0.3f + reach);  // nothing far below the baseline
}

TEST(FontTest, WrappingKeepsLinesWithinTheWidthAndTheTextsOwnBreaks) {
  const std::string text = "Escort Head of State to Airport before the countdown ends\nGood luck";
  std::vector<std::string_view> lines;
  Font::wrap(text, 24.0f, 250.0f, lines);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.back(), "Good luck");
  std::string joined;
  for (const auto& l : lines) {
    EXPECT_LE(Font::measure(l, 24.0f), 250.0f) << l;
    joined += std::string(l) + " ";
  }
  EXPECT_EQ(joined, "Escort Head of State to Airport before the countdown ends Good luck ");
}

TEST(FontTest, CharactersTheAtlasLacksShowAsAQuestionMark) {
  EXPECT_EQ(Font::glyph(U'\u4e2d')->codepoint, '?');
  EXPECT_EQ(Font::measure("\xE4\xB8\xAD", 30.0f), Font::measure("?", 30.0f));
  EXPECT_EQ(Font::measure("\xE4\xB8", 30.0f), Font::measure("?", 30.0f));  // a cut sequence too
}

// Lines are pieces of the text itself: spaces inside a line stay, spaces before a line's first
// word and the one where it breaks go, empty paragraphs stay, a word too long keeps its line.
TEST(FontTest, WrappedLinesAreTheTextsOwnPiecesAtTheirBreaks) {
  const float size = 20.0f;
  const float width = Font::measure("aaa bbb", size) + 0.01f;
  struct Case {
    const char* text;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"aaa bbb ccc", {"aaa bbb", "ccc"}},
      {"   aaa bbb ccc", {"aaa bbb", "ccc"}},
      {"aaa  bbb", {"aaa ", "bbb"}},
      {"", {""}},
      {"aaa\n\nbbb", {"aaa", "", "bbb"}},
      {"aaa bbb\n", {"aaa bbb", ""}},
      {"aaaaaaaaaaaaaaaaaaaa b", {"aaaaaaaaaaaaaaaaaaaa", "b"}},
  };
  std::vector<std::string_view> lines;
  for (const Case& c : cases) {
    Font::wrap(c.text, size, width, lines);
    EXPECT_EQ(lines, c.lines) << '"' << c.text << '"';
  }
}

// The program carries the atlas as residuals and makes the field whole at start-up. Every glyph
// must come back a distance field: ink above the edge value inside, the rim of its rectangle
// (the field's reach around the glyph) outside the edge, and nothing between the rectangles.
TEST(FontTest, TheAtlasComesBackAsADistanceFieldOfEveryGlyph) {
  const std::vector<unsigned char> pixels = Font::atlasPixels();
  const int width = Font::atlasWidth(), height = Font::atlasHeight();
  ASSERT_EQ(pixels.size(), size_t(width) * size_t(height));
  constexpr int kEdge = 128;  // the field's value on a glyph's outline
  std::vector<bool> inGlyph(pixels.size(), false);
  for (char32_t cp = U'!'; cp <= U'~'; ++cp) {
    const FontGlyph& g = *Font::glyph(cp);
    ASSERT_TRUE(g.w > 2 && g.h > 2) << char(cp);
    int ink = 0, rimInside = 0;
    for (int y = g.y; y < g.y + g.h; ++y)
      for (int x = g.x; x < g.x + g.w; ++x) {
        const size_t i = size_t(y) * size_t(width) + size_t(x);
        inGlyph[i] = true;
        if (pixels[i] > kEdge) ++ink;
        const bool rim = x == g.x || y == g.y || x == g.x + g.w - 1 || y == g.y + g.h - 1;
        if (rim && pixels[i] >= kEdge) ++rimInside;
      }
    EXPECT_GT(ink, 0) << char(cp);
    EXPECT_EQ(rimInside, 0) << char(cp);
  }
  size_t strayOutside = 0;
  for (size_t i = 0; i < pixels.size(); ++i)
    if (!inGlyph[i] && pixels[i] != 0) ++strayOutside;
  EXPECT_EQ(strayOutside, 0u);
}
