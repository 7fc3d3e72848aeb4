#include "render/SceneCollector.h"

#include <algorithm>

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

namespace render {

namespace {

constexpr float kShadowLift = 0.03f;  // above the ground, under any road marking

void addParts(const std::vector<platform::VisualPart>& parts, const glm::mat4& world, WorldBatch& out) {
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

bool ridesAVehicle(const platform::GameObject& o) {
  for (const platform::GameObject* p = o.parent(); p; p = p->parent())
    if (p->getComponent<platform::CarVisual>() || p->getComponent<platform::BikeVisual>()) return true;
  return false;
}

}  // namespace

void WorldBatch::clear() {
  for (auto& m : meshes) m.clear();
  shadows.clear();
  lighting = Lighting{};
  mapRoute.clear();
  mapLabels.clear();
}

size_t WorldBatch::instanceCount() const {
  size_t n = shadows.size();
  for (const auto& m : meshes) n += m.size();
  return n;
}

void collectWorld(const platform::Scene& scene, WorldBatch& out) {
  out.clear();
  std::vector<platform::VisualPart>& parts = out.parts;
  bool litByScene = false;
  for (const auto& owned : scene.objects()) {
    const platform::GameObject& o = *owned;
    if (!o.activeInHierarchy() || o.componentCount() == 0) continue;
    const glm::mat4 world = o.localToWorld();
    for (size_t i = 0; i < o.componentCount(); ++i) {
      const platform::Component& c = o.componentAt(i);
      if (!c.enabled()) continue;
      if (auto* mesh = dynamic_cast<const platform::MeshRenderer*>(&c)) {
        out.meshes[size_t(mesh->shape)].push_back({world * mesh->localMatrix(), glm::vec4(mesh->color, 1.0f)});
        if (mesh->castShadow) {
          const glm::vec3 s = o.lossyScale() * mesh->size;
          addShadow(world, glm::vec2(s.x, s.z) * 1.3f, 0.45f, out);
        }
      } else if (auto* figure = dynamic_cast<const platform::Figure*>(&c)) {
        parts.clear();
        figure->appendParts(parts);
        addParts(parts, world, out);
        if (!ridesAVehicle(o)) addShadow(world, glm::vec2(0.75f, 0.6f) * figure->look.height / 1.8f, 0.45f, out);
      } else if (auto* car = dynamic_cast<const platform::CarVisual*>(&c)) {
        parts.clear();
        car->appendParts(parts);
        addParts(parts, world, out);
        if (car->door && car->door->activeInHierarchy()) {
          parts.clear();
          car->appendDoorParts(parts);
          addParts(parts, car->door->localToWorld(), out);
        }
        addShadow(world, {car->look.width * 1.25f, car->look.length * 1.1f}, 0.55f, out);
      } else if (auto* bike = dynamic_cast<const platform::BikeVisual*>(&c)) {
        parts.clear();
        bike->appendParts(parts);
        addParts(parts, world, out);
        addShadow(world, {0.8f, bike->wheelBase + 0.9f}, 0.5f, out);
      } else if (auto* route = dynamic_cast<const platform::MapRoute*>(&c); route && out.mapRoute.empty()) {
        out.mapRoute.assign(route->points.begin(), route->points.end());
        out.mapRouteColor = route->color;
      } else if (auto* label = dynamic_cast<const platform::MapLabel*>(&c)) {
        out.mapLabels.push_back({glm::vec3(world[3]), &label->text, label->color});
      } else if (auto* env = dynamic_cast<const platform::Environment*>(&c); env && !litByScene) {
        litByScene = true;
        out.lighting = {glm::normalize(env->sunDirection), env->sunColor, env->skyColor, env->horizonColor,
                        env->groundColor, env->fogStart, env->fogEnd};
      }
    }
  }
}

}  // namespace render
