#include <benchmark/benchmark.h>

#include "content/City.h"
#include "content/CityRoads.h"
#include "content/TrafficContent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/RoadGraph.h"

namespace {

// The city's traffic on its own: 40 cars, 4 bikes and 40 walkers round a hero on a sidewalk,
// one fixed frame (about one physics step) each.
void BM_TrafficFrameOfFortyCarsFourBikesFortyWalkers(benchmark::State& state) {
  platform::Engine engine;
  const content::CityLayout layout = content::cityLayout();
  engine.scenes().registerScene("Traffic", [&](platform::Scene& scene) {
    auto& hero = scene.createObject("Hero");
    hero.setPosition({68, 0, 84});
    content::buildTraffic(scene, layout, {}, hero, nullptr, nullptr);
  });
  engine.scenes().loadNow("Traffic");
  engine.runFor(10.0);  // streets filled, everyone on the move
  for (auto _ : state) engine.fixedFrame();
  engine.scenes().unloadAll();
}
BENCHMARK(BM_TrafficFrameOfFortyCarsFourBikesFortyWalkers)->Unit(benchmark::kMicrosecond);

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
