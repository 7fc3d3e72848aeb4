// An object kept by name answers as a fresh lookup by name would, whatever happened to the
// scene's objects since it last looked: made, renamed, destroyed, moved to the persistent scene.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

using platform::GameObject;
using platform::NamedObject;
using platform::Scene;

namespace {

class NamedObjectTest : public testing_support::EngineFixture {
 protected:
  static constexpr std::array<const char*, 5> kNames{"Dialog", "Button", "Car", "Walker", "Nobody"};

  /// Every name, kept apart for each of the two scenes, checked against a fresh lookup.
  void expectSameAsFind(const std::vector<NamedObject>& keptInLevel, const std::vector<NamedObject>& keptInPersistent,
                        const std::string& when) {
    auto check = [&](const std::vector<NamedObject>& kept, const Scene& scene) {
      for (const NamedObject& k : kept) ASSERT_EQ(k.in(scene), scene.find(k.name())) << k.name() << " after " << when;
    };
    check(keptInLevel, *engine->scenes().activeScene());
    check(keptInPersistent, engine->scenes().persistentScene());
  }
};

TEST_F(NamedObjectTest, AnswersAsAFreshLookupThroughEveryChangeOfTheScenesObjects) {
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    resetEngine();
    Scene& scene = loadScene("Level", [](Scene& s) { s.createObject("Dialog"); });
    std::mt19937 rng(seed);
    auto pick = [&](size_t n) { return size_t(rng() % n); };
    std::vector<NamedObject> kept, keptPersistent;
    for (const char* name : kNames) kept.emplace_back(name), keptPersistent.emplace_back(name);
    for (int round = 0; round < 300; ++round) {
      std::string when;
      const auto& objects = scene.objects();
      switch (pick(6)) {
        case 0:
        case 1: {  // a new one, a root or under another
          GameObject* parent = objects.empty() || pick(2) ? nullptr : objects[pick(objects.size())].get();
          scene.createObject(kNames[pick(kNames.size() - 1)], parent);
          when = "a new object";
          break;
        }
        case 2:  // renamed, maybe to the name it has
          if (objects.empty()) continue;
          objects[pick(objects.size())]->setName(kNames[pick(kNames.size())]);
          when = "a rename";
          break;
        case 3:  // destroyed: still found until the frame's end
          if (objects.empty()) continue;
          scene.destroy(*objects[pick(objects.size())]);
          expectSameAsFind(kept, keptPersistent, "a destroy, in its frame");
          step();
          when = "a destroy";
          break;
        case 4: {  // a root kept across loads
          std::vector<GameObject*> roots;
          for (const auto& o : objects)
            if (!o->parent()) roots.push_back(o.get());
          if (roots.empty()) continue;
          engine->scenes().markPersistent(*roots[pick(roots.size())]);
          when = "a move to the persistent scene";
          break;
        }
        default:
          step();  // nothing changed
          when = "a frame";
      }
      expectSameAsFind(kept, keptPersistent, when);
    }
  }
}

TEST_F(NamedObjectTest, AnotherSceneOrTheSameSceneLoadedAgainIsLookedUpAfresh) {
  NamedObject dialog("Dialog");
  Scene* first = &loadScene("A", [](Scene& s) { s.createObject("Dialog"); });
  GameObject* inFirst = dialog.in(*first);
  ASSERT_NE(inFirst, nullptr);
  engine->scenes().registerScene("B", [](Scene& s) {
    s.createObject("Other");
    s.createObject("Dialog");
  });
  engine->scenes().loadNow("B");
  Scene& second = *engine->scenes().activeScene();
  EXPECT_EQ(dialog.in(second), second.find("Dialog"));
  EXPECT_EQ(dialog.in(second)->name(), "Dialog");
  engine->scenes().loadNow("A");
  Scene& again = *engine->scenes().activeScene();
  EXPECT_EQ(dialog.in(again), again.find("Dialog"));
  EXPECT_EQ(&dialog.in(again)->scene(), &again);
}

}  // namespace
