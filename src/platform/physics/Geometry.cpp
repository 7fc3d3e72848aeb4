/*
 * Answers distance, overlap and push-out questions about shapes already placed in the world,
 * keeping no state between calls. Spheres and capsules are segments with a radius, so their tests
 * compare a distance with a radius. Boxes are projected on candidate axes, for a yes or no in
 * boxesOverlapByAxes and for a depth and direction in boxIntoBox; this relies on unit box axes.
 * boxHoldsBox and heldRegion are shortcuts past the axis test and must leave the same rounding
 * room.
 */
#include "platform/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::geometry {

glm::vec3 closestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A segment no longer than 1e-6 counts as the point a, which also keeps the division below away
  // from zero.
  if (len2 <= 1e-12f) return a;
  return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

float segmentSegmentDistanceSq(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
  // Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  constexpr float kEps = 1e-12f;
  float s = 0.0f, t = 0.0f;
  if (a <= kEps && e <= kEps) return glm::dot(r, r);
  if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2), denom = a * e - b * b;
      // Parallel segments bring denom to about zero; s = 0 is then a good enough start, as the
      // clamping of t below works s out again where needed.
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      // The best t for this s. If it falls off the second segment, t is pinned to that end and s
      // is solved again for it.
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(diff, diff);
}

glm::vec3 closestOnBox(const WorldShape& box, glm::vec3 p) {
  const glm::vec3 d = p - box.center;
  glm::vec3 q = box.center;
  for (int i = 0; i < 3; ++i) {
    // The offset along each axis is cut to the box: 5 along an axis with half extent 2 becomes 2,
    // while -1 stays, so an inside point is rebuilt as itself but for rounding.
    const float dist = std::clamp(glm::dot(d, box.axes[i]), -box.halfExtents[i], box.halfExtents[i]);
    q += dist * box.axes[i];
  }
  return q;
}

bool segmentTouchesBox(const WorldShape& box, glm::vec3 a, glm::vec3 b, float r) {
  const float r2 = r * r;
  auto distSq = [&](float t) {
    const glm::vec3 p = a + (b - a) * t;
    const glm::vec3 d = p - closestOnBox(box, p);
    return glm::dot(d, d);
  };
  const float mid = distSq(0.5f);
  if (mid <= r2) return true;
  // A sphere has a == b, so the one distance just taken was the whole answer.
  if (a == b) return false;
  // Too far for any point of the segment to reach.
  const float reach = r + glm::length(b - a) * 0.5f;
  // Moving along the segment shortens the distance by at most the way moved: with r = 1 and a
  // length of 4, a middle more than 3 from the box rules out a touch.
  if (mid > reach * reach) return false;
  // The distance to a convex set is convex along a segment: a ternary search finds its least
  // value; any point close enough settles it early.
  float lo = 0.0f, hi = 1.0f;
  // Each round keeps two thirds of the range, so it narrows to 1e-5 in about 29 rounds; 40 is only
  // a cap.
  for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
    const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
    const float d1 = distSq(m1), d2 = distSq(m2);
    if (d1 <= r2 || d2 <= r2) return true;
    if (d1 <= d2) hi = m2; else lo = m1;
  }
  // The search samples only inside the range and merely nears its ends, so a least distance at a
  // or b is tested here.
  return distSq(0.0f) <= r2 || distSq(1.0f) <= r2;
}

// False means only "not plainly held": the boxes may still overlap, and the caller must go on to
// the full test.
bool boxHoldsBox(const WorldShape& outer, const WorldShape& inner) {
  const glm::mat3& axes = outer.axes;
  const glm::vec3 &oh = outer.halfExtents, &ih = inner.halfExtents;
  const bool onWorldAxes = axes[0][0] == 1.0f && axes[0][1] == 0.0f && axes[0][2] == 0.0f && axes[1][0] == 0.0f &&
                           axes[1][1] == 1.0f && axes[1][2] == 0.0f && axes[2][0] == 0.0f && axes[2][1] == 0.0f && axes[2][2] == 1.0f;
  if (!onWorldAxes || oh.x < 0.0f || oh.y < 0.0f || oh.z < 0.0f || ih.x < 0.0f || ih.y < 0.0f || ih.z < 0.0f) return false;
  const glm::vec3 extent = extentOfBox(inner);
  // Room for the rounding of every figure the separating-axis test works out.
  float scale = 0.0f;
  for (int i = 0; i < 3; ++i)
    scale = std::max({scale, std::abs(outer.center[i]) + outer.halfExtents[i], std::abs(inner.center[i]) + extent[i]});
  // The room grows with the coordinates, as float rounding does: a scale of 100 leaves about
  // 0.001.
  const float room = 1e-5f * scale + 1e-6f;
  // Written as a negated "inside" so that an undefined figure, which fails every comparison, gives
  // false.
  for (int i = 0; i < 3; ++i)
    if (!(inner.center[i] - extent[i] >= outer.center[i] - outer.halfExtents[i] + room &&
          inner.center[i] + extent[i] <= outer.center[i] + outer.halfExtents[i] - room))
      return false;
  return true;
}

Bounds heldRegion(const WorldShape& outer) {
  const glm::mat3& axes = outer.axes;
  const glm::vec3& h = outer.halfExtents;
  const bool onWorldAxes = axes == glm::mat3(1.0f);
  // No bounds with min <= max fit between 1 and -1, so heldIn refuses them. The negated test sends
  // undefined half extents here too.
  if (!onWorldAxes || !(h.x >= 0.0f && h.y >= 0.0f && h.z >= 0.0f)) return {glm::vec3(1.0f), glm::vec3(-1.0f)};
  // The same room as boxHoldsBox leaves: a box inside reaches no farther from the origin than
  // the outer one, so the outer's own figures set the scale.
  float scale = 0.0f;
  for (int i = 0; i < 3; ++i) scale = std::max(scale, std::abs(outer.center[i]) + h[i]);
  const float room = 1e-5f * scale + 1e-6f;
  // A box thinner than twice the room also comes out with min above max, and so holds nothing.
  return {outer.center - h + room, outer.center + h - room};
}

// Only a is tried as the holder, so the shortcut pays off when the large zone is passed first.
bool boxesOverlap(const WorldShape& a, const WorldShape& b) {
  // A zone round a whole level holds most of what it is tested against.
  return boxHoldsBox(a, b) || boxesOverlapByAxes(a, b);
}

bool boxesOverlapByAxes(const WorldShape& a, const WorldShape& b) {
  // Separating axes: 3 + 3 face normals and 9 edge cross products (Ericson 4.4.1).
  glm::mat3 r, absR;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      // Nearly parallel edges have a cross product near zero, where rounding alone could look like
      // a gap; the small addition widens the radii to prevent that.
      absR[i][j] = std::abs(r[i][j]) + 1e-6f;
    }
  const glm::vec3 d = b.center - a.center;
  const glm::vec3 t{glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
  const glm::vec3 ea = a.halfExtents, eb = b.halfExtents;
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    // Strictly greater, so boxes that just touch count as overlapping.
    if (std::abs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
  }
  // Each edge axis is a.axes[i] x b.axes[j], projected straight from r without being built. It is
  // not of unit length, but both sides of the comparison scale alike.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

Penetration ballIntoShape(glm::vec3 p, float r, const WorldShape& shape) {
  Penetration out;
  if (shape.kind != ColliderShape::Box) {
    const glm::vec3 q = closestOnSegment(shape.a, shape.b, p);
    const glm::vec3 d = p - q;
    const float len = glm::length(d);
    out.depth = r + shape.radius - len;
    // A centre on the segment itself has no direction out, so the default upward normal stays,
    // with the full depth.
    if (len > 1e-6f) out.normal = d / len;
    return out;
  }
  const glm::vec3 q = closestOnBox(shape, p);
  const glm::vec3 d = p - q;
  const float len = glm::length(d);
  if (len > 1e-6f) {
    out.depth = r - len;
    out.normal = d / len;
    return out;
  }
  // Inside: leave through the nearest face.
  const glm::vec3 local = p - shape.center;
  const glm::vec3 coord{glm::dot(local, shape.axes[0]), glm::dot(local, shape.axes[1]), glm::dot(local, shape.axes[2])};
  int best = 0;
  float bestGap = shape.halfExtents[0] - std::abs(coord[0]);
  for (int i = 1; i < 3; ++i) {
    const float gap = shape.halfExtents[i] - std::abs(coord[i]);
    if (gap < bestGap) bestGap = gap, best = i;
  }
  // The centre must reach the face and then clear it by r: gaps of 0.5, 0.8 and 3 with r = 0.5
  // give a depth of 1 along the first axis.
  out.depth = r + bestGap;
  out.normal = shape.axes[best] * (coord[best] < 0.0f ? -1.0f : 1.0f);
  return out;
}


Penetration boxIntoBox(const WorldShape& moving, const WorldShape& fixed) {
  // Candidate axes: both boxes' face normals and the cross products of their edges.
  glm::vec3 axes[15];
  int count = 0;
  for (int i = 0; i < 3; ++i) axes[count++] = moving.axes[i];
  for (int i = 0; i < 3; ++i) axes[count++] = fixed.axes[i];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const glm::vec3 c = glm::cross(moving.axes[i], fixed.axes[j]);
      const float len = glm::length(c);
      // Unit length matters here, unlike in the yes-or-no test, because overlaps on different axes
      // are compared as distances.
      if (len > 1e-4f) axes[count++] = c / len;  // parallel edges add no axis
    }
  auto radius = [](const WorldShape& box, glm::vec3 axis) {
    return box.halfExtents.x * std::abs(glm::dot(box.axes[0], axis)) +
           box.halfExtents.y * std::abs(glm::dot(box.axes[1], axis)) +
           box.halfExtents.z * std::abs(glm::dot(box.axes[2], axis));
  };
  const glm::vec3 d = moving.center - fixed.center;
  Penetration best{std::numeric_limits<float>::max(), {0.0f, 1.0f, 0.0f}};
  for (int k = 0; k < count; ++k) {
    const float along = glm::dot(d, axes[k]);
    const float overlap = radius(moving, axes[k]) + radius(fixed, axes[k]) - std::abs(along);
    // Half sizes of 1 and 2 with centres 2.5 apart overlap by 0.5. On a tie the earlier axis
    // stays, so face normals win over edge axes.
    if (overlap < best.depth) best = {overlap, along < 0.0f ? -axes[k] : axes[k]};
  }
  return best;
}

WorldShape boxAround(const WorldShape& shape) {
  if (shape.kind == ColliderShape::Box) return shape;
  const Bounds b = boundsOf(shape);
  // The axes keep their default, the world's. The box also takes in corners that a sphere or
  // capsule does not reach, so contacts found with it can come early.
  WorldShape box;
  box.kind = ColliderShape::Box;
  box.center = (b.min + b.max) * 0.5f;
  box.halfExtents = (b.max - b.min) * 0.5f;
  return box;
}

}  // namespace platform::geometry
