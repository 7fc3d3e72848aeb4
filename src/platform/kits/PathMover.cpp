/*
 * Moves an object along a spline by distance travelled. Setting a path checks it and builds a
 * table from distance to curve parameter; starting rewinds to the first waypoint, and each frame
 * then advances the distance, places the object, runs the events of the waypoints passed and
 * finally reports the end. Since those calls may restart or replace the path, a run counter is
 * compared after them, and work belonging to an older run is dropped.
 */
#include "platform/kits/PathMover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

constexpr float kHeadingProbe = 0.1f;  // units either side of the object for its heading

std::string quoted(const std::string& name) { return "'" + name + "'"; }

bool finite(glm::vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

/// Why a path cannot be followed; empty when it can.
std::string flawOf(const std::vector<glm::vec3>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    if (!finite(points[i])) return "waypoint " + std::to_string(i) + " is not a finite point";
    // Only neighbours are compared, so a path may still come back to an earlier waypoint, as a
    // closed loop does.
    if (i > 0 && points[i] == points[i - 1])
      return "waypoint " + std::to_string(i) + " repeats waypoint " + std::to_string(i - 1);
  }
  return {};
}

}  // namespace

void WaypointPath::onWaypoint(size_t index, std::function<void()> call) {
  if (events.size() <= index) events.resize(index + 1);
  events[index].push_back(std::move(call));
}

bool PathMover::setPath(WaypointPath path) {
  // The old run is ended before the check, so a refused path leaves the mover stopped too.
  moving_ = false;
  endPending_ = false;
  ++run_;
  distance_ = 0.0f;
  nextWaypoint_ = 0;
  const std::string flaw = flawOf(path.points);
  if (!flaw.empty()) {
    log().info("path " + quoted(path.name) + " refused: " + flaw);
    path_ = WaypointPath{};
    path_.name = std::move(path.name);
    buildTable();
    return false;
  }
  path_ = std::move(path);
  buildTable();
  return true;
}

void PathMover::buildTable() {
  samples_.clear();
  spans_.clear();
  // Sized even for a single waypoint, whose distance of 0 lets its events run although there is no
  // curve.
  waypointDistance_.assign(path_.points.size(), 0.0f);
  if (path_.points.size() < 2) return;
  const int perSegment = std::max(1, settings_.samplesPerSegment);
  const int segments = int(path_.points.size()) - 1;
  // The knots once per segment: every point of the curve asks for them.
  spans_.reserve(size_t(segments));
  for (int s = 0; s < segments; ++s) spans_.push_back(spanAt(size_t(s)));
  // One entry per step plus the start: three waypoints at 16 samples make 2 * 16 + 1 = 33.
  samples_.reserve(size_t(segments * perSegment + 1));
  samples_.push_back({0.0f, 0, 0.0f});
  glm::vec3 previous = path_.points[0];
  float travelled = 0.0f;
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= perSegment; ++k) {
      const float t = float(k) / float(perSegment);
      const glm::vec3 p = curvePoint(s, t);
      travelled += glm::length(p - previous);
      previous = p;
      samples_.push_back({travelled, s, t});
    }
    // Taken from the same running sum as the samples, so the last waypoint's distance equals
    // length() exactly and is reached when the distance is clamped there.
    waypointDistance_[size_t(s) + 1] = travelled;
  }
}

PathMover::Span PathMover::spanAt(size_t i) const {
  const auto& pts = path_.points;
  Span s;
  s.p1 = pts[i];
  s.p2 = pts[i + 1];
  // Past the ends the curve continues straight, mirrored about the end point.
  s.p0 = i > 0 ? pts[i - 1] : s.p1 + (s.p1 - s.p2);
  s.p3 = i + 2 < pts.size() ? pts[i + 2] : s.p2 + (s.p2 - s.p1);
  // Knots spaced by distance^alpha.
  const float a = settings_.alpha;
  auto knot = [a](glm::vec3 from, glm::vec3 to) {
    // The floor keeps the step above zero, as curvePoint divides by knot differences. At alpha 0.5
    // a gap of 4 units gives a step of 2; at alpha 0 every gap gives 1.
    return std::max(std::pow(glm::length(to - from), a), 1e-6f);
  };
  s.t1 = 0.0f + knot(s.p0, s.p1);
  s.t2 = s.t1 + knot(s.p1, s.p2);
  s.t3 = s.t2 + knot(s.p2, s.p3);
  return s;
}

glm::vec3 PathMover::curvePoint(int segment, float t) const {
  const auto& [p0, p1, p2, p3, t1, t2, t3] = spans_[size_t(segment)];
  // Barry-Goldman pyramid.
  const float t0 = 0.0f;
  // Maps t from 0..1 onto the middle knot interval, so t = 0 gives p1 and t = 1 gives p2.
  const float u = t1 + (t2 - t1) * t;
  auto mix = [u](glm::vec3 x, glm::vec3 y, float from, float to) {
    return x * ((to - u) / (to - from)) + y * ((u - from) / (to - from));
  };
  const glm::vec3 a1 = mix(p0, p1, t0, t1);
  const glm::vec3 a2 = mix(p1, p2, t1, t2);
  const glm::vec3 a3 = mix(p2, p3, t2, t3);
  const glm::vec3 b1 = mix(a1, a2, t0, t2);
  const glm::vec3 b2 = mix(a2, a3, t1, t3);
  return mix(b1, b2, t1, t2);
}

glm::vec3 PathMover::pointAt(float distance) const {
  if (path_.points.empty()) return gameObject().position();
  if (samples_.empty()) return path_.points.front();
  const float d = std::clamp(distance, 0.0f, samples_.back().distance);
  // Finds the first sample at or beyond d. Distance 0 finds the very first one, which is answered
  // below before the sample ahead of it is read.
  auto after = std::lower_bound(samples_.begin(), samples_.end(), d,
                                [](const Sample& s, float value) { return s.distance < value; });
  if (after == samples_.begin()) return path_.points.front();
  if (d >= samples_.back().distance) return path_.points.back();
  const Sample& hi = *after;
  const Sample& lo = *(after - 1);
  const float span = hi.distance - lo.distance;
  // Between samples at 1.0 and 1.5, a distance of 1.2 gives f = 0.4.
  const float f = span > 0.0f ? (d - lo.distance) / span : 1.0f;
  // Within one segment the parameter is interpolated; across a waypoint lo ends its segment.
  const float tLo = lo.segment == hi.segment ? lo.t : 0.0f;
  return curvePoint(hi.segment, tLo + (hi.t - tLo) * f);
}

void PathMover::start() {
  ++run_;
  distance_ = 0.0f;
  nextWaypoint_ = 0;
  if (path_.points.size() < 2) {
    log().info("path " + quoted(path_.name) + " has " + std::to_string(path_.points.size()) +
               " waypoints: nothing to follow");
    if (!path_.points.empty()) gameObject().setPosition(path_.points.front());
    moving_ = false;
    // The end is left to the next frame, so listeners are not called from inside start().
    endPending_ = true;
    wakeHooks(kFrameHook);
    return;
  }
  moving_ = true;
  endPending_ = false;
  // onFrame idles its hook while nothing moves, so without this a restarted mover would stay put.
  wakeHooks(kFrameHook);
  // Placed first, so the first waypoint's handlers find the object already on it.
  place();
  raisePassedWaypoints();
}

void PathMover::stop() {
  moving_ = false;
  endPending_ = false;
}

int PathMover::addEndListener(Listener listener) {
  endListeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void PathMover::removeEndListener(int id) {
  std::erase_if(endListeners_, [id](const auto& entry) { return entry.first == id; });
}

void PathMover::onFrame() {
  if (endPending_) {
    const uint64_t run = run_;
    raisePassedWaypoints();
    if (runStillCurrent(run)) finish();
    return;
  }
  if (!moving_) return idleHooks(kFrameHook);  // until it is started again
  const float speed = std::max(0.0f, settings_.speed);
  distance_ = std::min(distance_ + speed * time().deltaTime(), length());
  place();
  const uint64_t run = run_;
  raisePassedWaypoints();
  // Tests the run and the distance but not moving_, so a stop() called by the last waypoint does
  // not swallow the end.
  if (runStillCurrent(run) && distance_ >= length()) finish();
}

void PathMover::place() {
  GameObject& object = gameObject();
  object.setPosition(pointAt(distance_));
  if (!settings_.orientToPath) return;
  // pointAt clamps, so at either end of the curve one probe falls on the end point and the other
  // still gives a direction.
  const glm::vec3 ahead = pointAt(distance_ + kHeadingProbe) - pointAt(distance_ - kHeadingProbe);
  if (ahead.x * ahead.x + ahead.z * ahead.z < 1e-10f) return;  // a vertical stretch keeps the heading
  // Measured from +Z towards +X: heading along +Z gives 0, along +X a quarter turn.
  const float yaw = std::atan2(ahead.x, ahead.z);
  object.setRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
}

void PathMover::raisePassedWaypoints() {
  const uint64_t run = run_;
  // A loop, because one long frame may pass several waypoints; their events run in path order.
  while (nextWaypoint_ < path_.points.size() && waypointDistance_[nextWaypoint_] <= distance_) {
    // Advanced before the calls, so a waypoint does not fire twice in one run.
    const size_t index = nextWaypoint_++;
    if (index >= path_.events.size()) continue;
    // Copied: a handler may replace the path that holds the call.
    const auto calls = path_.events[index];
    for (const auto& call : calls) {
      if (call) call();
      if (!runStillCurrent(run)) return;
    }
  }
}

void PathMover::finish() {
  // Cleared before the listeners run, so one that calls start() keeps its new run moving.
  moving_ = false;
  endPending_ = false;
  // Every listener hears of this end, even if an earlier one already started a new run.
  const size_t count = endListeners_.size();
  // The count is fixed beforehand, so listeners added during the calls wait for the next end; the
  // second test covers removals that shorten the list.
  for (size_t i = 0; i < count && i < endListeners_.size(); ++i) {
    // Copied, since the listener may add or remove entries and so move the stored one while it
    // runs.
    const Listener listener = endListeners_[i].second;
    if (listener) listener();
  }
}

}  // namespace platform
