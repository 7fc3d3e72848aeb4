/*
 * Plans a road route to the current target and tracks the player along it with a cursor, a segment
 * index that only moves forward until the next plan. Each frame picks the target, replans if
 * needed, advances the cursor, then feeds the rest of the route to the minimap and the arrows.
 * Plan and cursor work on the ground plane, where a 2D y is the world's z.
 */
#include "gameplay/RouteGuidance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gameplay/IntelligentDistanceCalculator.h"
#include "platform/core/GameObject.h"
#include "platform/visual/MapRoute.h"
#include "state/PlayerSettings.h"

namespace {

glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

// Projects `p` on the segment and clamps to its ends; `t` gets the place from 0 at `a` to 1 at
// `b`. A segment of no length gives 0, which avoids dividing by zero.
float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float* t) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  *t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * *t));
}

}  // namespace

// The driving indicator wins when both are running. Null means there is nothing to guide to.
const platform::GameObject* RouteGuidance::currentTarget(bool& drivingNow) const {
  drivingNow = driving && driving->isActiveAndEnabled();
  const IntelligentDistanceCalculator* indicator = drivingNow ? driving : onFoot;
  if (!indicator || !indicator->isActiveAndEnabled()) return nullptr;
  return indicator->targetDestination;
}

void RouteGuidance::reserveForAnyRoute() {
  // A shortest route takes a lane at most once (the one it starts and ends on twice), and
  // each lane gives its points and two ends.
  const size_t lanes = roads->lanes().size() + 1;
  size_t points = 2 * lanes;
  for (const platform::Lane& lane : roads->lanes()) points += lane.points.size();
  found_.lanes.reserve(lanes);
  points_.reserve(points);
  if (mapRoute) mapRoute->points.reserve(points);
}

void RouteGuidance::replan(glm::vec2 from, const platform::GameObject& target) {
  // No capacity yet marks the first plan, so the room is reserved once.
  if (found_.lanes.capacity() == 0) reserveForAnyRoute();
  target_ = &target;
  targetAt_ = flat(target.position());
  roads->route(from, targetAt_, found_);
  points_.clear();
  found_.appendPoints(*roads, points_);
  cursor_ = 0;
  // The largest float lets the next distance measured become the new nearest.
  closest_ = std::numeric_limits<float>::max();
  ++replans_;
}

// Needs at least two points, which onFrame() checks first. Returns the distance to the nearest
// segment among the 24 from the cursor on.
float RouteGuidance::followCursor(glm::vec2 at) {
  // Only a little way on from where he was: a route that comes back near itself keeps its order.
  float best = std::numeric_limits<float>::max();
  size_t bestSegment = cursor_;
  const size_t last = std::min(points_.size() - 1, cursor_ + 24);
  for (size_t i = cursor_; i < last; ++i) {
    float t = 0;
    const float d = distanceToSegment(at, points_[i], points_[i + 1], &t);
    if (d < best) {
      best = d;
      bestSegment = i;
    }
  }
  cursor_ = bestSegment;
  return best;
}

void RouteGuidance::layArrows(bool show) {
  size_t segment = cursor_;
  float t = 0;
  if (show && points_.size() >= 2) distanceToSegment(playerAt_, points_[segment], points_[segment + 1], &t);
  // Route length from the player to the start of `segment`, so it begins at zero or below. With
  // him 4 m into a 10 m segment it is -4; the first arrow, wanted at 9 m, passes that segment (-4
  // + 10 = 6) and lands 3 m into the next.
  float along = -t * glm::length(points_.size() >= 2 ? points_[segment + 1] - points_[segment] : glm::vec2(0.0f));
  for (size_t k = 0; k < arrows.size(); ++k) {
    platform::GameObject& arrow = *arrows[k];
    const float wanted = arrowSpacing * float(k + 1);
    // `along` and `segment` carry over from arrow to arrow, since each one is wanted farther on
    // than the last.
    while (show && segment + 1 < points_.size() && along + glm::length(points_[segment + 1] - points_[segment]) < wanted) {
      along += glm::length(points_[segment + 1] - points_[segment]);
      ++segment;
    }
    // Arrows that would fall past the route's end are switched off.
    const bool on = show && segment + 1 < points_.size();
    if (arrow.activeSelf() != on) arrow.setActive(on);
    if (!on) continue;
    const glm::vec2 a = points_[segment], b = points_[segment + 1];
    const float len = glm::length(b - a);
    const glm::vec2 p = len > 0 ? a + (b - a) * ((wanted - along) / len) : a;
    const glm::vec2 d = len > 0 ? (b - a) / len : glm::vec2(0, 1);
    arrow.setPosition({p.x, 0.0f, p.y});
    // Yaw from the z axis toward x: a direction of (1, 0) turns the arrow 90 degrees.
    arrow.setRotation(glm::angleAxis(std::atan2(d.x, d.y), glm::vec3(0, 1, 0)));
  }
}

void RouteGuidance::hide() {
  points_.clear();
  target_ = nullptr;
  if (mapRoute) mapRoute->points.clear();
  layArrows(false);
}

void RouteGuidance::onFrame() {
  bool drivingNow = false;
  const platform::GameObject* target = PlayerSettings::current.routeGuidance && roads && player
                                           ? currentTarget(drivingNow)
                                           : nullptr;
  if (target && !drivingNow && glm::length(flat(target->position()) - flat(player->position())) < onFootNearest)
    target = nullptr;
  if (!target) {
    // Hiding clears both, so later frames without a target do nothing here.
    if (target_ || !points_.empty()) hide();
    return;
  }
  playerAt_ = flat(player->position());
  // Measured from where the target stood at the last plan, so slow movement adds up until it
  // passes the limit.
  const bool moved = glm::length(flat(target->position()) - targetAt_) > targetMoved;
  if (target != target_ || moved || points_.size() < 2) replan(playerAt_, *target);
  // Leaving the route: farther from it than he has been since it was worked out, by a margin
  // (he may start off it, in a parking lane or on the sidewalk).
  if (points_.size() >= 2) {
    const float off = followCursor(playerAt_);
    closest_ = std::min(closest_, off);
    // Driving, a player who started 5 m off and came within 1 m triggers a new plan beyond 4.5 m.
    if (off > closest_ + (drivingNow ? offRouteDriving : offRouteOnFoot)) replan(playerAt_, *target);
  }
  if (mapRoute) {
    mapRoute->points.clear();
    // Starts at the cursor's segment, so the part already travelled drops off the map.
    for (size_t i = cursor_; i < points_.size(); ++i) mapRoute->points.push_back({points_[i].x, 0.1f, points_[i].y});
  }
  layArrows(drivingNow && points_.size() >= 2);
}
