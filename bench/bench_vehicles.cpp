#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/City.h"
#include "content/Scenes.h"
#include "content/VehicleContent.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/CarController.h"
#include "platform/kits/ControlHub.h"
#include "platform/kits/TrafficAgent.h"
#include "platform/services/FakeAdService.h"
#include "platform/visual/CarVisual.h"
#include "state/GameConstants.h"
#include "support/AllocationCounter.h"
#include "vehicles/DriveVehicle.h"

namespace {

using platform::GameObject;

/// Level 1 in play with the hero at the wheel of his car, boarded by F, the city's traffic and
/// walkers about and the route guidance on (as a player has it).
struct DrivingLevel {
  platform::Engine engine;
  platform::FakeAdService ads{engine.events()};
  platform::RecordingMixer mixer;
  DriveVehicle* boarding = nullptr;

  DrivingLevel() {
    engine.services().ads = &ads;
    engine.services().audio = &mixer;
    content::registerScenes(engine.scenes());
    GameConstants::levelNo = 1;
    engine.scenes().loadNow(content::kGamePlayScene);
    GameConstants::isGameStarted = true;
    platform::Scene& scene = *engine.scenes().activeScene();
    GameObject& hero = *scene.findWithTag("Player").front();
    GameObject& car = *scene.findWithTag("PlayerCar").front();
    boarding = hero.getComponent<DriveVehicle>();
    hero.setPosition(car.findChild("HandleTrigger")->position());
    engine.input().setKey(platform::Key::F, true);
    for (int i = 0; i < 600 && !boarding->seated(); ++i) engine.fixedFrame();
    engine.input().setKey(platform::Key::F, false);
  }
  ~DrivingLevel() {
    engine.scenes().unloadAll();
    GameConstants::isGameStarted = false;
    platform::ControlHub::resetDriving();
  }
};

// A frame of level 1 while the hero drives: his car's dynamics and contacts, the vehicle
// camera, the indicators and route guidance, traffic round him, UI. He backs round in circles
// (S and A held), which goes on for ever inside the level's area and off his way, so the
// guidance keeps planning. Also counts the heap allocations per frame.
void BM_GamePlayFrameDriving(benchmark::State& state) {
  DrivingLevel level;
  if (!level.boarding->seated()) {
    state.SkipWithError("the hero did not get into his car");
    return;
  }
  level.engine.input().setKey(platform::Key::S, true);
  level.engine.input().setKey(platform::Key::A, true);
  for (int i = 0; i < 120; ++i) level.engine.fixedFrame();
  testing_support::AllocationCounter counter;
  for (auto _ : state) level.engine.fixedFrame();
  state.counters["allocations/frame"] = benchmark::Counter(double(counter.count()) / double(state.iterations()));
  if (!level.boarding->seated()) state.SkipWithError("the hero left his car");
}
BENCHMARK(BM_GamePlayFrameDriving)->Unit(benchmark::kMicrosecond);

// One physics step of 40 cars driving round the city's blocks, among all its colliders.
void BM_PhysicsStepWith40CarsInTheCity(benchmark::State& state) {
  platform::Engine engine;
  std::vector<platform::CarController*> cars;
  engine.scenes().registerScene("City", [&](platform::Scene& s) {
    const content::CityLayout city = content::buildCity(s);
    for (int i = 0; i < 40; ++i) {
      const content::Street& street = city.streets[size_t(i) % city.streets.size()];
      const float t = float(i / int(city.streets.size()) + 1) * 0.3f;
      const glm::vec2 at = street.from + (street.to - street.from) * std::fmod(t, 1.0f);
      const glm::vec2 d = glm::normalize(street.to - street.from);
      auto& car = s.createObject("Car" + std::to_string(i));
      car.setPosition({at.x, 0, at.y});
      car.setEulerAngles({0, glm::degrees(std::atan2(d.x, d.y)), 0});
      auto& visual = car.addComponent<platform::CarVisual>();
      content::equipCar(s, car, visual);
      car.getComponent<platform::TrafficAgent>()->setControlStatus(platform::TrafficAgent::kAI);
      auto* controller = car.getComponent<platform::CarController>();
      controller->input.throttle = 0.6f;
      cars.push_back(controller);
    }
  });
  engine.scenes().loadNow("City");
  int step = 0;
  for (auto _ : state) {
    ++step;
    for (size_t i = 0; i < cars.size(); ++i) cars[i]->input.steering = std::sin(float(step + int(i) * 7) * 0.05f) * 0.5f;
    engine.frameSeconds(0.02);
  }
  int moving = 0;
  for (const platform::CarController* car : cars) moving += std::abs(car->speed()) > 1.0f ? 1 : 0;
  state.counters["moving cars"] = moving;  // at the end: most still under way, not stuck on walls
  engine.scenes().unloadAll();
}
BENCHMARK(BM_PhysicsStepWith40CarsInTheCity)->Unit(benchmark::kMicrosecond);

}  // namespace
