#pragma once
#include <string>

#include "render/Gl.h"

namespace render {

/// Compiles and links a GLSL ES 3.00 program; on failure returns 0 and says why in `error`.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace render
