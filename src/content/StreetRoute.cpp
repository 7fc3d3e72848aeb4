/*
 * Turns corners on the ground plane into waypoints that keep to the right of each leg. streetRoute
 * checks the legs first and stops at the first bad one with an error and no points; laneRoute then
 * does the geometry and also works alone. Corners are vec2, with the world's z in y.
 */
#include "content/StreetRoute.h"

#include <algorithm>
#include <cmath>

#include "content/City.h"

namespace content {

namespace {

constexpr float kSampleStep = 5.0f;  // metres between the checks that a leg stays on a street

/// The right of a car heading along `d` (x, z): the world turns +Z into +X on the right.
glm::vec2 rightOf(glm::vec2 d) { return {d.y, -d.x}; }

std::string legName(size_t i) { return "leg " + std::to_string(i) + " to " + std::to_string(i + 1); }

}  // namespace

StreetRoute streetRoute(const CityLayout& layout, const std::vector<glm::vec2>& corners, float laneOffset,
                        float cornerCut) {
  StreetRoute route;
  if (corners.size() < 2) {
    route.error = "a route needs at least two places, got " + std::to_string(corners.size());
    return route;
  }
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    const glm::vec2 d = corners[i + 1] - corners[i];
    const float length = glm::length(d);
    // Written as a negation so that a NaN length is refused too. The axis test is exact: a leg a
    // hair off x or z fails.
    if (!(length > 0.0f) || (d.x != 0.0f && d.y != 0.0f)) {
      route.error = legName(i) + " does not run along x or z";
      return route;
    }
    for (float s = 0.0f; s <= length; s += kSampleStep) {
      const glm::vec2 p = corners[i] + d * (s / length);
      if (!layout.onRoad({p.x, 0.0f, p.y})) {
        route.error = legName(i) + " leaves the streets at (" + std::to_string(int(p.x)) + ", " +
                      std::to_string(int(p.y)) + ")";
        return route;
      }
    }
  }
  route.points = laneRoute(corners, laneOffset, cornerCut);
  return route;
}

std::vector<glm::vec3> laneRoute(const std::vector<glm::vec2>& corners, float laneOffset, float cornerCut) {
  std::vector<glm::vec3> points;
  if (corners.size() < 2) return points;
  std::vector<glm::vec2> dirs;
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    const glm::vec2 d = corners[i + 1] - corners[i];
    if (!(glm::length(d) > 0.0f)) return {};
    dirs.push_back(glm::normalize(d));
  }
  auto add = [&points](glm::vec2 p) {
    const glm::vec3 at(p.x, 0.0f, p.y);
    // Skips a repeated point. On a 10 m leg between two turns both cuts shrink to 5 m and meet in
    // the middle.
    if (points.empty() || points.back() != at) points.push_back(at);
  };
  add(corners.front() + rightOf(dirs.front()) * laneOffset);
  for (size_t i = 1; i + 1 < corners.size(); ++i) {
    const glm::vec2 in = dirs[i - 1], out = dirs[i];
    const float before = std::min(cornerCut, glm::length(corners[i] - corners[i - 1]) * 0.5f);
    const float after = std::min(cornerCut, glm::length(corners[i + 1] - corners[i]) * 0.5f);
    // Heading +z into (60, 100) with the default sizes and turning to +x, this adds (61.75, 93)
    // and the next line (67, 98.25).
    add(corners[i] + rightOf(in) * laneOffset - in * before);
    add(corners[i] + rightOf(out) * laneOffset + out * after);
  }
  add(corners.back() + rightOf(dirs.back()) * laneOffset);
  return points;
}

}  // namespace content
