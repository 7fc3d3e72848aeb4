#pragma once
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace app {

/// How the autoplay bot drives. Distances in metres, speeds in metres per second,
/// accelerations in metres per second squared.
struct BotDrivingSettings {
  float cruiseSpeed = 13.0f;        ///< on a clear street (47 km/h)
  float lateralAcceleration = 3.0f; ///< the most it takes round a corner
  float braking = 3.0f;             ///< what it plans to brake with, for corners, stops and traffic
  float lookAheadMin = 4.5f;        ///< pure pursuit's aim point, at walking pace
  float lookAheadPerSpeed = 0.6f;   ///< and farther on per m/s
  float lookAheadMax = 14.0f;
  float speedGain = 0.6f;           ///< throttle per m/s of speed wanted
  float trafficReach = 40.0f;       ///< how far along its way it looks for something in it
  float corridorHalfWidth = 1.0f;   ///< its half width on the way, beside the other's
  float trafficGap = 4.0f;          ///< bumper to bumper when it stops behind something
};

/// Where a vehicle is: on the ground plane (x, z), facing a unit direction, moving at a speed.
struct BotPose {
  glm::vec2 at{0.0f};
  glm::vec2 forward{0.0f, 1.0f};
  float speed = 0.0f;  ///< along forward, negative backing up
};

/// The right of a heading on the ground plane: +z turns into +x on the right.
inline glm::vec2 rightOf(glm::vec2 d) { return {d.y, -d.x}; }

/// A way to drive or walk: a polyline and the distance along it of each point.
class BotPath {
 public:
  BotPath() = default;
  explicit BotPath(std::vector<glm::vec2> points);

  const std::vector<glm::vec2>& points() const { return points_; }
  bool empty() const { return points_.size() < 2; }
  float length() const { return distances_.empty() ? 0.0f : distances_.back(); }
  /// The point `s` metres along, clamped to the ends.
  glm::vec2 pointAt(float s) const;
  /// The distance along the path of its point nearest p, searched from `from` metres on and
  /// at most `window` metres further, so that a path that doubles back is not cut short.
  float project(glm::vec2 p, float from = 0.0f, float window = 1e9f, float* distance = nullptr) const;
  /// The turn at `s` metres, radians (0 straight on), between the directions `reach` metres before and after.
  float turnAt(float s, float reach) const;

 private:
  std::vector<glm::vec2> points_;
  std::vector<float> distances_;
};

/// The steering (-1 left .. 1 right) that pure pursuit asks for to reach `aim` from `pose`:
/// the arc through the aim point tangent to the heading, the front wheels' angle for it on a
/// wheel base of `wheelBase`, as a share of `maxSteerDegrees`.
float purePursuitSteering(const BotPose& pose, glm::vec2 aim, float wheelBase, float maxSteerDegrees);

/// How far ahead on its path a vehicle at this speed aims.
float lookAheadDistance(const BotDrivingSettings& settings, float speed);

/// The fastest a vehicle `s` metres along `path` may go so that it takes every corner within
/// reach at no more than the settings' lateral acceleration and can still stop where the path
/// ends.
float pathSpeedLimit(const BotDrivingSettings& settings, const BotPath& path, float s);

/// The fastest it may go with something standing `gap` metres (bumper to bumper) ahead.
float gapSpeedLimit(const BotDrivingSettings& settings, float gap);

/// The pedal for a wanted speed: throttle (0..1) below it, brake (negative) above it; -1 to
/// stand still.
float pedalFor(const BotDrivingSettings& settings, float speed, float wanted);

}  // namespace app
