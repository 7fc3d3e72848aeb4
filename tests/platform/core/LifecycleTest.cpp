#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "common/EngineFixture.h"

using platform::Component;
using platform::GameObject;
using platform::Scene;

namespace {

/// Writes every hook it receives into a shared journal as "<name>.<hook>".
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

 protected:
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onPhysicsStep() override { note("physics"); }
  void onFrame() override { note("frame"); }
  void onLateFrame() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* hook) { journal_.push_back(name_ + "." + hook); }
  std::vector<std::string>& journal_;
  std::string name_;
};

class LifecycleTest : public testing_support::EngineFixture {
 public:
  ~LifecycleTest() override { engine->scenes().unloadAll(); }  // its hooks write into the journal
  std::vector<std::string> journal;
};

struct HookCase {
  const char* title;
  // Builds the scene, then acts on it once live; returns nothing, the journal says it all.
  void (*act)(LifecycleTest& t, Scene& scene, std::vector<std::string>& journal);
  std::vector<std::string> expected;
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInTheirOrder) {
  // A frame of 1/60 s holds no physics step until 0.02 s have gathered: frame 1 none, frame 2 one.
  const std::vector<HookCase> cases = {
      {"first frames of a scene",
       [](LifecycleTest& t, Scene&, std::vector<std::string>&) { t.step(2); },
       {"a.create", "a.enable", "b.create", "b.enable", "a.start", "b.start", "a.frame", "b.frame", "a.late",
        "b.late", "a.physics", "b.physics", "a.frame", "b.frame", "a.late", "b.late"}},
      {"deactivate and reactivate",
       [](LifecycleTest& t, Scene& s, std::vector<std::string>& j) {
         t.step(1);
         j.clear();
         s.find("A")->setActive(false);
         s.find("A")->setActive(true);
       },
       {"a.disable", "a.enable"}},
      {"a component disabled before it ever ran",
       [](LifecycleTest& t, Scene& s, std::vector<std::string>& j) {
         j.clear();
         s.find("B")->getComponent<Recorder>()->setEnabled(false);
         t.step(1);
       },
       {"b.disable", "a.start", "a.frame", "a.late"}},
      {"destroy takes effect at the end of the frame",
       [](LifecycleTest& t, Scene& s, std::vector<std::string>& j) {
         t.step(1);
         j.clear();
         s.destroy(*s.find("A"));
         EXPECT_NE(s.find("A"), nullptr);
         t.step(1);
         EXPECT_EQ(s.find("A"), nullptr);
       },
       {"b.physics", "b.frame", "b.late", "a.disable", "a.destroy"}},
      {"unloading the scene",
       [](LifecycleTest& t, Scene&, std::vector<std::string>& j) {
         t.step(1);
         j.clear();
         t.engine->scenes().unloadAll();
       },
       {"a.disable", "a.destroy", "b.disable", "b.destroy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    resetEngine();
    journal.clear();
    auto& j = journal;
    Scene& scene = loadScene(c.title, [&j](Scene& s) {
      s.createObject("A").addComponent<Recorder>(j, "a");
      s.createObject("B").addComponent<Recorder>(j, "b");
    });
    c.act(*this, scene, journal);
    EXPECT_EQ(journal, c.expected);
  }
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
  auto& j = journal;
  Scene& scene = loadScene("s", [&j](Scene& s) {
    auto& parent = s.createObject("Parent");
    parent.setActive(false);
    s.createObject("Child", &parent).addComponent<Recorder>(j, "c");
  });
  step(3);
  EXPECT_TRUE(journal.empty());
  scene.find("Parent")->setActive(true);
  step(1);
    // Three frames gathered 0.05 s of physics backlog, so this frame holds a step.
  EXPECT_EQ(journal, (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.physics", "c.frame", "c.late"}));
}

TEST_F(LifecycleTest, ReloadedSceneStartsWithFreshComponents) {
  struct Counter : Component {
    int frames = 0;
    void onFrame() override { ++frames; }
  };
  engine->scenes().registerScene("Level", [](Scene& s) { s.createObject("Counter").addComponent<Counter>(); });
  engine->scenes().loadNow("Level");
  step(5);
  Counter* first = engine->scenes().activeScene()->find("Counter")->getComponent<Counter>();
  EXPECT_EQ(first->frames, 5);
  engine->scenes().loadScene("Level");
  step(1);  // the load happens at the end of this frame
  Counter* second = engine->scenes().activeScene()->find("Counter")->getComponent<Counter>();
  EXPECT_EQ(second->frames, 0);
  step(1);
  EXPECT_EQ(second->frames, 1);
}

TEST_F(LifecycleTest, AsyncLoadCompletesOverTheFollowingFrame) {
  engine->scenes().registerScene("Next", [](Scene& s) { s.createObject("Marker"); });
  loadScene("First", [](Scene& s) { s.createObject("Old"); });
  engine->scenes().loadSceneAsync("Next");
  step(1);
  EXPECT_EQ(engine->scenes().activeScene()->name(), "First");
  step(1);
  EXPECT_EQ(engine->scenes().activeScene()->name(), "Next");
  EXPECT_TRUE(logs->contains("Scene loaded: Next"));
}

TEST_F(LifecycleTest, PersistentObjectSurvivesALoad) {
  struct Counter : Component {
    int frames = 0;
    void onFrame() override { ++frames; }
  };
  engine->scenes().registerScene("Other", [](Scene& s) { s.createObject("Plain"); });
  Scene& scene = loadScene("First", [](Scene& s) {
    auto& keeper = s.createObject("Keeper");
    keeper.addComponent<Counter>();
    s.createObject("KeeperChild", &keeper);
  });
  GameObject* keeper = scene.find("Keeper");
  engine->scenes().markPersistent(*keeper);
  step(2);
  engine->scenes().loadScene("Other");
  step(2);
  EXPECT_EQ(engine->scenes().find("Keeper"), keeper);
  EXPECT_NE(engine->scenes().find("KeeperChild"), nullptr);
  EXPECT_EQ(keeper->getComponent<Counter>()->frames, 4);
  EXPECT_EQ(engine->scenes().activeScene()->find("Keeper"), nullptr);
}

// Marked from its scene's builder (before the scene is live), or after the engine has unloaded
// everything once: either way the object runs its hooks in the persistent scene.
TEST_F(LifecycleTest, AnObjectMarkedPersistentBeforeItsSceneIsLiveOrAfterAnUnloadRuns) {
  auto& j = journal;
  for (const bool afterUnload : {false, true}) {
    SCOPED_TRACE(afterUnload ? "after an unload" : "from the builder");
    resetEngine();
    if (afterUnload) engine->scenes().unloadAll();
    journal.clear();
    loadScene("s", [&j](Scene& s) {
      auto& keeper = s.createObject("Keeper");
      keeper.addComponent<Recorder>(j, "k");
      s.scenes().markPersistent(keeper);
    });
    step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"k.create", "k.enable", "k.start", "k.frame", "k.late"}));
    EXPECT_EQ(&engine->scenes().find("Keeper")->scene(), &engine->scenes().persistentScene());
  }
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedNotLoaded) {
  loadScene("First", [](Scene&) {});
  engine->scenes().loadScene("Nowhere");
  step(1);
  EXPECT_EQ(engine->scenes().activeScene()->name(), "First");
  EXPECT_TRUE(logs->contains("no scene named \"Nowhere\" is registered"));
}

// What an onDestroy does to its scene as the frame ends goes in the same frame: objects it
// destroys, objects it hangs under a doomed one, components it adds to ones already done.
TEST_F(LifecycleTest, WhatOnDestroyDoomsGoesWithTheSameFrame) {
  struct Last : Component {
    std::function<void()> then;
    void onDestroy() override { then(); }
  };
  auto& j = journal;
  for (const bool unload : {false, true}) {
    SCOPED_TRACE(unload ? "scene unloaded" : "object destroyed");
    journal.clear();
    Scene& scene = loadScene("s", [&j](Scene& s) {
      s.createObject("A").addComponent<Recorder>(j, "a");
      s.createObject("B").addComponent<Recorder>(j, "b");
      s.createObject("C").addComponent<Last>();
    });
    GameObject& a = *scene.find("A");
    GameObject& b = *scene.find("B");
    GameObject& c = *scene.find("C");
    c.getComponent<Last>()->then = [&] {
      if (!unload) scene.destroy(a);
      b.setParent(&c);
      a.addComponent<Recorder>(j, "late");
    };
    step(1);
    journal.clear();
    unload ? engine->scenes().unloadAll() : scene.destroy(c);
    if (!unload) step(1);
    const std::vector<std::string> expected =
        unload ? std::vector<std::string>{"a.disable", "a.destroy", "b.disable", "b.destroy", "late.create",
                                          "late.enable", "late.disable", "late.destroy"}
               : std::vector<std::string>{"a.physics", "b.physics", "a.frame", "b.frame", "a.late", "b.late",
                                          "late.create", "late.enable", "a.disable", "a.destroy", "late.disable",
                                          "late.destroy", "b.disable", "b.destroy"};
    EXPECT_EQ(journal, expected);
    if (!unload) {
      EXPECT_EQ(scene.objects().size(), 0u);
    }
  }
}

// Each frame hook goes to objects in their creation order, and on an object to its components
// in the order they were added, however late they were added or started; components with no
// such hook, or ones added by a hook of the same walk, change nothing of that order.
TEST_F(LifecycleTest, HookOrderFollowsObjectsThenComponentsWhenAddedLater) {
  struct Adder : Component {
    std::function<void()> then;
    void onFrame() override {
      if (then) std::exchange(then, nullptr)();
    }
  };
  struct NoHooks : Component {};
  auto& j = journal;
  Scene& scene = loadScene("s", [&j](Scene& s) {
    s.createObject("A").addComponent<Recorder>(j, "a");
    auto& b = s.createObject("B");
    b.addComponent<NoHooks>();
    b.addComponent<Adder>();
    b.addComponent<Recorder>(j, "b");
  });
  GameObject& a = *scene.find("A");
  GameObject& b = *scene.find("B");
  step(2);

  // From B's walk: a component for A (before B) and a new object after it.
  b.getComponent<Adder>()->then = [&] {
    a.addComponent<Recorder>(j, "a2");
    scene.createObject("C").addComponent<Recorder>(j, "c");
  };
  journal.clear();
  step(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.physics", "b.physics", "a.frame", "a2.create", "a2.enable",
                                               "c.create", "c.enable", "b.frame", "a.late", "b.late"}));
  journal.clear();
  step(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a2.start", "c.start", "a.physics", "a2.physics", "b.physics",
                                               "c.physics", "a.frame", "a2.frame", "b.frame", "c.frame",
                                               "a.late", "a2.late", "b.late", "c.late"}));

  // Moved to the persistent scene, which the engine walks first, A runs before C.
  journal.clear();
  engine->scenes().markPersistent(a);
  b.setActive(false);
  step(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"b.disable", "a.physics", "a2.physics", "c.physics", "a.frame",
                                               "a2.frame", "c.frame", "a.late", "a2.late", "c.late"}));
}

TEST(TransformTest, WorldAndLocalAgreeThroughAParent) {
  platform::Engine engine;
  platform::Scene scene("s", engine);
  auto& parent = scene.createObject("P");
  parent.setPosition({10, 0, 0});
  parent.setEulerAngles({0, 90, 0});
  auto& child = scene.createObject("C", &parent);
  child.setLocalPosition({0, 0, 1});  // one unit along the parent's forward, which is +X now
  EXPECT_NEAR(child.position().x, 11.0f, 1e-5f);
  EXPECT_NEAR(child.position().z, 0.0f, 1e-5f);
  child.setPosition({10, 5, 0});
  EXPECT_NEAR(child.localPosition().y, 5.0f, 1e-5f);
  child.setParent(nullptr);
  EXPECT_NEAR(child.position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(child.eulerAngles().y, 90.0f, 1e-3f);
}

// World transforms are kept between reads; every way of moving an object or an ancestor shows in
// the world pose of all its descendants at once, the same as worked out from scratch.
TEST(TransformTest, EveryMoveOfAnAncestorReachesTheKeptWorldPoseOfItsDescendants) {
  struct Move {
    const char* title;
    void (*apply)(GameObject& root, GameObject& middle, GameObject& other);
    bool movesLeaf = true;
    bool turnsLeaf = false;
  };
  const std::vector<Move> moves = {
      {"root local position", [](GameObject& r, GameObject&, GameObject&) { r.setLocalPosition({3, 0, 0}); }, true, false},
      {"root world position", [](GameObject& r, GameObject&, GameObject&) { r.setPosition({0, 2, 0}); }, true, false},
      {"root translated", [](GameObject& r, GameObject&, GameObject&) { r.translate({0, 0, -4}); }, true, false},
      {"root turned", [](GameObject& r, GameObject&, GameObject&) { r.setEulerAngles({0, 45, 0}); }, true, true},
      {"root rotated", [](GameObject& r, GameObject&, GameObject&) { r.rotate({10, 0, 0}); }, true, true},
      {"root looks at a point", [](GameObject& r, GameObject&, GameObject&) { r.lookAt({5, 1, 5}); }, true, true},
      {"root scaled", [](GameObject& r, GameObject&, GameObject&) { r.setLocalScale({2, 2, 2}); }, true, false},
      {"middle local rotation",
       [](GameObject&, GameObject& m, GameObject&) { m.setLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0))); }, true, true},
      {"middle world rotation",
       [](GameObject&, GameObject& m, GameObject&) { m.setRotation(glm::angleAxis(-0.3f, glm::vec3(1, 0, 0))); }, true, true},
      {"middle moves to another parent", [](GameObject&, GameObject& m, GameObject& o) { m.setParent(&o, false); },
       true, true},
      {"middle moves keeping its pose", [](GameObject&, GameObject& m, GameObject& o) { m.setParent(&o, true); },
       false, false},
  };
  // The world matrix from the local transforms alone, walking up the parents.
  auto fromScratch = [](const GameObject& o) {
    glm::mat4 m(1.0f);
    for (const GameObject* p = &o; p; p = p->parent())
      m = glm::translate(glm::mat4(1.0f), p->localPosition()) * glm::mat4_cast(p->localRotation()) *
          glm::scale(glm::mat4(1.0f), p->localScale()) * m;
    return m;
  };
  // An object's own moves change its version even when nothing has read its world since: a
  // root's position and rotation are read without it.
  for (const Move& move : moves) {
    SCOPED_TRACE(std::string(move.title) + ", unread");
    platform::Engine engine;
    Scene scene("s", engine);
    auto& root = scene.createObject("Root");
    auto& middle = scene.createObject("Middle", &root);
    auto& other = scene.createObject("Other");
    const uint32_t rootVersion = root.transformVersion(), middleVersion = middle.transformVersion();
    move.apply(root, middle, other);
    EXPECT_TRUE(root.transformVersion() != rootVersion || middle.transformVersion() != middleVersion);
    // And again, its world still unread since the last move.
    const uint32_t after = root.transformVersion();
    root.translate({0, 0, 1});
    EXPECT_NE(root.transformVersion(), after);
  }
  for (const Move& move : moves) {
    SCOPED_TRACE(move.title);
    platform::Engine engine;
    Scene scene("s", engine);
    auto& root = scene.createObject("Root");
    auto& middle = scene.createObject("Middle", &root);
    auto& leaf = scene.createObject("Leaf", &middle);
    auto& other = scene.createObject("Other");
    other.setPosition({-7, 1, 2});
    other.setEulerAngles({0, 30, 0});
    middle.setLocalPosition({1, 0, 2});
    leaf.setLocalPosition({0, 1, 1});
    const glm::vec3 before = leaf.position();  // read, so it is kept
    const glm::quat turnedBefore = leaf.rotation();
    const uint32_t version = leaf.transformVersion();

    move.apply(root, middle, other);

    EXPECT_NE(leaf.transformVersion(), version);
    const glm::mat4 expected = fromScratch(leaf);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(leaf.localToWorld()[c][r], expected[c][r], 1e-4f);
    EXPECT_NEAR(glm::length(leaf.position() - glm::vec3(expected[3])), 0.0f, 1e-4f);
    EXPECT_EQ(glm::length(leaf.position() - before) > 1e-4f, move.movesLeaf);
    EXPECT_EQ(glm::abs(glm::dot(leaf.rotation(), turnedBefore)) < 0.99999f, move.turnsLeaf);
  }
}

// The yaw alone is the yaw of the three Euler angles to the last bit, for any turn of an object
// or of its parent (replays depend on the cameras that follow it).
TEST(TransformTest, TheYawAloneIsTheEulerAnglesYaw) {
  platform::Engine engine;
  platform::Scene scene("s", engine);
  auto& parent = scene.createObject("P");
  auto& child = scene.createObject("C", &parent);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
  for (int i = 0; i < 20000; ++i) {
    const glm::vec3 euler{angle(rng), angle(rng), angle(rng)};
    GameObject& turned = i % 2 ? child : parent;
    if (i % 10 == 0) turned.setEulerAngles({0.0f, euler.y, 0.0f});  // a yaw alone, including whole turns
    else turned.setEulerAngles(euler);
    for (const GameObject* o : {&parent, &child}) ASSERT_EQ(o->yawDegrees(), o->eulerAngles().y) << "turn " << i;
  }
}

// What keeps a scene's pieces until the scene changes (the autoplay bot does) tells a new scene
// from the last by its serial: a scene made in the very place of a freed one has a new one.
TEST(SceneSerialTest, ASceneMadeWhereAnotherWasFreedIsToldApart) {
  platform::Engine engine;
  std::optional<Scene> place;
  place.emplace("Level", engine);
  const Scene* first = &*place;
  const uint64_t serial = place->serial();
  place.reset();
  place.emplace("Level", engine);
  ASSERT_EQ(&*place, first);
  EXPECT_NE(place->serial(), serial);
}
