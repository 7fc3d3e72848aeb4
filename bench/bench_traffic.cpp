#include <benchmark/benchmark.h>

#include "content/City.h"
#include "content/CityRoads.h"
#include "content/TrafficContent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/RoadGraph.h"
#include "platform/kits/TrafficAI.h"

namespace {

// The city's traffic on its own: 40 cars, 4 bikes and 40 walkers round a hero on a sidewalk,
// one fixed frame (about one physics step) each. The argument is how far from the hero the cars
// drive on their vehicle models (metres); the game's own radius, and every car on its model.
void trafficFrames(benchmark::State& state, float modelRadius) {
  platform::Engine engine;
  const content::CityLayout layout = content::cityLayout();
  engine.scenes().registerScene("Traffic", [&](platform::Scene& scene) {
    auto& hero = scene.createObject("Hero");
    hero.setPosition({68, 0, 84});
    content::buildTraffic(scene, layout, {}, hero, nullptr, nullptr).traffic->settings.modelRadius = modelRadius;
  });
  engine.scenes().loadNow("Traffic");
  engine.runFor(10.0);  // streets filled, everyone on the move
  for (auto _ : state) engine.fixedFrame();
  engine.scenes().unloadAll();
}

void BM_TrafficFrameOfFortyCarsFourBikesFortyWalkers(benchmark::State& state) {
  trafficFrames(state, platform::TrafficSettings{}.modelRadius);
}
BENCHMARK(BM_TrafficFrameOfFortyCarsFourBikesFortyWalkers)->Unit(benchmark::kMicrosecond);

void BM_TrafficFrameWithEveryCarOnItsModel(benchmark::State& state) { trafficFrames(state, 1e6f); }
BENCHMARK(BM_TrafficFrameWithEveryCarOnItsModel)->Unit(benchmark::kMicrosecond);

// Route guidance works a route out when the target changes or the player strays.
void BM_RouteAcrossTheCity(benchmark::State& state) {
  const platform::RoadGraph roads = content::cityRoads(content::cityLayout());
  platform::Route route;
  for (auto _ : state) {
    roads.route({-236, -236}, {236, 236}, route);
    benchmark::DoNotOptimize(route.length);
  }
}
BENCHMARK(BM_RouteAcrossTheCity)->Unit(benchmark::kMicrosecond);

}  // namespace
