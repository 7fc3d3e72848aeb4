#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/TrafficContent.h"

namespace content {

struct CityLayout;

/// A place and the way it faces.
struct LevelPlace {
  glm::vec3 position{0.0f};  ///< metres, world space; y is the ground's height
  float yaw = 0.0f;          ///< degrees about +y, 0 facing +z
};

/// One level as its file (assets/levels/levelNN.json) gives it. Every field but `level` may be
/// left out, and then takes the default written here.
struct LevelData {
  int level = 0;           ///< 1..10, the number in the file's name
  LevelPlace hero;         ///< where the hero stands as the level opens: a sidewalk
  LevelPlace car;          ///< where his car waits: on the street, beside him
  glm::vec3 carCameraPoint{0.0f};  ///< where the car is sent: on a street
  TrafficPopulation traffic;       ///< cars, bikes and walkers round the player (counts, seed)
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
};

/// Reads and checks one level file's text; `file` is its name ("level03.json"), whose number the
/// file's own "level" must match. Points are checked against the city: inside the map, and
/// spawns on its streets and sidewalks rather than inside a building.
LevelLoad parseLevel(const std::string& file, const std::string& text, const CityLayout& city);

/// The level file of level `number` (1..10) that the game carries; an error when it has none.
LevelLoad loadLevel(int number, const CityLayout& city);

/// "level03.json".
std::string levelFileName(int number);

}  // namespace content
