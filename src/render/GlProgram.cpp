/*
 * Builds a GL program in two halves, so that the driver can work between them. startProgram issues
 * the compiles and the link without reading any status; programDone may then be polled, and either
 * finishProgram or dropProgram ends the build and resets it. buildProgram runs both halves back to
 * back.
 */
#include "render/GlProgram.h"

#include <vector>

namespace render {

namespace {

// From KHR_parallel_shader_compile: asked of a program, whether its link has finished.
constexpr GLenum kCompletionStatus = 0x91B1;

GLuint compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

bool compiled(GLuint shader, GLenum type, std::string& error) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  GLint len = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
  // GL's length counts the closing zero; at least one zeroed byte keeps this a valid empty string
  // when there is no log.
  std::vector<char> log(size_t(len > 1 ? len : 1));
  glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
  error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
  return false;
}

}  // namespace

ProgramBuild startProgram(const char* vertexSource, const char* fragmentSource) {
  ProgramBuild build;
  build.vertex = compile(GL_VERTEX_SHADER, vertexSource);
  build.fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
  build.program = glCreateProgram();
  glAttachShader(build.program, build.vertex);
  glAttachShader(build.program, build.fragment);
  glLinkProgram(build.program);
  return build;
}

bool programDone(const ProgramBuild& build, bool driverTells) {
  if (!driverTells || !build.program) return true;
  GLint done = 0;
  glGetProgramiv(build.program, kCompletionStatus, &done);
  return done != 0;
}

GLuint finishProgram(ProgramBuild& build, std::string& error) {
  GLuint program = build.program;
  // Stops at the first shader that failed, so when both are broken `error` tells of the vertex
  // shader only.
  bool ok = compiled(build.vertex, GL_VERTEX_SHADER, error) && compiled(build.fragment, GL_FRAGMENT_SHADER, error);
  if (ok) {
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
      char log[1024] = {};
      glGetProgramInfoLog(program, sizeof log, nullptr, log);
      error = std::string("link: ") + log;
      ok = false;
    }
  }
  // A shader still attached is only marked for deletion and goes with its program, so a linked
  // program keeps working.
  glDeleteShader(build.vertex);
  glDeleteShader(build.fragment);
  if (!ok) {
    glDeleteProgram(program);
    program = 0;
  }
  build = {};
  return program;
}

// GL ignores the name 0 in these deletes, so an empty build may be dropped too.
void dropProgram(ProgramBuild& build) {
  glDeleteShader(build.vertex);
  glDeleteShader(build.fragment);
  glDeleteProgram(build.program);
  build = {};
}

GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
  ProgramBuild build = startProgram(vertexSource, fragmentSource);
  return finishProgram(build, error);
}

}  // namespace render
