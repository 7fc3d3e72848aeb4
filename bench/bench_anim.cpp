#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace {

using namespace platform;

/// A hero's animator: idle, walk, sit, and "Drive Car" picking one of six clips by "CarStatus".
void addHeroStates(Animator& a) {
  a.addBool("walk");
  a.addBool("sit");
  a.addBool("DriveCar");
  a.addFloat("CarStatus");
  a.addState({"Idle", 2.0f});
  a.addState({"Walk", 1.0f});
  a.addState({"Sit", 1.5f});
  std::vector<AnimatorClip> clips;
  for (int i = 1; i <= 6; ++i) clips.emplace_back("car" + std::to_string(i), 1.0f + 0.1f * float(i), float(i));
  a.addState({"Drive Car", "CarStatus", clips});
  using Mode = AnimatorCondition::Mode;
  a.addTransition({"", "Drive Car", {{"DriveCar", Mode::IsTrue}}});
  a.addTransition({"Drive Car", "Idle", {{"DriveCar", Mode::IsFalse}}});
  a.addTransition({"Idle", "Walk", {{"walk", Mode::IsTrue}}});
  a.addTransition({"Walk", "Idle", {{"walk", Mode::IsFalse}}});
  a.addTransition({"", "Sit", {{"sit", Mode::IsTrue}}});
  a.addTransition({"Sit", "Idle", {{"sit", Mode::IsFalse}}, 1.0f});
}

/// One engine frame of a scene of 200 animated figures whose parameters change now and then.
void BM_FrameOf200Animators(benchmark::State& state) {
  Engine engine;
  std::vector<Animator*> animators;
  engine.scenes().registerScene("Bench", [&](Scene& s) {
    for (int i = 0; i < 200; ++i) {
      auto& a = s.createObject("Figure" + std::to_string(i)).addComponent<Animator>();
      addHeroStates(a);
      animators.push_back(&a);
    }
  });
  engine.scenes().loadNow("Bench");
  int64_t n = 0;
  for (auto _ : state) {
    // Every frame a few figures change what they do, as the game's state machines would.
    for (size_t k = 0; k < 5; ++k) {
      Animator* a = animators[size_t(n * 5 + int64_t(k)) % animators.size()];
      a->setBool("walk", !a->getBool("walk"));
      a->setFloat("CarStatus", float(n % 6 + 1));
    }
    engine.fixedFrame();
    ++n;
  }
}
BENCHMARK(BM_FrameOf200Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
