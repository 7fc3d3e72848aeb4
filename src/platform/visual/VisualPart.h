#pragma once
#include <cstdint>

#include <glm/glm.hpp>

namespace platform {

/// The unit shapes the renderer knows. Each fills the cube from -0.5 to 0.5 on every axis
/// (a plane lies in it at y = 0 facing +Y; a cylinder, capsule and cone stand along +Y, the
/// cone's tip up), so a part's size is simply its scale.
enum class MeshShape : uint8_t { Box, Cylinder, Sphere, Capsule, Cone, Plane };
inline constexpr int kMeshShapeCount = 6;

/// One coloured shape placed relative to its owner's transform: what figures, cars and bikes
/// are built of. `local` maps the unit shape into the owner's space.
struct VisualPart {
  MeshShape shape = MeshShape::Box;
  glm::mat4 local{1.0f};
  glm::vec3 color{1.0f};
};

/// A part of `size` (metres) centred at `center`, optionally turned, in the owner's space.
VisualPart makePart(MeshShape shape, glm::vec3 center, glm::vec3 size, glm::vec3 color,
                    glm::mat4 frame = glm::mat4(1.0f));

}  // namespace platform
