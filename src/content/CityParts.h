#pragma once
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/visual/MeshRenderer.h"

namespace content::city {

/// A unit shape of `color`, `size` metres, centred at `centre` in the object's local space.
inline void part(platform::GameObject& o, platform::MeshShape shape, glm::vec3 color, glm::vec3 size,
                 glm::vec3 centre) {
  o.addComponent<platform::MeshRenderer>(shape, color, size, centre);
}
inline void box(platform::GameObject& o, glm::vec3 color, glm::vec3 size, glm::vec3 centre) {
  part(o, platform::MeshShape::Box, color, size, centre);
}
/// A flat box on the ground from `bottom` to `top`, centred at x, z.
inline void slab(platform::GameObject& o, glm::vec3 color, float x, float z, float sx, float sz, float bottom,
                 float top) {
  box(o, color, {sx, top - bottom, sz}, {x, (bottom + top) / 2, z});
}
/// A static box collider of `size` centred at `centre` in the object's local space.
inline void solidBox(platform::GameObject& o, glm::vec3 size, glm::vec3 centre) {
  auto& c = o.addComponent<platform::BoxCollider>();
  c.setSize(size);
  c.setCenter(centre);
}

}  // namespace content::city
