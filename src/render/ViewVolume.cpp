#include "render/ViewVolume.h"

#include <algorithm>

namespace render {

ViewVolume::ViewVolume(const glm::mat4& m, glm::vec3 eye, float fogEnd) : eye_(eye), fogEnd_(fogEnd) {
  // The planes of a clip-space frustum, from the rows of the view-projection.
  const glm::mat4 t = glm::transpose(m);
  planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& plane : planes_) plane /= glm::length(glm::vec3(plane));
}

bool ViewVolume::sees(const Instance& inst) const {
  const glm::vec3 centre(inst.model[3]);
  // The unit cube's corners lie 0.87 from its centre; scaled by the longest axis.
  const float radius = 0.87f * std::max({glm::length(glm::vec3(inst.model[0])), glm::length(glm::vec3(inst.model[1])),
                                         glm::length(glm::vec3(inst.model[2]))});
  return sees(centre, radius);
}

bool ViewVolume::sees(glm::vec3 centre, float radius) const {
  if (glm::length(centre - eye_) - radius > fogEnd_) return false;
  for (const glm::vec4& plane : planes_)
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  return true;
}

}  // namespace render
