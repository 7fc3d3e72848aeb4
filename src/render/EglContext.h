#pragma once
#include <string>

namespace render {

/// A GLES 3 context with no window, through EGL (Mesa's surfaceless platform where there is
/// one): for screenshots and benchmarks on machines without a display. Desktop only.
class EglContext {
 public:
  EglContext() = default;
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  /// Makes the context current; false with the reason when no GLES 3 context can be had.
  bool create(std::string& error);

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace render
