#include <benchmark/benchmark.h>

#include "content/City.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace {

// Every start, restart and next level builds the city anew with the gameplay scene: it has to
// stay a small part of a scene load.
void BM_BuildCity(benchmark::State& state) {
  platform::Engine engine;
  engine.scenes().registerScene("City", [](platform::Scene& s) { content::buildCity(s); });
  for (auto _ : state) engine.scenes().loadNow("City");
  state.counters["objects"] = double(engine.scenes().activeScene()->objects().size());
  engine.scenes().unloadAll();
}
BENCHMARK(BM_BuildCity)->Unit(benchmark::kMicrosecond);

}  // namespace
