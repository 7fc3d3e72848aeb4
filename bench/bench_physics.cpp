/*
 * Times single physics steps over three scenes: a block where everything moves, a still city with
 * moving cars, and bodies falling among colliders. Each benchmark builds its scene through the
 * engine, then steps the PhysicsWorld directly, so the rest of the engine's frame stays out of the
 * figures. Where objects are moved by hand, that happens with the timer paused.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace platform;

// Sits beside a trigger's collider and adds enter, stay and exit into one total, which becomes
// events_per_step.
class CountsEvents : public Component {
 public:
  int64_t events = 0;
  void onTriggerEnter(Collider&) override { ++events; }
  void onTriggerStay(Collider&) override { ++events; }
  void onTriggerExit(Collider&) override { ++events; }
};

/// A city block of 200 x 200 units: 950 solid colliders (boxes, spheres, capsules) and 50 box
/// triggers, plus the ground; every object moves each step.
void BM_PhysicsStep1000CollidersWith50Triggers(benchmark::State& state) {
  Engine engine;
  std::vector<GameObject*> movers;
  std::vector<CountsEvents*> counters;
  engine.scenes().registerScene("Bench", [&](Scene& s) {
    s.createObject("Ground").addComponent<BoxCollider>().setSize({400, 1, 400});
    for (int i = 0; i < 1000; ++i) {
      auto& o = s.createObject("Object" + std::to_string(i));
      // A grid of 32 columns, 6.25 apart, starting at -100: i = 33 is column 1, row 1, so x and z
      // are both -93.75.
      o.setPosition({float(i % 32) * 6.25f - 100.0f, 1.0f, float(i / 32) * 6.25f - 100.0f});
      o.setEulerAngles({0, float(i * 37 % 360), 0});
      // Tested before the shapes, so a multiple of both 20 and 3, such as 60, is a trigger; 1000 /
      // 20 gives the 50 triggers.
      if (i % 20 == 0) {
        auto& box = o.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setSize({6, 3, 6});
        counters.push_back(&o.addComponent<CountsEvents>());
      } else if (i % 3 == 0) {
        o.addComponent<BoxCollider>().setSize({2, 1.5f, 4});
      } else if (i % 3 == 1) {
        o.addComponent<SphereCollider>();
      } else {
        o.addComponent<CapsuleCollider>();
      }
      // The pointers are used after loading, so the scene must stay loaded while the loop runs.
      movers.push_back(&o);
    }
  });
  engine.scenes().loadNow("Bench");
  PhysicsWorld& world = PhysicsWorld::of(engine);
  int64_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const float t = float(n++) * 0.02f;
    for (size_t i = 0; i < movers.size(); ++i) {
      // The phase grows by 0.04 a step and each move is 0.2 long, so an object circles with a
      // radius of about 0.2 / 0.04 = 5 units and stays near its cell. Adding i makes neighbours
      // move in different directions.
      const float phase = t * 2.0f + float(i);
      movers[i]->translate({std::cos(phase) * 0.2f, 0.0f, std::sin(phase) * 0.2f});
    }
    state.ResumeTiming();
    world.step(0.02f);
  }
  int64_t events = 0;
  for (auto* c : counters) events += c->events;
  state.counters["events_per_step"] = double(events) / double(state.iterations());
  state.counters["colliders"] = double(world.colliderCount());
}
BENCHMARK(BM_PhysicsStep1000CollidersWith50Triggers)->Unit(benchmark::kMicrosecond);

/// A city as a level has it: 1000 solid colliders and 50 triggers that stand still, one zone
/// round it all, and 40 cars (kinematic boxes) driving through it; only the cars move. With
/// figures, that many stand on the pavement as the hero does on foot, at rest on their feet.
void BM_PhysicsStepStillCityWith40Cars(benchmark::State& state) {
  Engine engine;
  std::vector<GameObject*> cars;
  const int figures = int(state.range(0));
  engine.scenes().registerScene("Bench", [&](Scene& s) {
    for (int i = 0; i < figures; ++i) {
      auto& f = s.createObject("Figure" + std::to_string(i));
      // z = 3 lies between the box rows at 0 and 6.25, and x starts 3 units past a column, so no
      // figure starts inside a box.
      f.setPosition({float(i) * 6.25f - 97.0f, 0.0f, 3.0f});
      auto& c = f.addComponent<CapsuleCollider>();
      // Half the height of 1.8, which puts the capsule's lower end at the object's origin, its
      // feet.
      c.setCenter({0, 0.9f, 0});
      c.setHeight(1.8f);
      c.setRadius(0.32f);
      f.addComponent<RigidBody>().freezeRotation = true;
    }
    auto& zone = s.createObject("Zone").addComponent<BoxCollider>();
    zone.setTrigger(true);
    zone.setSize({420, 20, 420});
    for (int i = 0; i < 1050; ++i) {
      auto& o = s.createObject("Object" + std::to_string(i));
      o.setPosition({float(i % 32) * 6.25f - 100.0f, 1.0f, float(i / 32) * 6.25f - 100.0f});
      o.setEulerAngles({0, float(i * 37 % 360), 0});
      auto& box = o.addComponent<BoxCollider>();
      box.setSize({2, 1.5f, 2});
      // 1050 / 21 = 50 triggers, which leaves 1000 solid boxes.
      box.setTrigger(i % 21 == 0);
    }
    for (int i = 0; i < 40; ++i) {
      auto& car = s.createObject("Car" + std::to_string(i));
      // Eight columns 25 apart and five rows 40 apart. 25 is four grid cells, so the cars run
      // along columns of boxes and pass through them.
      car.setPosition({float(i % 8) * 25.0f - 100.0f, 0.8f, float(i / 8) * 40.0f - 100.0f});
      car.addComponent<BoxCollider>().setSize({1.8f, 1.5f, 4.4f});
      car.addComponent<RigidBody>().setKinematic(true);
      cars.push_back(&car);
    }
  });
  engine.scenes().loadNow("Bench");
  PhysicsWorld& world = PhysicsWorld::of(engine);
  for (int i = 0; i < 50; ++i) world.step(0.02f);  // the figures settle on their feet
  for (auto _ : state) {
    state.PauseTiming();
    for (GameObject* car : cars) {
      glm::vec3 p = car->position() + glm::vec3(0.0f, 0.0f, 0.25f);  // 12.5 m/s
      // Wraps a car to the far end: 100.25 becomes -99.75. Five rows of 40 fill the 200 exactly,
      // so the spacing in a column survives the wrap.
      if (p.z > 100.0f) p.z -= 200.0f;
      car->setPosition(p);
    }
    state.ResumeTiming();
    world.step(0.02f);
  }
  state.counters["colliders"] = double(world.colliderCount());
}
// The run with 0 figures is the baseline; the difference to the run with 10 is what the resting
// figures cost.
BENCHMARK(BM_PhysicsStepStillCityWith40Cars)->ArgName("figures")->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

/// The same block with 30 figures let go, falling among the colliders.
void BM_PhysicsStepWith30FallingBodies(benchmark::State& state) {
  Engine engine;
  engine.scenes().registerScene("Bench", [&](Scene& s) {
    for (int i = 0; i < 1000; ++i) {
      auto& o = s.createObject("Object" + std::to_string(i));
      o.setPosition({float(i % 32) * 6.25f - 100.0f, 0.5f, float(i / 32) * 6.25f - 100.0f});
      if (i % 20 == 0) {
        auto& box = o.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setSize({6, 3, 6});
      } else {
        o.addComponent<BoxCollider>();
      }
    }
    for (int i = 0; i < 30; ++i) {
      auto& f = s.createObject("Figure" + std::to_string(i));
      f.setPosition({float(i) * 6.25f - 97.0f, 0.0f, 3.0f});
      f.setEulerAngles({8.0f, 0.0f, 0.0f});  // leaning a little: it topples
      auto& c = f.addComponent<CapsuleCollider>();
      c.setCenter({0, 0.9f, 0});
      c.setHeight(1.8f);
      c.setRadius(0.25f);
      f.addComponent<RigidBody>();
    }
  });
  engine.scenes().loadNow("Bench");
  PhysicsWorld& world = PhysicsWorld::of(engine);
  // One scene serves all iterations and nothing stands the figures up again, so the average covers
  // the fall and what follows it.
  for (auto _ : state) world.step(0.02f);
}
BENCHMARK(BM_PhysicsStepWith30FallingBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
