#include <benchmark/benchmark.h>

#include "content/City.h"
#include "content/TrafficContent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/PedestrianCrowd.h"

namespace {

// The city's walkers on their own, one physics step of theirs each, round a hero standing on a
// sidewalk, among the city's 40 cars and 4 bikes (standing where they were after ten seconds
// of play). The argument is how many walkers the city keeps.
void BM_CrowdStep(benchmark::State& state) {
  platform::Engine engine;
  const content::CityLayout layout = content::cityLayout();
  platform::PedestrianCrowd* crowd = nullptr;
  engine.scenes().registerScene("Crowd", [&](platform::Scene& scene) {
    auto& hero = scene.createObject("Hero");
    hero.setPosition({68, 0, 84});
    content::TrafficPopulation population;
    population.pedestrians = int(state.range(0));
    crowd = content::buildTraffic(scene, layout, population, hero, nullptr, nullptr).crowd;
  });
  engine.scenes().loadNow("Crowd");
  engine.runFor(10.0);  // everyone on the move
  for (auto _ : state) crowd->step(0.02f);
  engine.scenes().unloadAll();
}
BENCHMARK(BM_CrowdStep)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

// A frame of the same city, walkers and their figures with the rest: the late frame's figures
// follow what the physics steps moved.
void BM_CrowdFrame(benchmark::State& state) {
  platform::Engine engine;
  const content::CityLayout layout = content::cityLayout();
  engine.scenes().registerScene("Crowd", [&](platform::Scene& scene) {
    auto& hero = scene.createObject("Hero");
    hero.setPosition({68, 0, 84});
    content::TrafficPopulation population;
    population.cars = population.bikes = 0;
    population.pedestrians = int(state.range(0));
    content::buildTraffic(scene, layout, population, hero, nullptr, nullptr);
  });
  engine.scenes().loadNow("Crowd");
  engine.runFor(10.0);
  for (auto _ : state) engine.fixedFrame();
  engine.scenes().unloadAll();
}
BENCHMARK(BM_CrowdFrame)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
