// The GamePlay scene: the world and the level files, the cameras, the traffic, the HUD and the
// level end, then the vehicles, the family and the missions, each from its own builder.
#include <algorithm>
#include <vector>

#include "ads/MaxManager.h"
#include "audio/SoundManagerScript.h"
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

}  // namespace

void buildGamePlay(Scene& scene) {
  scene.createObject("MaxManager").addComponent<MaxManager>();
  auto& gameplay = scene.createObject("GamePlayScript").addComponent<GamePlayScript>();
  auto& gameOver = scene.createObject("GameOverScript").addComponent<GameOverScript>();
  auto& countdown = scene.createObject("Countdown").addComponent<Countdown>();
  SoundManagerScript& sound = buildSoundManager(scene, "gamePlayMusic");

  const LevelWorld world = buildLevelWorld(scene, gameplay);
  const std::vector<LevelData>& levels = world.levels;

  auto& mainCamera = scene.createObject("MainCamera");
  mainCamera.addComponent<platform::Camera>();
  auto& follow = mainCamera.addComponent<CameraSmoothFollow>();
  follow.target = gameplay.currentHero;
  follow.distance = 6.0f;
  follow.height = 3.0f;
  follow.rotationDamping = 3.0f;
  follow.heightDamping = 2.0f;
  placeBehind(mainCamera, *gameplay.LevelSpawnPoint[levelIndexToBuildFor()], follow.distance, follow.height);

  // The driving camera and its indicator are switched on by boarding a vehicle.
  auto& vehicleCamera = scene.createObject("VehicleCamera");
  vehicleCamera.addComponent<platform::Camera>().setEnabled(false);
  auto& driving = vehicleCamera.addComponent<IntelligentDistanceCalculator>();
  driving.playerCamera = &vehicleCamera;
  driving.setEnabled(false);

  const CityTraffic traffic = buildTraffic(scene, world.layout, levels[levelIndexToBuildFor()].traffic,
                                            *gameplay.currentHero, &mainCamera, gameplay.car);

  auto& onFoot = scene.createObject("PlayerIndicator").addComponent<IntelligentDistanceCalculator>();
  onFoot.playerCamera = &mainCamera;
  const GamePlayHud hud = buildGamePlayHud(scene, gameplay, onFoot, driving);
  buildRouteGuidance(scene, *traffic.roads, *gameplay.currentHero, onFoot, driving);
  buildLevelEnd(scene, *hud.dialogs, gameOver);
  if (LevelConstants::IsLevel(GameConstants::levelNo) && !world.errors[levelIndexToBuildFor()].empty())
    buildLevelFileProblem(scene, *hud.dialogs, gameplay, GameConstants::levelNo, world.errors[levelIndexToBuildFor()]);
  LoadingScript& loading = buildLoadingOverlay(scene, ui::canvas(scene, "LoadingCanvas", 30).gameObject());

  gameplay.countDown = &countdown;
  gameplay.loadingimg = &loading;
  gameplay.soundManager_Script = &sound;
  gameplay.gameOverScript = &gameOver;
  gameplay.playerIntelligentDistanceCalculator = &onFoot;
  gameplay.vehicleIntelligentDistanceCalculator = &driving;
  gameplay.playercamera = &onFoot;
  gameplay.carcamera = &driving;

  gameOver.gamePlayScript = &gameplay;
  gameOver.soundManager_Script = &sound;
  gameOver.loading_Image = &loading;
  gameOver.gamePlay_UI = hud.controls;
  gameOver.timer = &countdown;
  gameOver.MiniMap = hud.miniMap;

  countdown.gameOverScript = &gameOver;
  countdown.soundManager_Script = &sound;
  countdown.text = hud.timer;
  countdown.stratCountDown = true;

  buildVehicles(scene, gameplay, levels);  // first: the hero's animator is the one the family's sitting joins
  buildFamilyContent(scene, gameplay, levels);
  buildMissionContent(scene, gameplay, levels);
  hideTouchStickUnderDialogs(scene);
}

}  // namespace content
