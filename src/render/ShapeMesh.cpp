#include "render/ShapeMesh.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace render {

namespace {

using Tris = std::vector<glm::vec3>;

void quad(Tris& t, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  t.insert(t.end(), {a, b, c, a, c, d});
}

Tris box() {
  Tris t;
  const float h = 0.5f;
  quad(t, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
  quad(t, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});
  quad(t, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});
  quad(t, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});
  quad(t, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});
  quad(t, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
  return t;
}

glm::vec3 ring(int i, int segments, float radius, float y) {
  const float a = glm::two_pi<float>() * float(i) / float(segments);
  return {radius * std::cos(a), y, radius * std::sin(a)};
}

// A solid of revolution about Y from a profile of (radius, y) points, bottom to top; the
// ends are closed where the radius is not zero.
Tris lathe(const std::vector<glm::vec2>& profile, int segments) {
  Tris t;
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const glm::vec2 lo = profile[k], hi = profile[k + 1];
    for (int i = 0; i < segments; ++i) {
      const glm::vec3 a = ring(i, segments, lo.x, lo.y), b = ring(i + 1, segments, lo.x, lo.y);
      const glm::vec3 c = ring(i + 1, segments, hi.x, hi.y), d = ring(i, segments, hi.x, hi.y);
      if (lo.x > 0.0f) t.insert(t.end(), {a, b, c});
      if (hi.x > 0.0f) t.insert(t.end(), {a, c, d});
    }
  }
  auto cap = [&](glm::vec2 p) {
    if (p.x <= 0.0f) return;
    for (int i = 0; i < segments; ++i)
      t.insert(t.end(), {glm::vec3(0, p.y, 0), ring(i, segments, p.x, p.y), ring(i + 1, segments, p.x, p.y)});
  };
  cap(profile.front());
  cap(profile.back());
  return t;
}

// Half a sphere profile of `steps` bands, from the equator at y0 to the pole at y0 + dir * height.
void dome(std::vector<glm::vec2>& profile, int steps, float y0, float height, float dir) {
  for (int k = 1; k <= steps; ++k) {
    const float a = glm::half_pi<float>() * float(k) / float(steps);
    profile.push_back({0.5f * std::cos(a), y0 + dir * height * std::sin(a)});
  }
}

}  // namespace

std::vector<glm::vec3> buildShapeMesh(platform::MeshShape shape) {
  using platform::MeshShape;
  switch (shape) {
    case MeshShape::Box: return box();
    case MeshShape::Cylinder: return lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, 12);
    case MeshShape::Cone: return lathe({{0.5f, -0.5f}, {0.0f, 0.5f}}, 12);
    case MeshShape::Sphere: {
      std::vector<glm::vec2> p;
      for (int k = 0; k <= 7; ++k) {
        const float a = glm::pi<float>() * (float(k) / 7.0f - 0.5f);
        p.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
      }
      p.front().x = p.back().x = 0.0f;
      return lathe(p, 12);
    }
    case MeshShape::Capsule: {
      // Caps take a quarter of the height at each end, so a long thin capsule keeps round ends.
      std::vector<glm::vec2> lower;
      dome(lower, 3, -0.25f, 0.25f, -1.0f);
      std::vector<glm::vec2> p(lower.rbegin(), lower.rend());
      p.push_back({0.5f, -0.25f});
      p.push_back({0.5f, 0.25f});
      dome(p, 3, 0.25f, 0.25f, 1.0f);
      p.front().x = p.back().x = 0.0f;
      return lathe(p, 10);
    }
    case MeshShape::Plane: {
      Tris t;
      quad(t, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f});
      return t;
    }
  }
  return box();
}

}  // namespace render
