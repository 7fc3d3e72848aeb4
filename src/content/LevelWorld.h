#pragma once
#include <vector>

#include "content/City.h"
#include "content/LevelData.h"

namespace platform {
class Scene;
}
class GamePlayScript;

namespace content {

/// The GamePlay scene's world: the city and the ten levels read from their files.
struct LevelWorld {
  CityLayout layout;
  std::vector<LevelData> levels;               ///< one per level; a faulty file's is empty
  std::vector<std::vector<LevelError>> errors;  ///< per level: what its file got wrong
};

/// The sky and light, the city, the ten level roots (inactive) with their hero and car spawns and
/// car camera points from the level files, and the hero and his car, set on `gameplay`.
LevelWorld buildLevelWorld(platform::Scene& scene, GamePlayScript& gameplay);

}  // namespace content
