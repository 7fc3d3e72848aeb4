/*
 * Works out steering and pedal values from a polyline on the ground plane, with no state beyond
 * the path's kept points and their running distances. BotPath::project gives the distance s along
 * the path that pointAt, turnAt and pathSpeedLimit take. Steering follows from the pose and an aim
 * point alone. Speed is a separate matter: pathSpeedLimit and gapSpeedLimit each give an upper
 * bound, and pedalFor turns a wanted speed into throttle or brake.
 */
#include "app/AutoplayDriving.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr float kTurnReach = 3.0f;      // metres either side of a point that tell its turn
constexpr float kCornerSample = 2.0f;   // metres between the points checked for corners
constexpr float kStopMargin = 0.5f;     // metres short of the path's end it means to stand
constexpr float kMinCurvature = 1e-3f;  // per metre: straighter than this is straight

}  // namespace

BotPath::BotPath(std::vector<glm::vec2> points) {
  for (const glm::vec2& p : points) {
    // Points within 1 mm of the last kept one are dropped, so a path of one repeated point keeps a
    // single point and counts as empty.
    if (!points_.empty() && glm::distance(points_.back(), p) < 1e-3f) continue;
    distances_.push_back(points_.empty() ? 0.0f : distances_.back() + glm::distance(points_.back(), p));
    points_.push_back(p);
  }
}

glm::vec2 BotPath::pointAt(float s) const {
  if (points_.empty()) return glm::vec2(0.0f);
  if (s <= 0.0f) return points_.front();
  if (s >= length()) return points_.back();
  // Here s lies strictly between 0 and the length, so i is at least 1 and a valid index. With
  // distances 0, 10, 25 and s = 12, i is 2 and the point lies 2/15 along the second segment.
  const size_t i = size_t(std::upper_bound(distances_.begin(), distances_.end(), s) - distances_.begin());
  const float span = distances_[i] - distances_[i - 1];
  return glm::mix(points_[i - 1], points_[i], span > 0.0f ? (s - distances_[i - 1]) / span : 0.0f);
}

float BotPath::project(glm::vec2 p, float from, float window, float* distance) const {
  float best = from, bestSq = 1e30f;
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    if (distances_[i + 1] < from) continue;
    if (distances_[i] > from + window) break;
    const glm::vec2 a = points_[i], d = points_[i + 1] - a;
    const float lengthSq = glm::dot(d, d);
    const float t = lengthSq > 0.0f ? std::clamp(glm::dot(p - a, d) / lengthSq, 0.0f, 1.0f) : 0.0f;
    const glm::vec2 q = a + d * t;
    const float sq = glm::dot(p - q, p - q);
    const float s = distances_[i] + t * (distances_[i + 1] - distances_[i]);
    // A nearest point behind from is passed over, which keeps progress from running backwards; the
    // 1e-4 absorbs rounding. If no segment qualifies, the result is from, capped at the length.
    if (sq < bestSq && s >= from - 1e-4f) {
      bestSq = sq;
      best = s;
    }
  }
  if (distance) *distance = std::sqrt(bestSq);
  return std::min(best, length());
}

float BotPath::turnAt(float s, float reach) const {
  const glm::vec2 before = pointAt(s) - pointAt(s - reach), after = pointAt(s + reach) - pointAt(s);
  // At either end of the path pointAt clamps, one arm shrinks to nothing and the turn counts as
  // none.
  if (glm::length(before) < 1e-3f || glm::length(after) < 1e-3f) return 0.0f;
  const float cross = before.x * after.y - before.y * after.x;
  return std::abs(std::atan2(cross, glm::dot(before, after)));
}

float purePursuitSteering(const BotPose& pose, glm::vec2 aim, float wheelBase, float maxSteerDegrees) {
  const glm::vec2 to = aim - pose.at;
  const float distanceSq = glm::dot(to, to);
  if (distanceSq < 1e-6f || maxSteerDegrees <= 0.0f) return 0.0f;
  const float lateral = glm::dot(to, rightOf(pose.forward));
  // Behind it the arc would be a U; full lock toward the aim's side turns it round soonest.
  if (glm::dot(to, pose.forward) < 0.0f) return lateral >= 0.0f ? 1.0f : -1.0f;
  // An aim 6 m ahead and 2 m to the right gives 4 / 40 = 0.1 per metre, a 10 m radius. A 2.5 m
  // wheel base then needs about 14 degrees, or 0.4 of a 35 degree lock.
  const float curvature = 2.0f * lateral / distanceSq;
  const float angle = glm::degrees(std::atan(curvature * wheelBase));
  return std::clamp(angle / maxSteerDegrees, -1.0f, 1.0f);
}

float lookAheadDistance(const BotDrivingSettings& settings, float speed) {
  return std::clamp(settings.lookAheadMin + settings.lookAheadPerSpeed * std::abs(speed), settings.lookAheadMin,
                    settings.lookAheadMax);
}

float pathSpeedLimit(const BotDrivingSettings& settings, const BotPath& path, float s) {
  const float b = settings.braking;
  const float toEnd = std::max(0.0f, path.length() - s - kStopMargin);
  // From v² = 2·b·d: with braking 3 and 6 m left, the limit is 6 m/s.
  float limit = std::min(settings.cruiseSpeed, std::sqrt(2.0f * b * toEnd));
  // Corners as far ahead as it takes to brake from cruising speed to a crawl.
  const float reach = settings.cruiseSpeed * settings.cruiseSpeed / (2.0f * b) + kTurnReach;
  for (float ahead = 0.0f; ahead <= reach && s + ahead < path.length(); ahead += kCornerSample) {
    // The turn is spread over the 6 m it was measured across. A right angle gives 0.26 per metre,
    // so 3.4 m/s at a lateral acceleration of 3; 10 m before it, braking at 3 allows 8.5 m/s.
    const float curvature = path.turnAt(s + ahead, kTurnReach) / (2.0f * kTurnReach);
    if (curvature < kMinCurvature) continue;
    const float corner = std::sqrt(settings.lateralAcceleration / curvature);
    limit = std::min(limit, std::sqrt(corner * corner + 2.0f * b * ahead));
  }
  return limit;
}

float gapSpeedLimit(const BotDrivingSettings& settings, float gap) {
  return std::sqrt(2.0f * settings.braking * std::max(0.0f, gap - settings.trafficGap));
}

float pedalFor(const BotDrivingSettings& settings, float speed, float wanted) {
  // Once down to 0.05 m/s the brake is let go, and rolling backwards gets no pedal either.
  if (wanted <= 0.05f) return speed > 0.05f ? -1.0f : 0.0f;
  return std::clamp((wanted - speed) * settings.speedGain, -1.0f, 1.0f);
}

}  // namespace app
