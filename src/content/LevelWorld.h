#pragma once
#include <vector>

#include "content/City.h"
#include "content/LevelData.h"

namespace platform {
class Engine;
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

/// The same in three steps, for a scene built over several frames: the sky and the city (which
/// sets the layout), the level files, then the level roots and the actors.
void buildWorldCity(platform::Scene& scene, LevelWorld& world);
/// The sky and the layout only: buildWorldCity without the city, whose steps (cityBuildSteps)
/// then follow.
void beginWorldCity(platform::Scene& scene, LevelWorld& world);
void readLevelFiles(platform::Scene& scene, LevelWorld& world);
void buildLevelsAndActors(platform::Scene& scene, GamePlayScript& gameplay, const LevelWorld& world);

/// The level files are read once and kept by the engine for every later GamePlay load in the
/// same city (read again when a file put in a level's place changes). This reads level
/// `number`'s file ahead, while there is time, so that the next load finds it read.
void readLevelFileAhead(platform::Engine& engine, int number, const CityLayout& city);
/// The first half of that, for work spread over frames: the file's text read as JSON, kept for
/// the reading (which, if the file changes first, reads the file as it is then).
void parseLevelFileAhead(platform::Engine& engine, int number, const CityLayout& city);
/// The levels 1 to 10 with `first` (when it is one) before the others, the order in which a
/// load spread over frames reads their files: the level played first, as it is needed first.
std::vector<int> levelsInReadingOrder(int first);

}  // namespace content
