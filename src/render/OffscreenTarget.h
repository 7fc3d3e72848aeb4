#pragma once
#include <string>
#include <vector>

#include "render/Gl.h"

namespace render {

/// A colour and depth framebuffer to draw into without a window; its pixels can be read back.
class OffscreenTarget {
 public:
  OffscreenTarget() = default;
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  /// With `samples` > 1 it draws multisampled (smooth edges) and resolves when read.
  bool create(int width, int height, std::string& error, int samples = 1);
  void bind() const;
  /// RGBA rows, top row first.
  std::vector<unsigned char> readPixels() const;

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0;  // single-sampled copy of a multisampled target
  int width_ = 0, height_ = 0;
};

/// Writes RGBA pixels (top row first) as a PNG file, through a new file renamed into place, so
/// that a failed write leaves a picture already there whole. Returns 0 or an error for
/// platform::errorText().
int writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace render
