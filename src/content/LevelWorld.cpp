#include "content/LevelWorld.h"

#include <array>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "gameplay/GamePlayScript.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/visual/CarVisual.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Figure.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/Palette.h"
#include "state/LevelConstants.h"

namespace content {

namespace {

using platform::GameObject;
using platform::Scene;

glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

GameObject& point(Scene& scene, const std::string& name, GameObject& parent, glm::vec3 position, float yawDegrees) {
  auto& p = scene.createObject(name, &parent);
  p.setPosition(position);
  p.setRotation(yaw(yawDegrees));
  return p;
}

/// The engine's last reading of each level file and what it was read against: the city, and
/// the file put in the level's place, if any. No frame work of its own.
class LevelFilesKeeper : public platform::EngineSystem {
 public:
  struct Reading {
    bool done = false;
    CityLayout city;
    bool overridden = false;
    std::string overrideFile, overrideText;
    std::optional<nlohmann::json> parsed;  ///< read as JSON ahead, not yet checked
    LevelLoad load;
  };
  std::array<Reading, LevelConstants::kLevelCount> readings;
};

/// The keeper's reading of level `number`, cleared when it was made of another city or file.
LevelFilesKeeper::Reading& readingOf(platform::Engine& engine, int number, const CityLayout& city) {
  LevelFilesKeeper::Reading& r = engine.ensureSystem<LevelFilesKeeper>().readings[size_t(number - 1)];
  const bool overridden = LevelFileOverride::level == number;
  const bool same = r.city == city && r.overridden == overridden &&
                    (!overridden || (r.overrideFile == LevelFileOverride::file && r.overrideText == LevelFileOverride::text));
  if (!same) {
    r.done = false;
    r.parsed.reset();
    r.city = city;
    r.overridden = overridden;
    r.overrideFile = overridden ? LevelFileOverride::file : std::string();
    r.overrideText = overridden ? LevelFileOverride::text : std::string();
  }
  return r;
}

/// Level `number` read against `city`, from the engine's keeper when it read the same before.
const LevelLoad& keptLevel(platform::Engine& engine, int number, const CityLayout& city) {
  LevelFilesKeeper::Reading& r = readingOf(engine, number, city);
  if (!r.done) {
    r.load = readLevelJson(number, r.parsed ? *r.parsed : levelFileJson(number), city);
    r.parsed.reset();
    r.done = true;
  }
  return r.load;
}

/// The ten level roots, inactive: level start turns on the one being played.
void buildLevels(Scene& scene, GamePlayScript& gameplay, const std::vector<LevelData>& data) {
  auto& levels = scene.createObject("Levels");
  for (int i = 0; i < LevelConstants::kLevelCount; ++i) {
    const LevelData& level = data[size_t(i)];
    auto& root = scene.createObject("Level" + std::to_string(i + 1), &levels);
    root.setActive(false);
    gameplay.LevelsObject.push_back(&root);
    gameplay.LevelSpawnPoint.push_back(&point(scene, "HeroSpawn", root, level.hero.position, level.hero.yaw));
    gameplay.CarSpawnPoints.push_back(&point(scene, "CarSpawn", root, level.car.position, level.car.yaw));
    auto& carPoint = point(scene, "CarCameraPoint", root, level.carCameraPoint, 0);
    carPoint.addComponent<platform::MeshRenderer>(platform::MeshShape::Cylinder, platform::palette::kZoneMarker,
                                                  glm::vec3(6, 0.05f, 6), glm::vec3(0, 0.03f, 0));
    gameplay.CarCameraPoints.push_back(&carPoint);
    gameplay.PlayerCameraPoints.push_back(
        &point(scene, "PlayerCameraPoint", root, level.hero.position + glm::vec3(0, 3, -6), 0));
  }
}

void buildActors(Scene& scene, GamePlayScript& gameplay) {
  auto& hero = scene.createObject("Hero");
  hero.setTag("Player");
  platform::FigureLook look;
  look.top = platform::palette::kSuitBlack;
  look.legs = platform::palette::kSuitBlack;
  look.sunglasses = true;
  hero.addComponent<platform::Figure>(look);
  gameplay.currentHero = &hero;

  auto& car = scene.createObject("PlayerCar");
  car.setTag("PlayerCar");
  auto& visual = car.addComponent<platform::CarVisual>(
      platform::CarLook::forBody(platform::CarBody::Sedan, platform::palette::kCarBlack));
  auto& door = scene.createObject("Door", &car);
  door.setLocalPosition(visual.doorHinge());
  visual.door = &door;
  gameplay.car = &car;
}

}  // namespace

/// The ten levels from their files, with the mistakes of each; a faulty file is reported line
/// by line (at every load) and its level keeps the defaults (an empty level).
void readLevelFiles(Scene& scene, LevelWorld& world) {
  for (int n = 1; n <= LevelConstants::kLevelCount; ++n) {
    const LevelLoad& load = keptLevel(scene.engine(), n, world.layout);
    for (const LevelError& e : load.errors) scene.log().error("Level file: " + e.text());
    world.levels.push_back(load.level);
    world.errors.push_back(load.errors);
  }
}

LevelWorld buildLevelWorld(Scene& scene, GamePlayScript& gameplay) {
  LevelWorld world;
  buildWorldCity(scene, world);
  readLevelFiles(scene, world);
  buildLevelsAndActors(scene, gameplay, world);
  return world;
}

void buildWorldCity(Scene& scene, LevelWorld& world) {
  beginWorldCity(scene, world);
  buildCity(scene);
}

void beginWorldCity(Scene& scene, LevelWorld& world) {
  scene.createObject("Environment").addComponent<platform::Environment>();
  world.layout = cityLayout();
}

void readLevelFileAhead(platform::Engine& engine, int number, const CityLayout& city) {
  if (LevelConstants::IsLevel(number)) keptLevel(engine, number, city);
}

void parseLevelFileAhead(platform::Engine& engine, int number, const CityLayout& city) {
  if (!LevelConstants::IsLevel(number)) return;
  LevelFilesKeeper::Reading& r = readingOf(engine, number, city);
  if (!r.done && !r.parsed) r.parsed = levelFileJson(number);
}

std::vector<int> levelsInReadingOrder(int first) {
  std::vector<int> order;
  if (LevelConstants::IsLevel(first)) order.push_back(first);
  for (int n = 1; n <= LevelConstants::kLevelCount; ++n)
    if (n != first) order.push_back(n);
  return order;
}

void buildLevelsAndActors(Scene& scene, GamePlayScript& gameplay, const LevelWorld& world) {
  buildLevels(scene, gameplay, world.levels);
  buildActors(scene, gameplay);
}

}  // namespace content
