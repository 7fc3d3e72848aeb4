#pragma once
#include <cmath>

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace platform::geometry {

/// The point of segment a..b closest to p.
glm::vec3 closestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p);
/// Squared distance between segments p1..q1 and p2..q2.
float segmentSegmentDistanceSq(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2);
/// The point of the box closest to p (p itself when inside).
glm::vec3 closestOnBox(const WorldShape& box, glm::vec3 p);
/// Whether segment a..b swept by radius r touches the box.
bool segmentTouchesBox(const WorldShape& box, glm::vec3 a, glm::vec3 b, float r);
bool boxesOverlap(const WorldShape& a, const WorldShape& b);
/// Half the size of the box's bounds on the world's axes.
inline glm::vec3 extentOfBox(const WorldShape& box) {
  // Component by component, in the order of the axes: asked for every box placed and every
  // test against a zone, it is written out (and inline) for speed.
  const glm::mat3& a = box.axes;
  const glm::vec3& h = box.halfExtents;
  glm::vec3 extent;
  for (int k = 0; k < 3; ++k) extent[k] = ((0.0f + std::abs(a[0][k]) * h[0]) + std::abs(a[1][k]) * h[1]) + std::abs(a[2][k]) * h[2];
  return extent;
}
/// The separating-axis test that boxesOverlap makes when the first box does not plainly hold the
/// second.
bool boxesOverlapByAxes(const WorldShape& a, const WorldShape& b);
/// Whether `outer`, a box on the world's axes, holds all of `inner` with room to spare for
/// rounding: then no axis can part them.
bool boxHoldsBox(const WorldShape& outer, const WorldShape& inner);
/// The region of `outer`, a box on the world's axes, within which the bounds of any box (with
/// sides that are not negative) lie only when `outer` holds that box with room to spare for
/// rounding: worked out once for a zone tested against many boxes. Empty (min above max) for a
/// turned box or one with negative sides.
Bounds heldRegion(const WorldShape& outer);
/// Whether `inner`, placed with bounds `innerBounds`, lies in `region` (from heldRegion): then
/// the region's box overlaps it, as boxesOverlap would find.
inline bool heldIn(const Bounds& region, const WorldShape& inner, const Bounds& innerBounds) {
  const glm::vec3& ih = inner.halfExtents;
  return inner.kind == ColliderShape::Box && ih.x >= 0.0f && ih.y >= 0.0f && ih.z >= 0.0f && region.min.x <= innerBounds.min.x &&
         region.min.y <= innerBounds.min.y && region.min.z <= innerBounds.min.z && innerBounds.max.x <= region.max.x &&
         innerBounds.max.y <= region.max.y && innerBounds.max.z <= region.max.z;
}

/// Where a ball at p with radius r pushes into a static shape: depth > 0 when it does; normal
/// points out of the static shape.
struct Penetration {
  float depth = 0.0f;
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
};
Penetration ballIntoShape(glm::vec3 p, float r, const WorldShape& shape);
/// How far the box `moving` sinks into the box `fixed`, by separating axes: the axis of least
/// overlap, with the normal pointing from `fixed` toward `moving` (the way to push it out).
/// Depth <= 0 when they do not overlap.
Penetration boxIntoBox(const WorldShape& moving, const WorldShape& fixed);
/// The axis-aligned box around any shape, as a box shape.
WorldShape boxAround(const WorldShape& shape);

}  // namespace platform::geometry
