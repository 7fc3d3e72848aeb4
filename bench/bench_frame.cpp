/*
 * Times one engine frame over 1000 objects with three nearly empty components each, so the cost of
 * calling hooks dominates. The scene is loaded once, 100 sequences are started by hand, and one
 * frame runs before the timed loop.
 */
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

/// Every hook present and doing a little work, so the call itself is what is measured.
class Busy : public platform::Component {
 public:
  int counter = 0;
  platform::Sequence tick() {
    for (;;) {
      ++counter;
      // Hands control back to the engine; without it this endless loop would never return.
      co_await platform::wait(0.0f);
    }
  }

 protected:
  void onPhysicsStep() override { ++counter; }
  void onFrame() override { ++counter; }
  void onLateFrame() override { ++counter; }
};

void BM_FrameOf1000ObjectsWith3Components(benchmark::State& state) {
  platform::Engine engine;
  engine.scenes().registerScene("Bench", [](platform::Scene& s) {
    for (int i = 0; i < 1000; ++i) {
      auto& o = s.createObject("Object" + std::to_string(i));
      for (int c = 0; c < 3; ++c) o.addComponent<Busy>();
    }
  });
  engine.scenes().loadNow("Bench");
  auto* scene = engine.scenes().activeScene();
  for (int i = 0; i < 100; ++i) {
    auto* busy = scene->objects()[size_t(i)]->getComponent<Busy>();
    busy->startSequence(busy->tick());
  }
  engine.fixedFrame();
  for (auto _ : state) engine.fixedFrame();
  // Per frame: 3000 onFrame + 3000 onLateFrame + on average 3000 * (60/50)^-1 physics hooks.
  const double hookCallsPerFrame = 3000.0 * 2 + 3000.0 * (50.0 / 60.0);
  // Rate and invert together give time per call: 6000 + 2500 = 8500 hook calls a frame, with the
  // 100 sequences left out of the count.
  state.counters["ns_per_hook"] =
      benchmark::Counter(hookCallsPerFrame * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf1000ObjectsWith3Components)->Unit(benchmark::kMicrosecond);

}  // namespace
