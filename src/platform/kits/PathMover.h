#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {

/// A path of waypoints in world space, as a scene lays it out.
///
///   WaypointPath walk{"HallToCar", {{0, 0, 0}, {4, 0, 0}, {4, 0, 6}}};
///   walk.events[2].push_back([&] { door.open(); });   // when the last waypoint is reached
struct WaypointPath {
  std::string name;               ///< named in the mover's log lines
  std::vector<glm::vec3> points;  ///< world positions, passed through in order
  /// Calls bound by the scene to waypoint i (index into `points`; missing or empty: none).
  /// Each runs once each time the mover passes its waypoint, the first one when it starts.
  std::vector<std::vector<std::function<void()>>> events;

  WaypointPath() = default;
  WaypointPath(std::string pathName, std::vector<glm::vec3> waypoints)
      : name(std::move(pathName)), points(std::move(waypoints)) {}
  /// Binds `call` to waypoint `index`, growing `events` as needed.
  void onWaypoint(size_t index, std::function<void()> call);
};

/// Tuning of a PathMover; the defaults suit people and cars in the city.
struct PathMoverSettings {
  float speed = 5.0f;  ///< units per second along the curve; 0 stands still; negative is read as 0
  /// Turn the object about world up to face along the path (yaw only; pitch and roll stay 0).
  bool orientToPath = true;
  /// Curve tension: 0.5 is centripetal Catmull-Rom (no cusps or loops at sharp corners),
  /// 0 uniform, 1 chordal. Read, like samplesPerSegment, when a path is set.
  float alpha = 0.5f;
  int samplesPerSegment = 16;  ///< arc-length table entries per segment; at least 1
};

/// Carries its object along a smooth curve through a WaypointPath at a constant speed.
///
/// - The curve is a Catmull-Rom spline through every waypoint; the arc-length table built when
///   a path is set turns "distance travelled" into a point, so the speed holds on curves too.
/// - Moves in scaled frame time (nothing while the time scale is 0) and writes the object's
///   world position, so its children ride along and a parent may carry the mover's object.
///   A mover that is not moving is passed by the frames until it is started.
/// - `start()` begins at the first waypoint; `stop()` halts where the object is. At the last
///   waypoint the mover stops and notifies every end listener exactly once; starting again
///   (or a new path) runs the path anew and notifies again at its end.
/// - A path with fewer than two waypoints has nothing to follow: starting it logs a line,
///   puts the object on its only waypoint (if it has one) and reports the end once.
/// - A path with a non-finite coordinate or a waypoint equal to the one before it is refused
///   with a log line naming the path; the mover then holds an empty path of that name.
/// - Handlers (waypoint events, end listeners) may stop, start or replace the path. After a
///   start or a new path the mover drops what belonged to the run it was in; a stop bound to
///   the last waypoint still lets the end be reported.
class PathMover : public Component {
 public:
  using Listener = std::function<void()>;

  PathMover() = default;
  explicit PathMover(PathMoverSettings settings) : settings_(settings) {}

  PathMoverSettings& settings() { return settings_; }
  const PathMoverSettings& settings() const { return settings_; }

  /// Replaces the path; a moving mover stops (call start() to run the new one). Returns false
  /// when the path is refused.
  bool setPath(WaypointPath path);
  const WaypointPath& path() const { return path_; }
  size_t waypointCount() const { return path_.points.size(); }

  void start();
  void stop();
  bool isMoving() const { return moving_; }

  /// Called each time the end of a path is reached. The returned id is for removeEndListener.
  int addEndListener(Listener listener);
  void removeEndListener(int id);

  /// Distance travelled along the curve since start(), units; total length of the curve.
  float distance() const { return distance_; }
  float length() const { return samples_.empty() ? 0.0f : samples_.back().distance; }
  /// The point of the curve `distance` units from its start (clamped to the curve).
  glm::vec3 pointAt(float distance) const;

 protected:
  void onFrame() override;

 private:
  struct Sample {
    float distance;  // along the curve from its start
    int segment;     // between points[segment] and points[segment + 1]
    float t;         // curve parameter within the segment, 0..1
  };

  /// One segment's curve: its four control points and their knots (the first knot is 0).
  struct Span {
    glm::vec3 p0, p1, p2, p3;
    float t1, t2, t3;
  };
  void buildTable();
  Span spanAt(size_t segment) const;
  glm::vec3 curvePoint(int segment, float t) const;
  /// Applies the current distance to the object and raises what was passed on the way.
  void place();
  void raisePassedWaypoints();
  void finish();
  /// False once a handler has started the path again or replaced it since `run` began.
  bool runStillCurrent(uint64_t run) const { return run == run_; }

  PathMoverSettings settings_;
  WaypointPath path_;
  std::vector<Sample> samples_;
  std::vector<Span> spans_;  // spanAt of each segment
  std::vector<float> waypointDistance_;  // distance of each waypoint along the curve
  std::vector<std::pair<int, Listener>> endListeners_;
  int nextListenerId_ = 1;
  float distance_ = 0.0f;
  size_t nextWaypoint_ = 0;  // the first waypoint whose events have not run in this run
  uint64_t run_ = 0;         // counts starts and new paths
  bool moving_ = false;
  bool endPending_ = false;  // a path with nothing to follow reports its end on the next frame
};

}  // namespace platform
