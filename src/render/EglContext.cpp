/*
 * Opens an OpenGL ES 3 context without a window. openDisplay finds a display that initialises,
 * create makes a context on it and makes that current, and the destructor releases both. Each
 * handle is stored as soon as it is obtained, so a create that fails halfway still leaves the
 * destructor what it must release.
 */
#ifndef __EMSCRIPTEN__
#include "render/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace render {

namespace {

EGLDisplay openDisplay() {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // A display that fails to initialise is passed over, and the default one below is tried
    // instead.
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  return EGL_NO_DISPLAY;
}

}  // namespace

EglContext::~EglContext() {
  if (display_) {
    // A context that is still current is not destroyed until it is released, so it is unbound
    // first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);
  }
}

bool EglContext::create(std::string& error) {
  EGLDisplay display = openDisplay();
  if (display == EGL_NO_DISPLAY) {
    error = "no EGL display";
    return false;
  }
  display_ = display;
  // We draw into our own framebuffer, so any configuration that runs GLES 3 will do; some
  // surfaceless displays offer none at all and take a context without one.
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
  EGLConfig config = EGL_NO_CONFIG_KHR;
  EGLint count = 0;
  // The call can succeed and still match nothing, so count is checked too.
  if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count == 0) config = EGL_NO_CONFIG_KHR;
  // eglCreateContext makes a context for the API bound at that moment, so this has to come first.
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) {
    error = "no OpenGL ES 3 context";
    return false;
  }
  context_ = context;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    error = "the OpenGL ES 3 context cannot be made current without a surface";
    return false;
  }
  return true;
}

}  // namespace render
#endif
