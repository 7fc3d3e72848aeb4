/*
 * Converts points between world, camera, viewport and screen space, and builds the matching OpenGL
 * matrices. World points go through camera space to viewport fractions and then pixels; everything
 * is computed afresh from the object's pose, the public fields and the screen size, with nothing
 * cached.
 */
#include "platform/camera/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"

namespace platform {

namespace {

// Keeps a point exactly in the camera plane finite; its sign says which side it came from.
float safeDepth(float z) {
  constexpr float kMin = 1e-6f;
  if (std::abs(z) >= kMin) return z;
  return z < 0.0f ? -kMin : kMin;
}

}  // namespace

glm::vec2 Camera::pixelSize() const {
  const Screen& s = scene().screen();
  return {float(s.width) * rect.width, float(s.height) * rect.height};
}

float Camera::aspect() const {
  const glm::vec2 size = pixelSize();
  // A rect without height gives 1 instead of a division by zero.
  return size.y > 0.0f ? size.x / size.y : 1.0f;
}

glm::vec3 Camera::worldToCameraPoint(glm::vec3 world) const {
  const GameObject& o = gameObject();
  // Undoes the pose in reverse order: position first, then rotation.
  return glm::inverse(o.rotation()) * (world - o.position());
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world) const {
  const glm::vec3 c = worldToCameraPoint(world);
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float w = safeDepth(c.z);
  // At depth w the view reaches w * tanHalf up and down, and that times the aspect sideways. With
  // 60 degrees and depth 10 the half height is about 5.77, so a point that far up lands at
  // viewport y = 1.
  const float ndcX = c.x / (w * tanHalf * aspect());
  const float ndcY = c.y / (w * tanHalf);
  // Returns the true depth, not the adjusted divisor, so a point in the camera plane still reports
  // 0.
  return {0.5f + 0.5f * ndcX, 0.5f + 0.5f * ndcY, c.z};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

glm::vec3 Camera::viewportToScreenPoint(glm::vec3 v) const {
  const Screen& s = scene().screen();
  // With rect x and width both 0.5 on a 1920 pixel wide screen, viewport x 0.5 becomes pixel 1440.
  return {(rect.x + v.x * rect.width) * float(s.width), (rect.y + v.y * rect.height) * float(s.height), v.z};
}

glm::vec3 Camera::viewportToWorldPoint(glm::vec3 viewport) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // Reverses the projection by multiplying with the depth, so at z = 0 every viewport point gives
  // the camera's position.
  const glm::vec3 c{(viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * viewport.z,
                    (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z, viewport.z};
  const GameObject& o = gameObject();
  return o.position() + o.rotation() * c;
}

glm::mat4 Camera::viewMatrix() const {
  const GameObject& o = gameObject();
  // Our camera space has +Z forward; OpenGL's eye space looks down -Z.
  const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  // Applied right to left: move the camera to the origin, undo its rotation, then flip the axis.
  return flipZ * glm::mat4_cast(glm::inverse(o.rotation())) * glm::translate(glm::mat4(1.0f), -o.position());
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

}  // namespace platform
