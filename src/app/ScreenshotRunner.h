#pragma once
#include "app/CommandLine.h"

namespace app {

/// Runs the game in fixed 1/60 s frames for `options.seconds`, pressing the scripted buttons on
/// the way, then draws one frame offscreen (EGL, no window) and writes it to `options.screenshot`.
int runScreenshot(const Options& options);

}  // namespace app
