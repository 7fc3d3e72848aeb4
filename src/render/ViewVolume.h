#pragma once
#include <array>

#include <glm/glm.hpp>

#include "render/SceneCollector.h"

namespace render {

/// What a camera can see: inside its frustum and nearer than the fog's end. Instances outside
/// it are not sent to the GPU.
class ViewVolume {
 public:
  ViewVolume(const glm::mat4& viewProjection, glm::vec3 eye, float fogEnd);
  /// True when the unit shape placed by the instance may show (its bounding sphere is tested).
  bool sees(const Instance& instance) const;
  /// True when a ball of `radius` at `centre` may show. What a ball holds shows only if it does.
  bool sees(glm::vec3 centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_;  // normal inwards, distance
  glm::vec3 eye_;
  float fogEnd_;
};

}  // namespace render
