#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/visual/VisualPart.h"

namespace render {

/// The triangles of one unit shape (inside the cube -0.5..0.5), three positions per triangle.
/// Low-poly on purpose: the facets are part of the look, and shading finds their normals.
std::vector<glm::vec3> buildShapeMesh(platform::MeshShape shape);

}  // namespace render
