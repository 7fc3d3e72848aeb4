// What the display and the GL driver alone take to show a window's first frame: GLFW's start,
// the game's window and context, and one cleared frame swapped in, with nothing of the game.
// tools/bench_desktop.py runs it beside the game, whose own share is the difference.
#include <chrono>
#include <cstdio>
#include <GLES3/gl3.h>

#include "app/GameWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

int main() {
  const Clock::time_point start = Clock::now();
  Clock::time_point step = start;
  auto lap = [&step] {
    const double ms = msSince(step);
    step = Clock::now();
    return ms;
  };
  if (!glfwInit()) {
    std::fprintf(stderr, "window_floor: no display\n");
    return 3;
  }
  const double init = lap();
  GLFWwindow* window = app::openGameWindow();
  const double open = lap();
  if (!window) {
    std::fprintf(stderr, "window_floor: no OpenGL ES 3 window\n");
    glfwTerminate();
    return 3;
  }
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);
  const double context = lap();
  glClearColor(0.11f, 0.14f, 0.20f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glfwSwapBuffers(window);
  const double swap = lap();
  std::printf("Start-up: glfwInit %.1f ms, window %.1f ms, context %.1f ms, first swap %.1f ms; "
              "first frame shown %.1f ms after start\n",
              init, open, context, swap, msSince(start));
  std::fflush(stdout);
  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}
