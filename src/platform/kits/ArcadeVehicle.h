#pragma once
#include <string>

#include <glm/glm.hpp>

namespace platform {

class Log;

/// Tuning of one vehicle model. Distances in metres, speeds in metres per second, angles in
/// degrees. `checkedVehicleSettings` refuses a value that makes no sense (zero or negative
/// where a positive amount is needed) with a log line, and uses the default instead.
struct VehicleSettings {
  float mass = 1400.0f;                 ///< kilograms
  float topSpeed = 25.0f;               ///< forward, m/s (90 km/h)
  float timeToTopSpeed = 8.0f;          ///< seconds from rest to top speed at full throttle
  float reverseSpeed = 6.0f;            ///< m/s
  float brakeDeceleration = 14.0f;      ///< m/s² at full brake
  float rollingDeceleration = 1.5f;     ///< m/s² with no pedal pressed
  float handbrakeDeceleration = 25.0f;  ///< m/s²; the handbrake also holds a standing vehicle
  float wheelBase = 2.7f;               ///< metres between the axles
  float maxSteerAngle = 34.0f;          ///< degrees of the front wheels at walking pace
  float steerAngleAtTopSpeed = 6.0f;    ///< degrees at top speed; in between it falls off linearly
  float steerRate = 4.0f;               ///< per second: how fast the wheels follow the steering
  glm::vec3 halfExtents{0.9f, 0.7f, 2.2f};  ///< the body's box, half sizes (x across, z along)
  float boxHeight = 0.75f;              ///< the box's centre above the vehicle's origin (ground)
  float restitution = 0.1f;             ///< share of the speed into an obstacle given back (0..1)
  float maxLean = 0.0f;                 ///< bikes: degrees the body leans into a turn, at most
};

/// The settings with every nonsensical value replaced by its default, each refusal logged as
/// "Vehicle settings of NAME: FIELD must be above 0, not V; using D".
VehicleSettings checkedVehicleSettings(VehicleSettings settings, const std::string& name, Log& log);

/// How a vehicle is driven, by the player or by an AI. Values are clamped when used.
struct VehicleInput {
  float throttle = 0.0f;  ///< -1..1: forward drive; negative drives backwards (reverse gear)
  float brake = 0.0f;     ///< 0..1: slows toward standstill, never reverses
  float steering = 0.0f;  ///< -1..1, negative to the left
  bool handbrake = false; ///< slows hard and holds the vehicle still
};

/// Something a moving box can run into, asked for the pushes that take the box out of it.
class VehicleObstacles {
 public:
  struct Push {
    glm::vec3 normal;  ///< out of the obstacle
    float depth;       ///< > 0
  };
  virtual ~VehicleObstacles() = default;
  /// Up to `capacity` pushes for the box at `center` (axes from `yaw` degrees, half sizes
  /// `halfExtents`) into `out`; returns how many.
  virtual int pushesFor(glm::vec3 center, float yaw, glm::vec3 halfExtents, Push* out, int capacity) = 0;
};

/// The arcade model of a car or bike on flat ground: a kinematic bicycle model (yaw rate =
/// speed / wheel base × tan(steer angle)), with steering that narrows with speed. It never
/// pitches or rolls. Against obstacles it is pushed out along the shallowest axis and loses the
/// speed into the obstacle (a little of it given back): a head-on crash stops it, a glancing
/// one slides it along. It moves in sub-steps of at most half its narrowest half size, so it
/// cannot pass through anything at any speed. The position stays within `limits`. Standing still
/// where nothing pushed it at its last step, it asks its obstacles nothing until it moves or is
/// moved.
class ArcadeVehicle {
 public:
  explicit ArcadeVehicle(const VehicleSettings& settings = {}) : settings_(settings) {}

  const VehicleSettings& settings() const { return settings_; }
  void setSettings(const VehicleSettings& settings) { settings_ = settings; }

  glm::vec3 position{0.0f};  ///< origin on the ground
  float yaw = 0.0f;          ///< degrees; 0 faces +Z, 90 faces +X
  float speed = 0.0f;        ///< m/s along the heading, negative when backing up
  /// x0, z0, x1, z1 the origin may not leave; the default is unbounded.
  glm::vec4 limits{-1e9f, -1e9f, 1e9f, 1e9f};

  float steerAngle() const { return steerAngle_; }  ///< degrees of the front wheels, + right
  /// Puts the front wheels at `degrees` (+ right), within the widest angle at today's speed.
  void setSteerAngle(float degrees);
  /// Bikes: degrees of lean into the turn (+ to the right), from speed and steering.
  float lean() const { return lean_; }
  /// True when the last step touched an obstacle or a limit.
  bool hit() const { return hit_; }
  glm::vec3 heading() const;

  /// Advances `seconds` with `input`; `obstacles` may be null (open ground).
  void step(float seconds, const VehicleInput& input, VehicleObstacles* obstacles);

 private:
  /// The front wheels' widest angle at today's speed, degrees.
  float widestSteer() const;
  void updateSteering(float seconds, float steering);
  void updateSpeed(float seconds, const VehicleInput& input);
  void move(float seconds, VehicleObstacles* obstacles);
  void resolve(VehicleObstacles& obstacles);
  void keepWithinLimits();

  VehicleSettings settings_;
  float steerAngle_ = 0.0f;
  float lean_ = 0.0f;
  bool hit_ = false;
  // Where it last stood still with nothing pushing it.
  bool clearAt_ = false;
  glm::vec3 clearPosition_{0.0f};
  float clearYaw_ = 0.0f;
};

}  // namespace platform
