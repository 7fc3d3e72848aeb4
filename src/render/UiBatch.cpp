/*
 * Turns panels, radial fills and text into triangles in screen pixels and draws them with a single
 * GLES 3 program. All three end in the same quad call, and the kind stored in each vertex tells
 * the fragment shader how to shade it, so mixed content fits in one draw call. Vertices keep the
 * order of the calls, and with no depth test that order decides what covers what. The renderer
 * needs a successful init before draw, with its context current.
 */
#include "render/UiBatch.h"

#include <algorithm>
#include <string>

#include "render/Font.h"
#include "render/GlProgram.h"

namespace render {

namespace {

// Clip space grows upwards, so y is turned over: on an 800 by 600 screen (0, 0) goes to (-1, 1)
// and (800, 600) to (1, -1).
constexpr const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
layout(location = 4) in vec2 aHalf;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColor;
out vec4 vParams;
out vec2 vHalf;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  vParams = aParams;
  vHalf = aHalf;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// roundedBox is a distance in pixels, negative inside, so 0.5 minus it fades the edge over one
// pixel. For text, a higher weight lowers the threshold on the atlas value and thickens the glyph.
// For radial fills, turn is 0 at the top and 0.25 at the right, less the start; kind 3 mirrors it.
constexpr const char* kUiFs = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec4 vColor;
in vec4 vParams;
in vec2 vHalf;
uniform sampler2D uAtlas;
out vec4 outColor;
float roundedBox(vec2 p, vec2 extent, float r) {
  vec2 q = abs(p) - extent + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  float alpha;
  if (vParams.x > 0.5 && vParams.x < 1.5) {
    float d = texture(uAtlas, vLocal).r;
    float w = max(fwidth(d) * 0.75, 0.002);
    float edge = 0.5 - vParams.y;
    alpha = smoothstep(edge - w, edge + w, d);
  } else {
    float r = min(vParams.z, min(vHalf.x, vHalf.y));
    alpha = clamp(0.5 - roundedBox(vLocal, vHalf, r), 0.0, 1.0);
    if (vParams.x > 1.5) {
      // Clockwise from the top: the angle of this pixel as a share of a full turn.
      float turn = fract(atan(vLocal.x, -vLocal.y) / 6.2831853 + 1.0 - vParams.w);
      if (vParams.x > 2.5) turn = fract(1.0 - turn);
      if (turn > vParams.y) alpha = 0.0;
    }
  }
  outColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

}  // namespace

// Colour, params and half are equal at all corners, so interpolation leaves them constant and the
// shader can tell kinds apart by thresholds.
void UiBatch::quad(glm::vec2 min, glm::vec2 max, glm::vec2 lmin, glm::vec2 lmax, glm::vec4 color, glm::vec4 params,
                   glm::vec2 half) {
  const Vertex a{min, lmin, color, params, half};
  const Vertex b{{max.x, min.y}, {lmax.x, lmin.y}, color, params, half};
  const Vertex c{max, lmax, color, params, half};
  const Vertex d{{min.x, max.y}, {lmin.x, lmax.y}, color, params, half};
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

// Positions and local coordinates grow by the same pixel while half keeps the true size: a 100 by
// 40 rect at (10, 10) covers (9, 9) to (111, 51), with local x from -51 to 51 and half (50, 20).
void UiBatch::rectQuad(glm::vec4 rect, glm::vec4 color, glm::vec4 params) {
  if (rect.z <= 0 || rect.w <= 0 || color.a <= 0) return;
  const glm::vec2 half(rect.z * 0.5f, rect.w * 0.5f);
  // One pixel of margin so that the antialiased edge is not cut.
  const glm::vec2 min(rect.x - 1, rect.y - 1), max(rect.x + rect.z + 1, rect.y + rect.w + 1);
  quad(min, max, -half - 1.0f, half + 1.0f, color, params, half);
}

void UiBatch::panel(glm::vec4 rect, glm::vec4 color, float cornerRadius) {
  rectQuad(rect, color, {0, 0, cornerRadius, 0});
}

void UiBatch::radial(glm::vec4 rect, glm::vec4 color, float fill, float cornerRadius, float start, bool clockwise) {
  // The shader hides only turns greater than the fill, so at zero the pixels exactly on the start
  // would still show.
  if (fill <= 0.0f) return;
  rectQuad(rect, color, {clockwise ? 2.0f : 3.0f, glm::clamp(fill, 0.0f, 1.0f), cornerRadius, start});
}

float alignedX(glm::vec4 rect, TextAlign align) {
  return align == TextAlign::Left ? rect.x : align == TextAlign::Center ? rect.x + rect.z * 0.5f : rect.x + rect.z;
}

// Empty pieces are kept, so "a\n\nb" gives three lines with a blank one between.
void UiBatch::text(std::string_view utf8, glm::vec2 anchor, float pixelSize, glm::vec4 color, TextAlign align,
                   float weight) {
  split_.clear();
  for (size_t start = 0;;) {
    const size_t nl = utf8.find('\n', start);
    split_.push_back(utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    // After a trailing newline this equals the size, which substr accepts and turns into an empty
    // last line.
    start = nl + 1;
  }
  lines(split_, anchor, pixelSize, color, align, weight);
}

void UiBatch::lines(std::span<const std::string_view> textLines, glm::vec2 anchor, float pixelSize, glm::vec4 color,
                    TextAlign align, float weight) {
  if (pixelSize <= 0 || color.a <= 0) return;
  std::vector<GlyphQuad>& quads = quads_;
  // The anchor is the top of the first line; layoutLine gets a y one ascent below it.
  float y = anchor.y + Font::ascent(pixelSize);
  for (const std::string_view line : textLines) {
    // Each line is measured by itself, so centred or right-aligned lines of different widths each
    // line up on the anchor.
    const float width = Font::measure(line, pixelSize);
    const float x = align == TextAlign::Left ? anchor.x : align == TextAlign::Center ? anchor.x - width * 0.5f
                                                                                      : anchor.x - width;
    quads.clear();
    Font::layoutLine(line, pixelSize, {x, y}, quads);
    for (const auto& q : quads) quad(q.min, q.max, q.uvMin, q.uvMax, color, {1, weight, 0, 0}, {0, 0});
    y += Font::lineHeight(pixelSize);
  }
}

void UiBatch::textInRect(std::string_view utf8, glm::vec4 rect, float pixelSize, glm::vec4 color, TextAlign align,
                         float weight) {
  const auto wrapped = wrap(utf8, pixelSize, rect.z);
  // Text taller than the rect spills out equally above and below: three lines of 20 in a height of
  // 40 start 10 above it.
  const float height = Font::lineHeight(pixelSize) * float(wrapped.size());
  lines(wrapped, {alignedX(rect, align), rect.y + (rect.w - height) * 0.5f}, pixelSize, color, align, weight);
}

// textInRect goes through here too, so it also overwrites a span returned earlier; text and lines
// leave it alone.
std::span<const std::string_view> UiBatch::wrap(std::string_view utf8, float pixelSize, float maxWidth) {
  Font::wrap(utf8, pixelSize, maxWidth, wrapped_);
  return wrapped_;
}

UiRenderer::~UiRenderer() {
  // GL ignores the name 0 in these deletes, so a renderer that was never initialised can be
  // destroyed too.
  glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
  dropProgram(build_);
}

void UiRenderer::startProgram() {
  // Does nothing once a program is pending or finished, which lets init call it unconditionally.
  if (!program_ && !build_.program) build_ = render::startProgram(kUiVs, kUiFs);
}

bool UiRenderer::init(std::string& error) {
  startProgram();
  program_ = finishProgram(build_, error);
  if (!program_) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  // Must be bound before the attribute pointers below, as each of them records the buffer bound at
  // that moment.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  using V = UiBatch::Vertex;
  const GLsizei stride = sizeof(V);
  // The indices 0 to 4 match the layout locations in kUiVs; change both together with Vertex.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, local)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, params)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, half)));
  glBindVertexArray(0);

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Atlas rows are one byte per pixel and tightly packed; the default alignment of 4 would skew
  // them at widths not divisible by 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::vector<unsigned char> pixels = Font::atlasPixels();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::atlasWidth(), Font::atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
               pixels.data());
  // Only level 0 is uploaded, and the default minifying filter would need mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void UiRenderer::draw(const UiBatch& batch, int width, int height, size_t first, size_t count) {
  const auto& all = batch.vertices();
  if (first >= all.size()) return;
  // Compared with what remains, so the default SIZE_MAX cannot overflow: first 420 of 600 vertices
  // leaves 180.
  count = std::min(count, all.size() - first);
  glDisable(GL_DEPTH_TEST);
  // The y flip makes quads clockwise on screen, which GL's default winding treats as back faces.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where a source factor of alpha would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(glGetUniformLocation(program_, "uScreen"), float(width), float(height));
  glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Only the chosen range is uploaded, which is why the draw below starts at 0.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(UiBatch::Vertex)), all.data() + first, GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(count));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace render
