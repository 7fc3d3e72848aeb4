// However many components start in one pass, and whatever their starts do to one another, the
// hooks are then walked in creation order: the persistent scene's objects first, then the
// level's, each object's components in the order they were added, and only those that have the
// hook, are enabled and have not taken it out of the walk.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/HookNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

using platform::Component;
using platform::GameObject;
using platform::Scene;
using testing_support::kHookNames;
using testing_support::kHooks;

namespace {

/// Notes each call of the hooks it has; the others are the defaults. What it does as it starts
/// is given by the test.
struct Probe : Component {
  Probe(std::vector<std::string>& journal, int id, uint8_t hooks) : journal(journal), id(id), hooks(hooks) {}
  std::vector<std::string>& journal;
  int id;
  uint8_t hooks;
  std::function<void(Probe&)> atStart;

  void idle(uint8_t h) { idleHooks(h); }
  uint8_t walked() const {
    uint8_t h = 0;
    for (uint8_t hook : kHooks)
      if ((hooks & hook) && !hookIdle(Component::Hook(hook))) h |= hook;
    return h;
  }

 protected:
  void onStart() override {
    if (atStart) atStart(*this);
  }
  void onPhysicsStep() override { hooks & kPhysicsStepHook ? note(0) : Component::onPhysicsStep(); }
  void onFrame() override { hooks & kFrameHook ? note(1) : Component::onFrame(); }
  void onLateFrame() override { hooks & kLateFrameHook ? note(2) : Component::onLateFrame(); }

 private:
  void note(size_t hook) { journal.push_back(std::to_string(id) + "." + kHookNames[hook]); }
};

struct Level {
  std::mt19937 rng;
  std::vector<std::string> journal;
  std::vector<GameObject*> objects;  // in creation order
  std::vector<Probe*> probes;
  Scene* scene = nullptr;
  int below(int n) { return int(rng() % unsigned(n)); }

  GameObject& object(GameObject* parent) {
    GameObject& o = scene->createObject("o" + std::to_string(objects.size()), parent);
    objects.push_back(&o);
    for (int k = 0, n = 1 + below(3); k < n; ++k) {
      Probe& p = o.addComponent<Probe>(journal, int(probes.size()), uint8_t(below(8)));
      probes.push_back(&p);
      p.atStart = [this](Probe& self) { act(self); };
    }
    return o;
  }
  GameObject* anyInLevel() {
    GameObject* o = objects[size_t(below(int(objects.size())))];
    return &o->scene() == scene ? o : nullptr;
  }
  /// What a start does: to itself, to a probe started before it or one still to start, to the scene.
  void act(Probe& self) {
    Probe& other = *probes[size_t(below(int(probes.size())))];
    switch (below(10)) {
      case 0:
      case 1: self.idle(uint8_t(1 + below(7))); break;
      case 2: other.wakeHooks(uint8_t(1 + below(7))); break;
      case 3: other.setEnabled(false); break;
      case 4: object(below(2) ? anyInLevel() : nullptr); break;  // starts in this same pass
      case 5:
        if (GameObject* o = anyInLevel(); o && !o->parent()) scene->scenes().markPersistent(*o);
        break;
      default: break;
    }
  }
  /// The calls of one walk of a hook, as it should make them.
  std::vector<std::string> expected(platform::Engine& engine, size_t hook) const {
    std::vector<std::string> out;
    for (const Scene* s : {&engine.scenes().persistentScene(), scene})
      for (const auto& o : s->objects())
        for (size_t i = 0; i < o->componentCount(); ++i) {
          const auto* p = dynamic_cast<const Probe*>(&o->componentAt(i));
          if (p && p->enabled() && (p->walked() & kHooks[hook])) out.push_back(std::to_string(p->id) + "." + kHookNames[hook]);
        }
    return out;
  }
};

}  // namespace

TEST(SceneStartsTest, WhatStartsInOnePassIsWalkedInCreationOrderByFewOrMany) {
  for (int roots : {6, 40, 400}) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(std::to_string(roots) + " roots, seed " + std::to_string(seed));
      platform::Engine engine;
      Level level;
      level.rng.seed(seed);
      engine.scenes().registerScene("level", [&](Scene& s) {
        level.scene = &s;
        // Roots first, then children of earlier objects: the scene's objects go live (and their
        // components start) subtree by subtree, not in creation order.
        for (int i = 0; i < roots; ++i) level.object(nullptr);
        for (int i = 0; i < roots * 2; ++i) level.object(level.objects[size_t(level.below(int(level.objects.size())))]);
      });
      engine.scenes().loadNow("level");
      engine.fixedFrame();  // the first walks find which hooks are the defaults
      for (int frame = 0; frame < 3; ++frame) {
        level.journal.clear();
        auto stepsSoFar = [&] { return engine.time().scaledTicks() / platform::Time::kPhysicsStepTicks; };
        const int64_t stepsBefore = stepsSoFar();
        engine.fixedFrame();
        // A frame of 1/60 s holds one physics step of 1/50 s or none.
        std::vector<std::string> want;
        for (int64_t k = stepsBefore; k < stepsSoFar(); ++k)
          for (const std::string& call : level.expected(engine, 0)) want.push_back(call);
        for (size_t hook : {size_t(1), size_t(2)})
          for (const std::string& call : level.expected(engine, hook)) want.push_back(call);
        ASSERT_EQ(level.journal, want);
        ASSERT_GT(want.size(), size_t(roots));
      }
      engine.scenes().unloadAll();
    }
  }
}
