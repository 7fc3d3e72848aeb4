#pragma once
#include <array>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/visual/VisualPart.h"
#include "render/DrawableIndex.h"
#include "render/MapLabels.h"

namespace platform {
class Scene;
}

namespace render {

class ViewVolume;

/// One drawn copy of a unit shape: where, and in which colour (alpha: shadow strength).
struct Instance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
};

/// The sun, sky and fog of the scene being drawn.
struct Lighting {
  glm::vec3 sunDirection{-0.45f, -0.8f, 0.35f};
  glm::vec3 sunColor{1.0f};
  glm::vec3 skyColor{0.56f, 0.75f, 0.93f};
  glm::vec3 horizonColor{0.86f, 0.90f, 0.93f};
  glm::vec3 groundColor{0.42f, 0.40f, 0.36f};
  float fogStart = 60.0f, fogEnd = 260.0f;
};

/// Everything the world pass draws, gathered from a scene: one list per shape, so that each
/// shape is one instanced draw however many objects carry it; and the ground shadows.
struct WorldBatch {
  std::array<std::vector<Instance>, platform::kMeshShapeCount> meshes;
  std::vector<Instance> shadows;  ///< unit discs on the ground, scaled to the caster's footprint
  Lighting lighting;
  /// Scratch of collectWorld for the parts of one figure or vehicle, kept between frames.
  std::vector<platform::VisualPart> parts;
  std::vector<glm::vec3> mapRoute;  ///< the first active MapRoute's points, for the minimap
  glm::vec3 mapRouteColor{1.0f};
  std::vector<MapLabelSpot> mapLabels;  ///< every active MapLabel, for the minimap
  size_t figures = 0;       ///< active figures
  size_t figuresPosed = 0;  ///< of those, in sight and so posed

  void clear();
  size_t instanceCount() const;
};

/// Reads the active and enabled components of the index (meshes, figures, cars, bikes, the
/// map's route and labels, the first Environment) into `out`, in the scene's order. Reads only:
/// the scene is the same after it as before. Given the volumes the batch will be drawn through
/// (`sight`), a figure none of them can see is not posed: only its shadow goes in, which is all
/// of it that could show. With none given, every figure is posed.
void collectWorld(const DrawableIndex& index, WorldBatch& out, std::span<const ViewVolume> sight = {});
/// The sun, sky and fog of the index's first active and enabled Environment; the default without.
Lighting findLighting(const DrawableIndex& index);
/// The same from a walk over the whole scene, made for this call.
void collectWorld(const platform::Scene& scene, WorldBatch& out);

}  // namespace render
