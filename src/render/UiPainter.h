#pragma once
#include "render/UiBatch.h"

namespace platform {
class Engine;
}

namespace render {

/// Paints the active scene's canvases (panels, images, texts, buttons) and the ad network's
/// overlays into `out`, for a screen of `width` x `height` pixels. Reads only.
void paintUi(platform::Engine& engine, int width, int height, UiBatch& out);

}  // namespace render
