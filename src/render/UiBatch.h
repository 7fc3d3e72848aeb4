#pragma once
#include <cstdint>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "render/Font.h"
#include "render/Gl.h"
#include "render/GlProgram.h"

namespace render {

enum class TextAlign { Left, Center, Right };

/// Where text aligned as `align` in `rect` (x, y, width, height) is anchored: its left, centre or right.
float alignedX(glm::vec4 rect, TextAlign align);

/// 2D drawing in screen pixels (origin top left, y down), gathered in order and drawn in one
/// pass: rounded panels, radial fills and distance-field text.
class UiBatch {
 public:
  struct Vertex {
    glm::vec2 pos;
    glm::vec2 local;   ///< panels: pixels from the centre; text: atlas coordinates
    glm::vec4 color;
    glm::vec4 params;  ///< x: kind (0 panel, 1 text, 2 radial, 3 radial anticlockwise), y: fill / weight,
                       ///< z: corner radius, w: radial start
    glm::vec2 half;    ///< panels: half the size in pixels
  };

  void clear() { vertices_.clear(); }
  bool empty() const { return vertices_.empty(); }
  const std::vector<Vertex>& vertices() const { return vertices_; }

  /// A panel with rounded corners; `rect` is x, y, width, height in pixels.
  void panel(glm::vec4 rect, glm::vec4 color, float cornerRadius = 0.0f);
  /// A panel showing only the `fill` (0..1) share of a full turn, from `start` (turns clockwise
  /// from the top) going clockwise or not.
  void radial(glm::vec4 rect, glm::vec4 color, float fill, float cornerRadius = 0.0f, float start = 0.0f,
              bool clockwise = true);
  /// One line or more of text; `anchor` is the left, centre or right of the first line's top.
  void text(std::string_view utf8, glm::vec2 anchor, float pixelSize, glm::vec4 color,
            TextAlign align = TextAlign::Left, float weight = 0.0f);
  /// Lines of text, as `text` lays out the lines of one text.
  void lines(std::span<const std::string_view> textLines, glm::vec2 anchor, float pixelSize, glm::vec4 color,
             TextAlign align = TextAlign::Left, float weight = 0.0f);
  /// `utf8` wrapped as Font::wrap does, into a buffer of the batch: valid until the next call.
  std::span<const std::string_view> wrap(std::string_view utf8, float pixelSize, float maxWidth);
  /// Text wrapped into `rect` and centred in it vertically, aligned as asked horizontally.
  void textInRect(std::string_view utf8, glm::vec4 rect, float pixelSize, glm::vec4 color, TextAlign align,
                  float weight = 0.0f);

 private:
  void quad(glm::vec2 min, glm::vec2 max, glm::vec2 localMin, glm::vec2 localMax, glm::vec4 color, glm::vec4 params,
            glm::vec2 half);
  /// A quad over `rect` with a pixel of margin, in local pixels from its centre.
  void rectQuad(glm::vec4 rect, glm::vec4 color, glm::vec4 params);
  std::vector<Vertex> vertices_;
  // Scratch of the text calls, kept so that laying out a frame's texts allocates nothing.
  std::vector<std::string_view> split_;
  std::vector<std::string_view> wrapped_;
  std::vector<GlyphQuad> quads_;
};

/// Draws UiBatches with a current GLES 3 context.
class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Hands the program to the driver, which compiles it meanwhile; init checks it.
  void startProgram();
  /// The program (started now if not before), its buffers and the font's atlas.
  bool init(std::string& error);
  /// Draws `count` vertices of the batch from `first` (all of them unless told).
  void draw(const UiBatch& batch, int width, int height, size_t first = 0, size_t count = SIZE_MAX);

 private:
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
  ProgramBuild build_;  // started, not checked yet
};

}  // namespace render
