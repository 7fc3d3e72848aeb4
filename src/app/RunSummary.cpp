#include "app/RunSummary.h"

#include <nlohmann/json.hpp>

#include "gameplay/Countdown.h"
#include "gameplay/GamePlayScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/Preferences.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"
#include "vehicles/DriveVehicle.h"

namespace app {

namespace {

std::string result() {
  if (GameConstants::levelComplete) return "complete";
  if (GameConstants::levelFailed) return "failed";
  return "playing";
}

nlohmann::json hero(const GamePlayScript& gameplay) {
  const platform::GameObject* h = gameplay.currentHero;
  if (!h) return nullptr;
  const glm::vec3 p = h->position();
  const auto* boarding = h->getComponent<DriveVehicle>();
  const char* on = boarding && boarding->gettingOnCar ? "car" : boarding && boarding->gettingOnBike ? "bike" : "foot";
  return {{"x", p.x}, {"y", p.y}, {"z", p.z}, {"on", on}};
}

}  // namespace

std::string runSummary(platform::Engine& engine) {
  nlohmann::json out;
  platform::Scene* scene = engine.scenes().activeScene();
  out["scene"] = scene ? scene->name() : "";
  out["level"] = GameConstants::levelNo;
  out["result"] = result();
  out["timeLeft"] = nullptr;
  out["cash"] = engine.prefs().getInt(PrefKeys::kCash);
  out["unlocklevel"] = engine.prefs().getInt(PrefKeys::kUnlockLevel);
  out["hero"] = nullptr;
  if (scene) {
    if (const platform::GameObject* o = scene->find("Countdown"))
      if (const auto* countdown = o->getComponent<Countdown>()) out["timeLeft"] = countdown->timeLeft;
    if (const platform::GameObject* o = scene->find("GamePlayScript"))
      if (const auto* gameplay = o->getComponent<GamePlayScript>()) out["hero"] = hero(*gameplay);
  }
  return out.dump();
}

}  // namespace app
