// A program handed to the driver and checked later tells the first thing that went wrong.
#include <gtest/gtest.h>

#include <string>

#include "common/SharedGlContext.h"
#include "render/GlProgram.h"

namespace {

// GLSL ES wants the version directive before anything else, so the raw string opens right in front
// of it, with no line break between.
constexpr const char* kPlainVertex = R"(#version 300 es
in vec3 aPos;
out vec3 vPos;
void main() { vPos = aPos; gl_Position = vec4(aPos, 1.0); }
)";
constexpr const char* kPlainFragment = R"(#version 300 es
precision highp float;
in vec3 vPos;
out vec4 outColor;
void main() { outColor = vec4(vPos, 1.0); }
)";
constexpr const char* kBrokenVertex = R"(#version 300 es
void main() { gl_Position = nothing; }
)";
constexpr const char* kBrokenFragment = R"(#version 300 es
precision highp float;
out vec4 outColor;
void main() { outColor = nothing; }
)";
// Reads a varying the vertex stage does not write: each stage compiles, the link fails.
constexpr const char* kUnmatchedFragment = R"(#version 300 es
precision highp float;
in vec2 vNotWritten;
out vec4 outColor;
void main() { outColor = vec4(vNotWritten, 0.0, 1.0); }
)";

// Takes each pair of sources through startProgram, programDone and finishProgram, then matches the
// outcome with the table. A fault is looked for only in what finishProgram returns and writes, not
// when the build starts.
TEST(GlProgramTest, AProgramCheckedLaterTellsTheFirstFault) {
  std::string error;
  if (!testing_support::sharedGlContext(error)) GTEST_SKIP() << "no offscreen GLES 3 context: " << error;
  const struct {
    const char* title;
    const char *vertex, *fragment;
    const char* errorStart;  // empty: the program is made
  } cases[] = {
      {"sound", kPlainVertex, kPlainFragment, ""},
      {"vertex stage broken", kBrokenVertex, kPlainFragment, "vertex shader: "},
      {"both stages broken: the vertex stage is told", kBrokenVertex, kBrokenFragment, "vertex shader: "},
      {"fragment stage broken", kPlainVertex, kBrokenFragment, "fragment shader: "},
      {"stages that do not link", kPlainVertex, kUnmatchedFragment, "link: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    std::string later;
    render::ProgramBuild build = render::startProgram(c.vertex, c.fragment);
    // Expected of the broken sources too: done means the check can go ahead, not that it will
    // succeed.
    EXPECT_TRUE(render::programDone(build, false)) << "a driver that cannot tell holds nothing up";
    const GLuint checked = render::finishProgram(build, later);
    EXPECT_EQ(build.program, 0u) << "the build is used up";
    EXPECT_EQ(checked != 0, c.errorStart[0] == '\0') << later;
    // rfind from position 0 can match only at the very start, so the expected stage must lead the
    // message, not just occur in it.
    EXPECT_EQ(later.rfind(c.errorStart, 0), 0u) << later;
    if (checked) {
      EXPECT_TRUE(glIsProgram(checked));
    }
    // GL ignores program 0, so the failed cases need no branch here.
    glDeleteProgram(checked);
  }
  // A GL error flag stays set until it is read, so one look after the loop covers all the cases.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
