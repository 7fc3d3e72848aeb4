#pragma once
// OpenGL ES 3.0 on the desktop (Mesa, any GLES 3 driver) and WebGL2 under Emscripten.
#include <GLES3/gl3.h>
