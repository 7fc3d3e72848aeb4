#include "platform/core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using platform::GameObject;
using platform::Scene;

namespace {

/// Writes down the objects it hears of, in order.
struct HeardChanges : GameObject::ChangeWatcher {
  std::vector<std::string> heard;
  void objectChanged(GameObject& object) override { heard.push_back(object.name()); }
};

// A watcher hears once of the next change to what an object's world transform is worked out
// from, however it comes (the object itself, an ancestor, a new parent) and of the object's
// being marked for destruction, and of nothing else; it asks again to hear of the next.
TEST(GameObjectChangeWatchTest, HearsOnceOfEachWayTheWorldTransformOrTheObjectsLifeCanChange) {
  struct Change {
    const char* what;
    std::function<void(Scene&, GameObject& grand, GameObject& parent, GameObject& leaf, GameObject& other)> apply;
    bool heard;
  };
  using G = GameObject;
  const std::vector<Change> changes = {
      {"leaf moved", [](Scene&, G&, G&, G& l, G&) { l.setLocalPosition({1, 2, 3}); }, true},
      {"leaf turned", [](Scene&, G&, G&, G& l, G&) { l.setEulerAngles({0, 30, 0}); }, true},
      {"leaf scaled", [](Scene&, G&, G&, G& l, G&) { l.setLocalScale({2, 1, 1}); }, true},
      {"leaf put where it is", [](Scene&, G&, G&, G& l, G&) { l.setPosition(l.position()); }, true},
      {"parent moved", [](Scene&, G&, G& p, G&, G&) { p.translate({0, 0, 1}); }, true},
      {"grandparent turned", [](Scene&, G& g, G&, G&, G&) { g.setEulerAngles({10, 0, 0}); }, true},
      {"grandparent scaled", [](Scene&, G& g, G&, G&, G&) { g.setLocalScale({1, 3, 1}); }, true},
      {"leaf given another parent", [](Scene&, G&, G&, G& l, G& o) { l.setParent(&o, false); }, true},
      {"parent given another parent", [](Scene&, G&, G& p, G&, G& o) { p.setParent(&o, true); }, true},
      {"leaf destroyed", [](Scene& s, G&, G&, G& l, G&) { s.destroy(l); }, true},
      {"grandparent destroyed", [](Scene& s, G& g, G&, G&, G&) { s.destroy(g); }, true},
      {"another object moved", [](Scene&, G&, G&, G&, G& o) { o.translate({1, 0, 0}); }, false},
      {"leaf renamed and tagged", [](Scene&, G&, G&, G& l, G&) { l.setTag("Still"); }, false},
      {"leaf's transform read", [](Scene&, G&, G&, G& l, G&) { (void)l.localToWorld(); }, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    platform::Engine engine;
    Scene scene("s", engine);
    auto& grand = scene.createObject("Grand");
    auto& parent = scene.createObject("Parent", &grand);
    auto& leaf = scene.createObject("Leaf", &parent);
    auto& other = scene.createObject("Other");
    grand.setPosition({4, 0, 0});
    parent.setLocalPosition({0, 1, 0});
    // Nothing has read the leaf's world yet: watching it must still hear of its ancestors.
    HeardChanges listener;
    leaf.watchNextChange(listener);
    change.apply(scene, grand, parent, leaf, other);
    EXPECT_EQ(listener.heard, change.heard ? std::vector<std::string>{"Leaf"} : std::vector<std::string>{});
    // Once told, it hears no more until it asks again.
    listener.heard.clear();
    grand.translate({0, 1, 0});
    leaf.setLocalPosition({0, 0, 5});
    EXPECT_EQ(listener.heard.size(), change.heard ? 0u : 1u);
  }
}

TEST(GameObjectChangeWatchTest, AskingAgainAfterANoticeHearsTheNextChange) {
  platform::Engine engine;
  Scene scene("s", engine);
  auto& parent = scene.createObject("Parent");
  auto& leaf = scene.createObject("Leaf", &parent);
  HeardChanges listener;
  for (int i = 0; i < 3; ++i) {
    leaf.watchNextChange(listener);
    parent.translate({1, 0, 0});  // each time with the leaf's world left unread since the last
    parent.translate({1, 0, 0});
  }
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"Leaf", "Leaf", "Leaf"}));
}

}  // namespace
