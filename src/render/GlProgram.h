#pragma once
#include <string>

#include "render/Gl.h"

namespace render {

/// A GLSL ES 3.00 program handed to the driver, which compiles and links it meanwhile (on threads
/// of its own where it can: KHR_parallel_shader_compile) until finishProgram checks it.
struct ProgramBuild {
  GLuint program = 0, vertex = 0, fragment = 0;
};

/// Compiles and links without asking how it went, so that nothing waits for the driver yet.
ProgramBuild startProgram(const char* vertexSource, const char* fragmentSource);
/// Whether the driver is done with the program, asked without waiting; with `driverTells` false
/// (no parallel compile) it cannot say, and this is true.
bool programDone(const ProgramBuild& build, bool driverTells);
/// The program, checked (waiting for the driver if it is not done); on failure 0, with why in
/// `error`. The build is used up either way.
GLuint finishProgram(ProgramBuild& build, std::string& error);
/// Lets go of a program started and not finished.
void dropProgram(ProgramBuild& build);
/// Compiles and links a GLSL ES 3.00 program at once; on failure returns 0 and says why in `error`.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace render
