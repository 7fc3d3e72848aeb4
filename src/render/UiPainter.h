#pragma once
#include <vector>

#include "platform/services/SimulatedAdNetwork.h"
#include "render/UiBatch.h"

namespace platform {
class Engine;
}

namespace render {

/// Paints the active scene's canvases (panels, images, texts, buttons) and the ad network's
/// overlays into `out`, for a screen of `width` x `height` pixels. Reads only. Images with the
/// sprite "minimap" go to `maps`, for the renderer to draw the world seen from above in them
/// before what the interface puts over them.
struct MapSpot {
  glm::vec4 rect;      ///< x, y, width, height in pixels from the top-left
  size_t firstAbove;   ///< vertices of `out` from here on lie over the map
};
/// `adScratch`, when given, holds the ad overlay between frames so that reading it allocates nothing.
void paintUi(platform::Engine& engine, int width, int height, UiBatch& out, std::vector<MapSpot>* maps = nullptr,
             platform::AdOverlay* adScratch = nullptr);

}  // namespace render
