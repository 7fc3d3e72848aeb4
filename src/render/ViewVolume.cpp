#include "render/ViewVolume.h"

#include <algorithm>
#include <cmath>

namespace render {

ViewVolume::ViewVolume(const glm::mat4& m, glm::vec3 eye, float fogEnd) : eye_(eye), fogEnd_(fogEnd) {
  // The planes of a clip-space frustum, from the rows of the view-projection.
  const glm::mat4 t = glm::transpose(m);
  planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& plane : planes_) plane /= glm::length(glm::vec3(plane));
}

bool ViewVolume::sees(const Instance& inst) const {
  const glm::vec3 centre(inst.model[3]);
  // The unit cube's corners lie 0.87 from its centre; scaled by the longest axis. One root of
  // the longest square is the longest of the roots, to the bit.
  const glm::vec3 x(inst.model[0]), y(inst.model[1]), z(inst.model[2]);
  const float radius = 0.87f * std::sqrt(std::max({glm::dot(x, x), glm::dot(y, y), glm::dot(z, z)}));
  return sees(centre, radius);
}

bool ViewVolume::sees(glm::vec3 centre, float radius) const {
  // The planes first: most of what is not seen is beside or behind the view, and they need no root.
  for (const glm::vec4& plane : planes_)
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  return !(glm::length(centre - eye_) - radius > fogEnd_);
}

}  // namespace render
