#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/HookNames.h"

using platform::Component;
using platform::GameObject;
using platform::Scene;

namespace {

using testing_support::kHookNames;
using testing_support::kHooks;

struct Worker;

/// One run of the same random world: the workers either idle their hooks while they have
/// nothing to do, or are called every time and return at once, as a component that polls.
struct World {
  bool idling = false;
  std::mt19937 rng;
  std::vector<std::string> journal;  // the calls that found work, in order
  std::vector<Worker*> workers;
  std::vector<GameObject*> objects;
  int calls = 0;  // every hook call, with work or without
  Scene* scene = nullptr;

  int below(int n) { return int(rng() % unsigned(n)); }
  bool chance(int percent) { return below(100) < percent; }
  void addWorker(Scene& s);
  void act(const std::string& who, bool outside = false);
};

/// Has work on a hook for a number of calls, given by anyone (a setter that wakes it); a
/// watcher also has late-frame work each time its object has moved since it last looked.
struct Worker : Component {
  Worker(World& world, int id, bool watcher) : world(world), id(id), watcher(watcher) {}
  void give(size_t hook, int calls) {
    work[hook] += calls;
    if (world.idling) wakeHooks(kHooks[hook]);
  }

  World& world;
  int id;
  bool watcher;
  std::array<int, 3> work{};
  uint32_t seen = 0;

 protected:
  void onStart() override { look(); }
  void onPhysicsStep() override { call(0); }
  void onFrame() override { call(1); }
  void onLateFrame() override { call(2); }

 private:
  void look() {
    (void)gameObject().position();  // a move of an ancestor shows in the version once read
    seen = gameObject().transformVersion();
  }
  bool moved() const { return watcher && gameObject().transformVersion() != seen; }
  void call(size_t hook) {
    ++world.calls;
    const bool moveWork = hook == 2 && moved();
    if (work[hook] > 0 || moveWork) {
      world.journal.push_back(std::to_string(id) + "." + kHookNames[hook] + (moveWork ? " moved" : ""));
      if (moveWork) look();
      if (work[hook] > 0) --work[hook];
      world.act(std::to_string(id));
    }
    // What it did may have moved its own object: that is work for the next call.
    if (!world.idling || work[hook] > 0 || (hook == 2 && moved())) return;
    if (hook == 2 && watcher)
      idleHooksUntilMoved(kHooks[hook]);
    else
      idleHooks(kHooks[hook]);
  }
};

void World::addWorker(Scene& s) {
  GameObject* parent = objects.empty() || chance(40) ? nullptr : objects[size_t(below(int(objects.size())))];
  if (parent && &parent->scene() != &s) parent = nullptr;
  GameObject& o = s.createObject("o" + std::to_string(objects.size()), parent);
  objects.push_back(&o);
  for (int k = 0, n = 1 + below(2); k < n; ++k)
    workers.push_back(&o.addComponent<Worker>(*this, int(workers.size()), chance(50)));
}

/// What a call with work does to the world; the same draws in both runs.
void World::act(const std::string& who, bool outside) {
  const int what = below(100);
  if (what < 45) {
    workers[size_t(below(int(workers.size())))]->give(size_t(below(3)), 1 + below(3));
  } else if (what < 75) {
    objects[size_t(below(int(objects.size())))]->translate({0.0f, 0.0f, 0.5f});
  } else if (what < 80) {
    GameObject* o = objects[size_t(below(int(objects.size())))];
    o->setActive(!o->activeSelf());
  } else if (what < 83) {
    Worker* w = workers[size_t(below(int(workers.size())))];
    w->setEnabled(!w->enabled());
  } else if (what < 86 && workers.size() < 120) {
    addWorker(*scene);
  } else if (what < 88 && outside) {
    // A root and its subtree go to the persistent scene, walked before the others.
    GameObject* o = objects[size_t(below(int(objects.size())))];
    if (!o->parent() && &o->scene() == scene) scene->scenes().markPersistent(*o);
  }
  journal.push_back("  by " + who);
}

std::vector<std::string> run(bool idling, unsigned seed, int* calls) {
  platform::Engine engine;
  World world;
  world.idling = idling;
  world.rng.seed(seed);
  engine.scenes().registerScene("s", [&](Scene& s) {
    world.scene = &s;
    for (int i = 0; i < 24; ++i) world.addWorker(s);
  });
  engine.scenes().loadNow("s");
  for (int frame = 0; frame < 600; ++frame) {
    // Work and moves from outside the walks too, as input and events bring them.
    if (world.chance(20)) world.act("outside", true);
    world.journal.push_back("frame " + std::to_string(frame));
    engine.fixedFrame();
  }
  *calls = world.calls;
  std::vector<std::string> journal = std::move(world.journal);
  engine.scenes().unloadAll();
  return journal;
}

}  // namespace

// Components that take their hooks out of the walk while idle, and are woken by whoever gives
// them work or by a move of their object, are called exactly when, and in exactly the order in
// which, components that are called every time and return at once would find work.
TEST(IdleHooksTest, IdleComponentsAreCalledJustWhenPollingOnesWouldFindWork) {
  for (unsigned seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    int pollingCalls = 0, idlingCalls = 0;
    const std::vector<std::string> polling = run(false, seed, &pollingCalls);
    const std::vector<std::string> idling = run(true, seed, &idlingCalls);

    for (size_t i = 0; i < std::min(polling.size(), idling.size()); ++i) ASSERT_EQ(polling[i], idling[i]) << "entry " << i;
    ASSERT_EQ(polling.size(), idling.size());
    // The run went through every kind of work, and idle hooks were really left out.
    for (const char* kind : {".physics", ".frame", ".late", "late moved"}) {
      const auto has = [kind](const std::string& e) { return e.find(kind) != std::string::npos; };
      EXPECT_TRUE(std::any_of(polling.begin(), polling.end(), has)) << kind;
    }
    EXPECT_LT(idlingCalls * 2, pollingCalls);
  }
}

// A component idle until its object moves is woken by any change of its world transform, also
// one of an ancestor's when nothing else ever read the object's world; until then it is not called.
TEST(IdleHooksTest, AnyMoveOfTheObjectOrAnAncestorWakesWhatWaitsForIt) {
  struct Sleeper : Component {
    int calls = 0;
    void onLateFrame() override {
      ++calls;
      idleHooksUntilMoved(kLateFrameHook);
    }
  };
  struct Move {
    const char* title;
    void (*apply)(GameObject& root, GameObject& middle, GameObject& leaf, GameObject& other);
  };
  const std::vector<Move> moves = {
      {"root moved", [](GameObject& r, GameObject&, GameObject&, GameObject&) { r.translate({1, 0, 0}); }},
      {"middle turned", [](GameObject&, GameObject& m, GameObject&, GameObject&) { m.rotate({0, 10, 0}); }},
      {"root scaled", [](GameObject& r, GameObject&, GameObject&, GameObject&) { r.setLocalScale({2, 2, 2}); }},
      {"leaf moved", [](GameObject&, GameObject&, GameObject& l, GameObject&) { l.setLocalPosition({0, 1, 0}); }},
      {"leaf given a new parent",
       [](GameObject&, GameObject&, GameObject& l, GameObject& o) { l.setParent(&o, false); }},
      {"middle given a new parent",
       [](GameObject&, GameObject& m, GameObject&, GameObject& o) { m.setParent(&o, true); }},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.title);
    platform::Engine engine;
    Sleeper* sleeper = nullptr;
    GameObject *root = nullptr, *middle = nullptr, *leaf = nullptr, *other = nullptr, *apart = nullptr;
    engine.scenes().registerScene("s", [&](Scene& s) {
      root = &s.createObject("Root");
      middle = &s.createObject("Middle", root);
      leaf = &s.createObject("Leaf", middle);
      other = &s.createObject("Other");
      apart = &s.createObject("Apart");
      sleeper = &leaf->addComponent<Sleeper>();
    });
    engine.scenes().loadNow("s");
    for (int i = 0; i < 5; ++i) engine.fixedFrame();
    EXPECT_EQ(sleeper->calls, 1);
    EXPECT_TRUE(sleeper->hookIdle(Component::kLateFrameHook));
    move.apply(*root, *middle, *leaf, *other);
    for (int i = 0; i < 5; ++i) engine.fixedFrame();
    EXPECT_EQ(sleeper->calls, 2);
    // Not woken by moves of what is not above it; woken by whoever has work for it.
    apart->translate({0, 0, 3});
    engine.fixedFrame();
    EXPECT_EQ(sleeper->calls, 2);
    sleeper->wakeHooks(Component::kLateFrameHook);
    engine.fixedFrame();
    EXPECT_EQ(sleeper->calls, 3);
    engine.scenes().unloadAll();
  }
}
