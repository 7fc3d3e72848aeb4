#pragma once
// The desktop's window: GLFW with an OpenGL ES 3 context. Shared by the game and by the empty
// window that measures what the display and the driver alone take to show a first frame.
#include <GLFW/glfw3.h>

namespace app {

/// The game's 1280x720 window with a multisampled OpenGL ES 3 context; null when none can be made.
inline GLFWwindow* openGameWindow() {
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_SAMPLES, 4);
  GLFWwindow* w = glfwCreateWindow(1280, 720, "Motorcade", nullptr, nullptr);
  if (!w) {  // some drivers give GLES only through EGL
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    w = glfwCreateWindow(1280, 720, "Motorcade", nullptr, nullptr);
  }
  return w;
}

}  // namespace app
