#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "content/Interiors.h"
#include "content/TrafficContent.h"
#include "platform/visual/CarVisual.h"

namespace content {

struct CityLayout;

/// A place and the way it faces.
struct LevelPlace {
  glm::vec3 position{0.0f};  ///< metres, world space; y is the ground's height
  float yaw = 0.0f;          ///< degrees about +y, 0 facing +z
};

/// A box-shaped trigger standing on the ground, 3 m high.
struct LevelZone {
  glm::vec3 centre{0.0f};     ///< metres, on the ground
  glm::vec2 size{8.0f, 12.0f};  ///< metres along x and along z
};

/// A rectangle of the ground, x and z from `min` to `max` in metres: a fail zone round the area a
/// level is played in. The player's car leaving it fails the level.
struct GroundRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
};

/// One car of the motorcade.
struct MotorcadeCar {
  platform::CarBody body = platform::CarBody::Limousine;
  bool flags = true;    ///< flags on the wings; without, a light bar on the roof
  float ahead = 0.0f;   ///< metres further along the route than the president's car
};

/// A pickup-and-escort mission: the president waits by the street, the player's car drives into
/// the pickup zone, the president walks to his car, the motorcade drives its route, and the
/// player sees him out on foot at the finish zone. Without a pickup zone the president sits in
/// his car at the route's end from the start, and only the drop-off is played.
struct EscortData {
  glm::vec3 president{0.0f};  ///< where he waits: a sidewalk
  /// Waypoints he walks first (out of a door, down a drive), before he goes round the back of
  /// his car to its door; may be empty. He is seated 8 s after he sets off, so the whole walk is
  /// short (LevelLimits::kMaxPresidentWalk).
  std::vector<glm::vec3> presidentPath;
  std::optional<LevelZone> pickupZone;  ///< on the street beside him
  /// Street corners of the drive, x and z of street centre lines: the first is where the
  /// president's car stands, on the street beside the pickup; those between are the crossings
  /// where the drive turns; the last is where it stops. Legs run along x or z on the streets.
  std::vector<glm::vec2> route;
  float speed = 9.0f;          ///< metres per second the motorcade drives, about 32 km/h
  float kerbOffset = 4.75f;    ///< metres from a centre line to the parking lane, where the cars stand
  /// The president's car first, then his escort.
  std::array<MotorcadeCar, 2> cars{{{platform::CarBody::Limousine, true, 0.0f}, {platform::CarBody::Suv, false, 9.0f}}};
  LevelZone finishZone;        ///< on the sidewalk beside the drive's stop, walked into on foot
  /// Where he stands when he has got out; left out, beside his door where the drive stopped.
  std::optional<glm::vec3> dropOffStand;
  /// His walk from there, ending where he walks to; left out, round the front of his car to
  /// `walkAwayTo`.
  std::vector<glm::vec3> dropOffPath;
  glm::vec3 walkAwayTo{0.0f};  ///< the end of his walk after the drop-off
};

/// A figure that walks a path and collapses as a ragdoll 3 s after it sets off.
struct RagdollFigure {
  std::vector<glm::vec3> path;       ///< at least two points, on streets or sidewalks
  float speed = 1.2f;                ///< metres per second
  /// It sets off when the player's car drives into this zone; left out, at level start.
  std::optional<LevelZone> startZone;
};

/// A car or a bike left standing for the hero to board.
struct ParkedVehicle {
  enum class Kind { Car, Bike } kind = Kind::Car;
  LevelPlace place;  ///< on a street
};

/// A family meal: the player walks in at the building's front door, sits down at a table and his
/// wife brings the food; 5 s after she has put it on the table the level is won. Points inside
/// the building are in its own frame (see Interior): metres from the middle of its floor, the
/// front door in its -z wall, +z going in.
struct FamilyData {
  InteriorKind building = InteriorKind::Restaurant;  ///< "restaurant" or "home"
  glm::vec2 doorZone{2.6f, 4.0f};  ///< the entrance zone over the threshold: across and in, metres
  /// Where the player sits: one of the building's chairs (InteriorPlan::seats); left out, the
  /// family's. The way he faces and the table the food goes on come with the chair.
  InteriorSeat seat;
  /// The wife's way from the kitchen to beside that table; left out, the building's own.
  std::vector<glm::vec3> wifePath;
  float wifeSpeed = 1.3f;  ///< metres per second, an unhurried walk
  /// The waypoint at the restaurant's kitchen door, which holds still for her; none in the home.
  std::optional<size_t> kitchenDoorAt;
  std::optional<glm::vec3> gift;  ///< a wrapped present on a table top, there from the start
  bool evening = false;           ///< an evening meal: the level in a low, warm light under a dusky sky
};

/// The meal in `building` with every field left out: the family's chair, her own way.
FamilyData familyIn(InteriorKind building);

/// One level as its file (assets/levels/levelNN.json) gives it. Every field but `level`, the
/// starts and the car camera point may be left out, and then takes the default written here.
struct LevelData {
  int level = 0;           ///< 1..10, the number in the file's name
  LevelPlace hero;         ///< where the hero stands as the level opens: a sidewalk
  LevelPlace car;          ///< where his car waits: on the street, beside him
  glm::vec3 carCameraPoint{0.0f};  ///< where the car is sent: on a street (an escort's pickup or finish moves it)
  TrafficPopulation traffic;       ///< cars, bikes and walkers round the player (counts, seed)
  std::optional<EscortData> escort;
  std::vector<GroundRect> failZones;
  std::vector<RagdollFigure> ragdolls;
  /// Left out: another car and then a bike behind the level car in its parking lane.
  std::optional<std::vector<ParkedVehicle>> parked;
  std::optional<FamilyData> family;
};

/// A mistake in a level file: which file, which field (a JSON pointer such as "/hero/position")
/// and what was expected there.
struct LevelError {
  std::string file, field, expected;
  /// "level03.json: /hero/position: a point on a street or a sidewalk of the city"
  std::string text() const;
};

struct LevelLoad {
  LevelData level;
  std::vector<LevelError> errors;  ///< empty when the file is good
  bool ok() const { return errors.empty(); }
};

/// The limits a level file is held to.
struct LevelLimits {
  static constexpr int kMaxCars = 200, kMaxBikes = 50, kMaxPedestrians = 200;
  static constexpr float kMapExtent = 700.0f;  ///< metres from the centre each way: the avenues' ends
  static constexpr size_t kMaxPathPoints = 64;   ///< any path or route
  static constexpr size_t kMaxListed = 16;       ///< fail zones, ragdoll figures, parked vehicles
  static constexpr float kMaxPresidentWalk = 12.0f;  ///< metres of his own path: 8 s at his pace
  static constexpr float kMinZone = 2.0f, kMaxZone = 40.0f;  ///< metres, a zone's side
  static constexpr float kMinSpeed = 0.5f, kMaxSpeed = 25.0f;  ///< metres per second
  static constexpr float kMaxAhead = 40.0f;     ///< metres a motorcade car may run ahead of the president's
  static constexpr float kMinDoorZone = 1.0f, kMaxDoorZone = 6.0f;  ///< metres, a side of the entrance zone
  static constexpr float kSeatMatch = 0.25f;    ///< metres from a chair that still names it
  static constexpr float kWifeReach = 1.6f;     ///< metres from the table's middle her way must end
  static constexpr float kWallClearance = 0.3f; ///< metres her way keeps from the walls
  static constexpr float kMaxWifeSpeed = 3.0f;  ///< metres per second
};

/// Reads and checks one level file's text; `file` is its name ("level03.json"), whose number the
/// file's own "level" must match. Points are checked against the city: inside the map, and
/// spawns on its streets and sidewalks rather than inside a building.
LevelLoad parseLevel(const std::string& file, const std::string& text, const CityLayout& city);
/// The same for a file standing in for level `number` (tried out with --level-file).
LevelLoad parseLevel(const std::string& file, const std::string& text, const CityLayout& city, int number);

/// The level file of level `number` (1..10): the one put in its place with
/// LevelFileOverride, or else the one the game carries; an error when it has none.
LevelLoad loadLevel(int number, const CityLayout& city);

/// loadLevel in two halves, for a reader that spreads them over frames (in a browser, the first
/// run of each is much of its cost): level `number`'s file as JSON (a discarded value when it is
/// none, or when the level has no file), then the checked reading of that.
nlohmann::json levelFileJson(int number);
LevelLoad readLevelJson(int number, const nlohmann::json& doc, const CityLayout& city);

/// A level file read from disk in place of the one the game carries, for trying a level out.
/// Class-level, so that every GamePlay load of the run sees it.
struct LevelFileOverride {
  static int level;          ///< 0: none
  static std::string file;   ///< its name, for messages
  static std::string text;
  static void clear();
};

/// "level03.json".
std::string levelFileName(int number);

}  // namespace content
