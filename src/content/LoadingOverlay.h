#pragma once
#include "platform/core/Scene.h"

class LoadingScript;

namespace content {

/// The full-screen loading overlay on `holder` (a canvas, or an element that covers the
/// screen): a dark background with the two rings and "Loading...", hidden until started, and
/// under them the bar of a scene built over several frames (LoadingProgress).
LoadingScript& buildLoadingOverlay(platform::Scene& scene, platform::GameObject& holder);

/// That bar alone, on `holder` (which gets its LoadingProgress), below the screen's middle.
void addLoadingProgressBar(platform::Scene& scene, platform::GameObject& holder);

}  // namespace content
