#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

using platform::Component;
using platform::GameObject;
using platform::Scene;

namespace {

struct Part : Component {};
struct Wheel : Part {};
struct Lamp : Component {};
struct Steerable {
  virtual ~Steerable() = default;
};
struct Rudder : Component, Steerable {};

// What getComponent<T>() must answer: the first component of the object that is a T.
template <class T>
T* firstOn(const GameObject& object) {
  for (size_t i = 0; i < object.componentCount(); ++i)
    if (auto* t = dynamic_cast<T*>(&object.componentAt(i))) return t;
  return nullptr;
}

template <class T>
T* firstAbove(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* t = firstOn<T>(*o)) return t;
  return nullptr;
}

class ComponentLookupTest : public testing_support::EngineFixture {};

// Components come onto objects (live or not) between questions about every kind, asked in a
// random order, so a kept answer for one kind is tried against every other and against later
// additions, a kept "none" among them.
TEST_F(ComponentLookupTest, EveryAnswerIsTheFirstComponentOfItsKindAsComponentsAreAdded) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    Scene& scene = loadScene("Lookups" + std::to_string(seed), [](Scene&) {});
    std::vector<GameObject*> objects;
    for (int i = 0; i < 8; ++i)
      objects.push_back(&scene.createObject("o" + std::to_string(i), i > 0 && rng() % 2 ? objects[rng() % objects.size()] : nullptr));
    for (int step = 0; step < 400; ++step) {
      GameObject& o = *objects[rng() % objects.size()];
      if (rng() % 3 == 0) {
        switch (rng() % 4) {
          case 0: o.addComponent<Part>(); break;
          case 1: o.addComponent<Wheel>(); break;
          case 2: o.addComponent<Lamp>(); break;
          default: o.addComponent<Rudder>(); break;
        }
      }
      for (int ask = 0; ask < 3; ++ask) {
        GameObject& q = *objects[rng() % objects.size()];
        const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
        switch (rng() % 7) {
          case 0: ASSERT_EQ(q.getComponent<Part>(), firstOn<Part>(q)) << where; break;
          case 1: ASSERT_EQ(q.getComponent<Wheel>(), firstOn<Wheel>(q)) << where; break;
          case 2: ASSERT_EQ(q.getComponent<Lamp>(), firstOn<Lamp>(q)) << where; break;
          case 3: ASSERT_EQ(q.getComponent<Rudder>(), firstOn<Rudder>(q)) << where; break;
          case 4: ASSERT_EQ(q.getComponent<Steerable>(), firstOn<Steerable>(q)) << where; break;
          case 5: ASSERT_EQ(q.getComponent<Component>(), firstOn<Component>(q)) << where; break;
          default: ASSERT_EQ(q.getComponentInParent<Wheel>(), firstAbove<Wheel>(q)) << where; break;
        }
      }
    }
    engine->scenes().unloadAll();
  }
}

}  // namespace
