#pragma once
#include "app/CommandLine.h"

namespace app {

/// Runs the game with no window: fixed 1/60 s frames, no sleeping, the log on stdout.
/// On the web it runs the same frames from the browser's main loop in real time instead.
int runHeadless(const Options& options);

}  // namespace app
