#include "app/RunSummary.h"

#include <algorithm>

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

// A level fails by its story (levelFailed) or when its countdown runs out: then it stands still
// behind the level-failed panel (timeup) or the revive offer, until more time is given.
std::string result(const Countdown* countdown) {
  if (GameConstants::levelComplete) return "complete";
  if (GameConstants::levelFailed || GameConstants::timeup || (countdown && countdown->stop)) return "failed";
  return "playing";
}

// A completed level has already moved the level number on to the next one, as its restart
// button takes back.
int32_t levelPlayed() { return GameConstants::levelComplete ? GameConstants::levelNo - 1 : GameConstants::levelNo; }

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
  const platform::GameObject* timer = scene ? scene->find("Countdown") : nullptr;
  const auto* countdown = timer ? timer->getComponent<Countdown>() : nullptr;
  out["scene"] = scene ? scene->name() : "";
  out["level"] = levelPlayed();
  out["result"] = result(countdown);
  // The last frame of a countdown takes it a little below 0, which it shows as 0:00.
  out["timeLeft"] = countdown ? nlohmann::json(std::max(countdown->timeLeft, 0.0f)) : nullptr;
  out["cash"] = engine.prefs().getInt(PrefKeys::kCash);
  out["unlocklevel"] = engine.prefs().getInt(PrefKeys::kUnlockLevel);
  out["hero"] = nullptr;
  if (scene)
    if (const platform::GameObject* o = scene->find("GamePlayScript"))
      if (const auto* gameplay = o->getComponent<GamePlayScript>()) out["hero"] = hero(*gameplay);
  return out.dump();
}

}  // namespace app
