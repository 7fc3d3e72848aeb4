#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace {

/// What the simulated network adds to a frame: handing the clock to its worker and waiting for
/// it, with a load answered now and then.
void BM_FrameWithSimulatedAdNetwork(benchmark::State& state) {
  platform::Engine engine;
  platform::AdNetworkSettings settings;
  settings.loadLatencyMin = settings.loadLatencyMax = 0.05;
  platform::SimulatedAdNetwork network(engine.events(), engine.time(), settings);
  engine.addSystem(network);
  int answered = 0;
  network.events().interstitialLoaded.subscribe([&](auto&&...) { ++answered; });
  network.events().interstitialLoadFailed.subscribe([&](auto&&...) { ++answered; });
  int64_t n = 0;
  for (auto _ : state) {
    if (n % 10 == 0 && !network.isInterstitialReady("unit")) network.loadInterstitial("unit");
    if (network.isInterstitialReady("unit")) network.showInterstitial("unit", "", "");
    engine.fixedFrame();
    ++n;
  }
  engine.removeSystem(network);
  network.stop();
  engine.events().drain();
  state.counters["answers"] = answered;
}
BENCHMARK(BM_FrameWithSimulatedAdNetwork);

/// Ad events posted by four threads at once and drained by the main thread.
void BM_EventQueueFourWritersOneReader(benchmark::State& state) {
  constexpr int kWriters = 4, kEach = 1000;
  platform::EventQueue queue;
  int64_t ran = 0;
  for (auto _ : state) {
    std::atomic<int> done{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
      writers.emplace_back([&] {
        for (int i = 0; i < kEach; ++i) queue.post([&ran] { ++ran; });
        ++done;
      });
    while (done < kWriters) queue.drain();
    for (auto& t : writers) t.join();
    queue.drain();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWriters * kEach);
  benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_EventQueueFourWritersOneReader);

}  // namespace
