#pragma once
#include "app/CommandLine.h"

namespace app {

/// Runs the game with no window: fixed 1/60 s frames, no sleeping, the log on stdout, until
/// `options.seconds` of game time have passed (10 s unless told) or the game quits.
int runHeadless(const Options& options);

}  // namespace app
