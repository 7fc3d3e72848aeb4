#include "content/LevelWorld.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "gameplay/GamePlayScript.h"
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

/// The ten levels from their files, with the mistakes of each; a faulty file is reported line
/// by line and its level keeps the defaults (an empty level).
void loadLevels(Scene& scene, LevelWorld& world) {
  for (int n = 1; n <= LevelConstants::kLevelCount; ++n) {
    LevelLoad load = loadLevel(n, world.layout);
    for (const LevelError& e : load.errors) scene.log().error("Level file: " + e.text());
    world.levels.push_back(load.level);
    world.errors.push_back(std::move(load.errors));
  }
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

LevelWorld buildLevelWorld(Scene& scene, GamePlayScript& gameplay) {
  LevelWorld world;
  scene.createObject("Environment").addComponent<platform::Environment>();
  world.layout = buildCity(scene);
  loadLevels(scene, world);
  buildLevels(scene, gameplay, world.levels);
  buildActors(scene, gameplay);
  return world;
}

}  // namespace content
