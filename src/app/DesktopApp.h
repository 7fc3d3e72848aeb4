#pragma once
#include "app/CommandLine.h"

namespace app {

/// The game in a resizable window (F11: fullscreen) with keyboard, mouse and gamepad, in real
/// time. Returns 3 when there is no display to open a window on.
int runDesktop(const Options& options);

/// Exit status of runDesktop when no window can be opened.
inline constexpr int kNoDisplay = 3;

}  // namespace app
