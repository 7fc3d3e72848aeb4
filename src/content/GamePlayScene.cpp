// The GamePlay scene: the world and the level files, the cameras, the traffic, the HUD and the
// level end, then the vehicles, the family and the missions, each from its own builder, in
// pieces that a load may spread over several frames.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "ads/MaxManager.h"
#include "audio/SoundManagerScript.h"
#include "content/CityRoads.h"
#include "content/DialogTouchStick.h"
#include "content/FamilyContent.h"
#include "content/GamePlayHud.h"
#include "content/LevelData.h"
#include "content/LevelWorld.h"
#include "content/LoadingOverlay.h"
#include "content/MissionContent.h"
#include "content/Scenes.h"
#include "content/SoundManagerObject.h"
#include "content/TrafficContent.h"
#include "content/UiBuilder.h"
#include "content/VehicleContent.h"
#include "gameplay/CameraSmoothFollow.h"
#include "gameplay/Countdown.h"
#include "gameplay/GameOverScript.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "gameplay/LoadingScript.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "state/GameConstants.h"
#include "state/LevelConstants.h"

namespace content {

namespace {

using platform::GameObject;
using platform::Scene;

/// The level the scene opens on, so that its first frame already looks at that level's hero; level
/// start itself checks levelNo and logs a number out of range.
size_t levelIndexToBuildFor() {
  return size_t(std::clamp(GameConstants::levelNo, 1, LevelConstants::kLevelCount) - 1);
}

void placeBehind(GameObject& camera, const GameObject& spawn, float distance, float height) {
  const glm::vec3 at = spawn.position();
  camera.setPosition(at - spawn.forward() * distance + glm::vec3(0, height, 0));
  camera.lookAt(at + glm::vec3(0, 1.5f, 0));
}

/// What the pieces of one GamePlay build hand on to the later ones.
struct GamePlayParts {
  GamePlayScript* gameplay = nullptr;
  GameOverScript* gameOver = nullptr;
  Countdown* countdown = nullptr;
  SoundManagerScript* sound = nullptr;
  LevelWorld world;
  GameObject* mainCamera = nullptr;
  IntelligentDistanceCalculator* driving = nullptr;
  CityTraffic traffic;
};

void buildScriptsAndSky(Scene& scene, GamePlayParts& p) {
  scene.createObject("MaxManager").addComponent<MaxManager>();
  p.gameplay = &scene.createObject("GamePlayScript").addComponent<GamePlayScript>();
  p.gameOver = &scene.createObject("GameOverScript").addComponent<GameOverScript>();
  p.countdown = &scene.createObject("Countdown").addComponent<Countdown>();
  p.sound = &buildSoundManager(scene, "gamePlayMusic");
  beginWorldCity(scene, p.world);
}

void buildLevelsAndCameras(Scene& scene, GamePlayParts& p) {
  GamePlayScript& gameplay = *p.gameplay;
  buildLevelsAndActors(scene, gameplay, p.world);

  auto& mainCamera = scene.createObject("MainCamera");
  mainCamera.addComponent<platform::Camera>();
  auto& follow = mainCamera.addComponent<CameraSmoothFollow>();
  follow.target = gameplay.currentHero;
  follow.distance = 6.0f;
  follow.height = 3.0f;
  follow.rotationDamping = 3.0f;
  follow.heightDamping = 2.0f;
  placeBehind(mainCamera, *gameplay.LevelSpawnPoint[levelIndexToBuildFor()], follow.distance, follow.height);
  p.mainCamera = &mainCamera;

  // The driving camera and its indicator are switched on by boarding a vehicle.
  auto& vehicleCamera = scene.createObject("VehicleCamera");
  vehicleCamera.addComponent<platform::Camera>().setEnabled(false);
  auto& driving = vehicleCamera.addComponent<IntelligentDistanceCalculator>();
  driving.playerCamera = &vehicleCamera;
  driving.setEnabled(false);
  p.driving = &driving;
}

/// Slices of a build's road graph piece, at half the build's budget each: room for the graph on
/// a slow phone. A build at once makes it whole in the first.
constexpr int kRoadGraphSlices = 24;

std::chrono::steady_clock::time_point roadSliceEnd(const Scene& scene) {
  const std::chrono::microseconds budget = scene.engine().scenes().buildBudget();
  if (budget.count() <= 0) return std::chrono::steady_clock::time_point::max();
  return std::chrono::steady_clock::now() + budget / 2;
}

void buildCityTraffic(Scene& scene, GamePlayParts& p) {
  p.traffic = buildTraffic(scene, p.world.layout, p.world.levels[levelIndexToBuildFor()].traffic,
                           *p.gameplay->currentHero, p.mainCamera, p.gameplay->car);
}

void buildHudAndLevelEnd(Scene& scene, GamePlayParts& p) {
  GamePlayScript& gameplay = *p.gameplay;
  GameOverScript& gameOver = *p.gameOver;
  Countdown& countdown = *p.countdown;
  IntelligentDistanceCalculator& driving = *p.driving;
  const LevelWorld& world = p.world;

  auto& onFoot = scene.createObject("PlayerIndicator").addComponent<IntelligentDistanceCalculator>();
  onFoot.playerCamera = p.mainCamera;
  const GamePlayHud hud = buildGamePlayHud(scene, gameplay, onFoot, driving);
  buildRouteGuidance(scene, *p.traffic.roads, *gameplay.currentHero, onFoot, driving);
  buildLevelEnd(scene, *hud.dialogs, gameOver);
  if (LevelConstants::IsLevel(GameConstants::levelNo) && !world.errors[levelIndexToBuildFor()].empty())
    buildLevelFileProblem(scene, *hud.dialogs, gameplay, GameConstants::levelNo, world.errors[levelIndexToBuildFor()]);
  LoadingScript& loading = buildLoadingOverlay(scene, ui::canvas(scene, "LoadingCanvas", 30).gameObject());

  gameplay.countDown = &countdown;
  gameplay.loadingimg = &loading;
  gameplay.soundManager_Script = p.sound;
  gameplay.gameOverScript = &gameOver;
  gameplay.playerIntelligentDistanceCalculator = &onFoot;
  gameplay.vehicleIntelligentDistanceCalculator = &driving;
  gameplay.playercamera = &onFoot;
  gameplay.carcamera = &driving;

  gameOver.gamePlayScript = &gameplay;
  gameOver.soundManager_Script = p.sound;
  gameOver.loading_Image = &loading;
  gameOver.gamePlay_UI = hud.controls;
  gameOver.timer = &countdown;
  gameOver.MiniMap = hud.miniMap;

  countdown.gameOverScript = &gameOver;
  countdown.soundManager_Script = p.sound;
  countdown.text = hud.timer;
  countdown.stratCountDown = true;
}

}  // namespace

platform::ScenePieces gamePlayPieces() {
  auto parts = std::make_shared<GamePlayParts>();
  auto piece = [parts](void (*build)(Scene&, GamePlayParts&)) {
    return [parts, build](Scene& scene) { build(scene, *parts); };
  };
  platform::ScenePieces pieces{piece(buildScriptsAndSky)};
  // The city, the largest part, in steps of its own.
  for (auto& step : cityBuildSteps()) pieces.push_back(std::move(step));
  // Each level file in two pieces of its own, its text read as JSON and then checked; then all
  // ten taken in order.
  for (int n : levelsInReadingOrder(int(levelIndexToBuildFor()) + 1)) {
    pieces.push_back([parts, n](Scene& scene) { parseLevelFileAhead(scene.engine(), n, parts->world.layout); });
    pieces.push_back([parts, n](Scene& scene) { readLevelFileAhead(scene.engine(), n, parts->world.layout); });
  }
  for (auto& rest : platform::ScenePieces{
      piece([](Scene& scene, GamePlayParts& p) { readLevelFiles(scene, p.world); }),
      piece(buildLevelsAndCameras),
  })
    pieces.push_back(std::move(rest));
  // The city's road graph, built once and kept for every later load of the city, in slices of
  // its own (nothing when it was made ahead); the traffic's piece finishes it.
  for (int slice = 0; slice < kRoadGraphSlices; ++slice)
    pieces.push_back([parts](Scene& scene) { buildCityRoadsUntil(scene.engine(), parts->world.layout, roadSliceEnd(scene)); });
  for (auto& rest : platform::ScenePieces{
      piece(buildCityTraffic),
      piece(buildHudAndLevelEnd),
      // Vehicles first: the hero's animator is the one the family's sitting joins.
      piece([](Scene& scene, GamePlayParts& p) { buildVehicles(scene, *p.gameplay, p.world.levels); }),
      piece([](Scene& scene, GamePlayParts& p) { buildFamilyContent(scene, *p.gameplay, p.world.levels); }),
  })
    pieces.push_back(std::move(rest));
  // Each level's missions in a piece of its own: together they are the largest part after the city.
  for (size_t i = 0; i < size_t(LevelConstants::kLevelCount); ++i)
    pieces.push_back([parts, i](Scene& scene) { buildLevelMissions(scene, *parts->gameplay, parts->world.levels, i); });
  pieces.push_back([](Scene& scene) { hideTouchStickUnderDialogs(scene); });
  // Every object's place in the world worked out in the build, not in the scene's first draw.
  pieces.push_back([](Scene& scene) {
    for (const auto& object : scene.objects()) object->localToWorld();
  });
  return pieces;
}

std::vector<WorkAhead> gamePlayWorkAhead() {
  std::vector<WorkAhead> work;
  work.push_back([](platform::Engine& engine, std::chrono::steady_clock::time_point until) {
    return buildCityRoadsUntil(engine, cityLayout(), until) != nullptr;
  });
  for (int n : levelsInReadingOrder(1)) {
    work.push_back([n](platform::Engine& engine, std::chrono::steady_clock::time_point) {
      parseLevelFileAhead(engine, n, cityLayout());
      return true;
    });
    work.push_back([n](platform::Engine& engine, std::chrono::steady_clock::time_point) {
      readLevelFileAhead(engine, n, cityLayout());
      return true;
    });
  }
  return work;
}

void buildGamePlay(Scene& scene) {
  for (const platform::SceneBuilder& piece : gamePlayPieces()) piece(scene);
}

}  // namespace content
