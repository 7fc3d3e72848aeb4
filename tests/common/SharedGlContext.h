#pragma once
#include <string>

#include "render/EglContext.h"

namespace testing_support {

/// One offscreen GLES 3 context for the test program, made on first use and kept to its end:
/// the GL driver keeps allocations of its own until it is unloaded, which would read as the
/// tests' leaks. False (with why in `error`) where none can be had.
inline bool sharedGlContext(std::string& error) {
  static render::EglContext* context = nullptr;
  static std::string failure;
  if (!context && failure.empty()) {
    context = new render::EglContext;
    if (!context->create(failure)) failure = failure.empty() ? "no context" : failure;
  }
  error = failure;
  return failure.empty();
}

}  // namespace testing_support
