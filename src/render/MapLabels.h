#pragma once
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "render/UiBatch.h"

namespace render {

/// A name to write on the minimap where it stands in the world.
struct MapLabelSpot {
  glm::vec3 at{0.0f};
  const std::string* text = nullptr;  ///< the scene's own string, valid while the frame is drawn
  glm::vec3 color{1.0f};              ///< the dot on its place
};

/// The size of a minimap label's text, pixels: a share of the map's size, never below a floor
/// that stays legible, times the player's text size.
float mapLabelPixels(glm::vec4 rect, float textScale);

/// Writes each label whose place lies on the map `rect` (x, y, width, height in pixels from the
/// top left) as seen through `worldToMap`: a dot on the place and the name on a dark backing
/// beside it, moved inwards where it would run over the map's edge. Places off the map are left out.
void paintMapLabels(std::span<const MapLabelSpot> labels, glm::vec4 rect, const glm::mat4& worldToMap, float textScale,
                    UiBatch& out);

}  // namespace render
