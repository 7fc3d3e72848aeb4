#include "render/SceneCollector.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/visual/BikeVisual.h"
#include "platform/visual/CarVisual.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Figure.h"
#include "platform/visual/MapLabel.h"
#include "platform/visual/MapRoute.h"
#include "platform/visual/MeshRenderer.h"
#include "render/ViewVolume.h"

namespace render {

namespace {

constexpr float kShadowLift = 0.03f;  // above the ground, under any road marking

void addParts(std::span<const platform::VisualPart> parts, const glm::mat4& world, WorldBatch& out) {
  for (const auto& p : parts) out.meshes[size_t(p.shape)].push_back({world * p.local, glm::vec4(p.color, 1.0f)});
}

// A soft disc on the ground under `world`'s origin, `size` metres across (x, z), turned with it.
void addShadow(const glm::mat4& world, glm::vec2 size, float strength, WorldBatch& out) {
  const glm::vec3 origin(world[3]);
  glm::vec3 fwd(world[2]);
  fwd.y = 0.0f;
  const float len = glm::length(fwd);
  fwd = len > 1e-4f ? fwd / len : glm::vec3(0, 0, 1);
  const glm::vec3 right(fwd.z, 0.0f, -fwd.x);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(right * size.x, 0.0f);
  m[1] = glm::vec4(0, 1, 0, 0);
  m[2] = glm::vec4(fwd * size.y, 0.0f);
  m[3] = glm::vec4(origin.x, kShadowLift, origin.z, 1.0f);
  out.shadows.push_back({m, glm::vec4(0, 0, 0, strength)});
}

// Whether any of `sight` may see a part of the figure placed by `world`. A ball round the figure
// holds every part's ball when `world` keeps right angles (any turn and scale, no shear), scaled
// by its longest axis; under a shear, any part may be anywhere, so it counts as seen.
bool mayBeSeen(std::span<const ViewVolume> sight, const glm::mat4& world, const platform::FigureBounds& bounds) {
  if (sight.empty()) return true;
  const glm::vec3 x(world[0]), y(world[1]), z(world[2]);
  const float lx = glm::dot(x, x), ly = glm::dot(y, y), lz = glm::dot(z, z);
  constexpr float kSquare = 1e-6f;  // of the product of the lengths, squared
  auto square = [&](glm::vec3 a, glm::vec3 b, float la, float lb) {
    const float d = glm::dot(a, b);
    return d * d <= kSquare * la * lb;
  };
  if (!square(x, y, lx, ly) || !square(y, z, ly, lz) || !square(x, z, lx, lz)) return true;
  const glm::vec3 centre(world * glm::vec4(bounds.centre, 1.0f));
  // A hair more than the longest axis, for the rounding of the parts' own sums.
  const float radius = bounds.radius * std::sqrt(std::max({lx, ly, lz})) * 1.001f;
  for (const ViewVolume& volume : sight)
    if (volume.sees(centre, radius)) return true;
  return false;
}

}  // namespace

Lighting findLighting(const DrawableIndex& index) {
  for (const platform::Environment* env : index.environments()) {
    if (!env->isActiveAndEnabled()) continue;
    return {glm::normalize(env->sunDirection), env->sunColor, env->skyColor, env->horizonColor,
            env->groundColor, env->fogStart, env->fogEnd};
  }
  return {};
}

void WorldBatch::clear() {
  for (auto& m : meshes) m.clear();
  shadows.clear();
  lighting = Lighting{};
  mapRoute.clear();
  mapLabels.clear();
  figures = figuresPosed = 0;
}

size_t WorldBatch::instanceCount() const {
  size_t n = shadows.size();
  for (const auto& m : meshes) n += m.size();
  return n;
}

void collectWorld(const DrawableIndex& index, WorldBatch& out, std::span<const ViewVolume> sight) {
  out.clear();
  out.lighting = findLighting(index);
  std::vector<platform::VisualPart>& parts = out.parts;
  std::array<size_t, platform::kMeshShapeCount> figureParts{};  // the posed figures' parts, per shape
  using Kind = DrawableIndex::Kind;
  for (const DrawableIndex::Entry& e : index.drawables()) {
    const platform::GameObject& o = *e.object;
    if (!o.activeInHierarchy() || !e.component->enabled()) continue;
    const glm::mat4& world = o.localToWorld();
    switch (e.kind) {
      case Kind::Mesh: {
        const auto& mesh = static_cast<const platform::MeshRenderer&>(*e.component);
        out.meshes[size_t(mesh.shape)].push_back({world * mesh.localMatrix(), glm::vec4(mesh.color, 1.0f)});
        if (mesh.castShadow) {
          const glm::vec3 s = o.lossyScale() * mesh.size;
          addShadow(world, glm::vec2(s.x, s.z) * 1.3f, 0.45f, out);
        }
        break;
      }
      case Kind::Figure: {
        const auto& figure = static_cast<const platform::Figure&>(*e.component);
        ++out.figures;
        if (mayBeSeen(sight, world, platform::figureBounds(figure.look))) {
          const std::span<const platform::VisualPart> posed = figure.parts();
          addParts(posed, world, out);
          for (const auto& p : posed) ++figureParts[size_t(p.shape)];
          ++out.figuresPosed;
        }
        if (!e.ridesVehicle) addShadow(world, glm::vec2(0.75f, 0.6f) * figure.look.height / 1.8f, 0.45f, out);
        break;
      }
      case Kind::Car: {
        const auto& car = static_cast<const platform::CarVisual&>(*e.component);
        parts.clear();
        car.appendParts(parts);
        addParts(parts, world, out);
        if (car.door && car.door->activeInHierarchy()) {
          parts.clear();
          car.appendDoorParts(parts);
          addParts(parts, car.door->localToWorld(), out);
        }
        addShadow(world, {car.look.width * 1.25f, car.look.length * 1.1f}, 0.55f, out);
        break;
      }
      case Kind::Bike: {
        const auto& bike = static_cast<const platform::BikeVisual&>(*e.component);
        parts.clear();
        bike.appendParts(parts);
        addParts(parts, world, out);
        addShadow(world, {0.8f, bike.wheelBase + 0.9f}, 0.5f, out);
        break;
      }
      case Kind::MapRoute:
        if (out.mapRoute.empty()) {
          const auto& route = static_cast<const platform::MapRoute&>(*e.component);
          out.mapRoute.assign(route.points.begin(), route.points.end());
          out.mapRouteColor = route.color;
        }
        break;
      case Kind::MapLabel:
        out.mapLabels.push_back(
            {glm::vec3(world[3]), &static_cast<const platform::MapLabel&>(*e.component).text,
             static_cast<const platform::MapLabel&>(*e.component).color});
        break;
      case Kind::Environment: break;  // found before the walk
    }
  }
  // Room for every figure's parts, however many are in sight, and then some, as a list grows:
  // turning the camera grows no list.
  for (size_t s = 0; s < out.meshes.size(); ++s) {
    auto& list = out.meshes[s];
    const size_t most = list.size() - figureParts[s] + out.figures * platform::kMostFigureParts;
    if (list.capacity() < most) list.reserve(most + most / 2);
  }
}

void collectWorld(const platform::Scene& scene, WorldBatch& out) {
  DrawableIndex index;
  index.update(scene);
  collectWorld(index, out);
}

}  // namespace render
