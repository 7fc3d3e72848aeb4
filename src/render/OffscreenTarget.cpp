/*
 * Draws into renderbuffers instead of a window, reads the result back and encodes it as PNG.
 * create comes first, then bind before drawing; readPixels resolves a multisampled picture, turns
 * it upright and returns the layout that writePng takes. The target owns its GL names, so its
 * context must still be current when it is destroyed.
 */
#include "render/OffscreenTarget.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_IF_UNUSED
#include <stb/stb_image_write.h>

#include "platform/storage/RegularFile.h"

namespace render {

OffscreenTarget::~OffscreenTarget() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
}

bool OffscreenTarget::create(int width, int height, std::string& error, int samples) {
  width_ = width;
  height_ = height;
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request for 16 where the driver allows 4 becomes 4, and 0 becomes 1. The inner max keeps the
  // upper bound from falling below the lower, which std::clamp requires.
  samples = std::clamp(samples, 1, std::max(maxSamples, 1));
  auto storage = [&](GLuint& buffer, GLenum format, int n) {
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (n > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, width, height);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  };
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  storage(color_, GL_RGBA8, samples);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  storage(depth_, GL_DEPTH_COMPONENT24, samples);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // glReadPixels cannot read a multisampled framebuffer, so a second, single-sampled one takes the
  // resolved colour. It needs no depth, as nothing is drawn into it.
  if (complete && samples > 1) {
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    storage(resolveColor_, GL_RGBA8, 1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!complete) error = "the offscreen framebuffer is incomplete";
  return complete;
}

// Needed again after create or readPixels: with multisampling both leave the resolve framebuffer
// bound.
void OffscreenTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
}

std::vector<unsigned char> OffscreenTarget::readPixels() const {
  std::vector<unsigned char> pixels(size_t(width_) * height_ * 4);
  if (resolveFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // GLES 3 demands identical rectangles and matching colour formats when resolving samples.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_ ? resolveFbo_ : fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows start at the bottom; images start at the top.
  const size_t row = size_t(width_) * 4;
  std::vector<unsigned char> tmp(row);
  // Swaps rows from both ends inwards; with 5 rows, 0 and 4 then 1 and 3 change places, and row 2
  // stays.
  for (int y = 0; y < height_ / 2; ++y) {
    unsigned char* a = pixels.data() + size_t(y) * row;
    unsigned char* b = pixels.data() + size_t(height_ - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return pixels;
}

int writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return EINVAL;
  std::string png;
  // The encoder hands over its output through this callback; gathering it in memory means the file
  // is touched only once the whole picture is encoded.
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size_t(size));
  };
  if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0) return ENOMEM;
  return platform::replaceFile(path, png);
}

}  // namespace render
