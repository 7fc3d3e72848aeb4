#pragma once
#include "app/CommandLine.h"

namespace app {

/// The game in the browser page: a WebGL2 canvas that fills the window, keyboard, mouse and
/// touch, the options of the page's address, preferences in local storage. Returns at once;
/// the browser's main loop runs the frames.
int runWeb();

}  // namespace app
