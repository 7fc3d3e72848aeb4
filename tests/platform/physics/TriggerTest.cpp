#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/AllocationCounter.h"

using namespace platform;

namespace {

/// Writes every trigger event as "enter A", "stay A", "exit A" (A the other collider's object).
class Recorder : public Component {
 public:
  std::vector<std::string> events;
  std::function<void(Collider&)> onEnter;
  void onTriggerEnter(Collider& other) override {
    events.push_back("enter " + other.gameObject().name());
    if (onEnter) onEnter(other);
  }
  void onTriggerStay(Collider& other) override { events.push_back("stay " + other.gameObject().name()); }
  void onTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
};

class TriggerTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    loadScene("Triggers", [this](Scene& s) {
      zone = &s.createObject("Zone");
      auto& box = zone->addComponent<BoxCollider>();
      box.setTrigger(true);
      box.setSize({4, 4, 4});
      zone->addComponent<SphereCollider>().setRadius(0.5f);  // the zone's own solid part
      recorder = &zone->addComponent<Recorder>();
      walker = &s.createObject("Walker");
      walker->setPosition({10, 0, 0});
      walkerCollider = &walker->addComponent<CapsuleCollider>();
    });
  }
  /// One physics step: 0.02 s, a frame of 1/50 s.
  void physicsStep() { engine->frameSeconds(0.02); }
  std::vector<std::string> take() { return std::exchange(recorder->events, {}); }

  GameObject* zone = nullptr;
  GameObject* walker = nullptr;
  Collider* walkerCollider = nullptr;
  Recorder* recorder = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(TriggerTest, EnterStayAndExitFollowTheOverlap) {
  physicsStep();
  EXPECT_EQ(take(), Events{}) << "the zone's own sphere is never reported";
  walker->setPosition({2.4f, 0, 0});  // capsule radius 0.5 reaches x = 1.9, inside the box
  physicsStep();
  EXPECT_EQ(take(), Events{"enter Walker"});
  physicsStep();
  physicsStep();
  EXPECT_EQ(take(), (Events{"stay Walker", "stay Walker"}));
  walker->setPosition({2.6f, 0, 0});  // just clear of x = 2
  physicsStep();
  EXPECT_EQ(take(), Events{"exit Walker"});
  physicsStep();
  EXPECT_EQ(take(), Events{});
}

TEST_F(TriggerTest, AScaledAndTurnedTriggerUsesItsWorldShape) {
  // Scaled and turned: the zone becomes 8 long along world z once turned by 90 degrees.
  zone->setLocalScale({2, 1, 1});
  zone->setEulerAngles({0, 90, 0});
  walker->setPosition({0, 0, 4.3f});
  physicsStep();
  EXPECT_EQ(take(), Events{"enter Walker"});
  walker->setPosition({2.6f, 0, 0});
  physicsStep();
  EXPECT_EQ(take(), Events{"exit Walker"});
}

TEST_F(TriggerTest, ADisabledColliderRaisesNothingFurther) {
  walker->setPosition({0, 0, 0});
  physicsStep();
  EXPECT_EQ(take(), Events{"enter Walker"});
  walkerCollider->setEnabled(false);
  walker->setPosition({20, 0, 0});
  physicsStep();
  physicsStep();
  EXPECT_EQ(take(), Events{}) << "no leave for a disabled collider";
  walker->setPosition({0, 0, 0});
  walkerCollider->setEnabled(true);
  physicsStep();
  EXPECT_EQ(take(), Events{"enter Walker"}) << "enabled again, it enters anew";
}

TEST_F(TriggerTest, ATriggerDisabledInItsOwnHandlerRaisesNoMoreEvents) {
  auto* zoneBox = zone->getComponent<BoxCollider>();
  auto& second = engine->scenes().activeScene()->createObject("Second");
  second.addComponent<SphereCollider>();
  recorder->onEnter = [&](Collider&) { zoneBox->setEnabled(false); };
  walker->setPosition({0, 0, 0});
  physicsStep();
  physicsStep();
  EXPECT_EQ(take(), Events{"enter Walker"}) << "Second entered the same step but comes after";
}

TEST_F(TriggerTest, DeactivatedAndDestroyedObjectsLeaveSilently) {
  auto& other = engine->scenes().activeScene()->createObject("Other");
  other.addComponent<SphereCollider>();
  walker->setPosition({0, 0, 0});
  physicsStep();
  EXPECT_EQ(take(), (Events{"enter Walker", "enter Other"}));
  walker->setActive(false);
  engine->scenes().activeScene()->destroy(other);
  physicsStep();
  physicsStep();
  EXPECT_EQ(take(), Events{});
  EXPECT_EQ(PhysicsWorld::of(*engine).colliderCount(), 2u);  // the zone's box and sphere
}

TEST_F(TriggerTest, EventsComeInTheOrderTheCollidersEnteredTheWorld) {
  Scene& scene = *engine->scenes().activeScene();
  for (const char* name : {"C", "A", "B"}) scene.createObject(name).addComponent<SphereCollider>();
  walker->setPosition({0, 0, 0});
  physicsStep();
  EXPECT_EQ(take(), (Events{"enter Walker", "enter C", "enter A", "enter B"}));
  scene.find("A")->setPosition({9, 0, 0});
  physicsStep();
  EXPECT_EQ(take(), (Events{"stay Walker", "stay C", "stay B", "exit A"}));
}

TEST_F(TriggerTest, TwoTriggersSeeEachOtherAndTheOtherSideReadsTagAndRoot) {
  Scene& scene = *engine->scenes().activeScene();
  auto& car = scene.createObject("Car");
  auto& handle = scene.createObject("Handle", &car);
  handle.setTag("HandleTrigger");
  handle.setLocalPosition({1, 0, 0});
  handle.addComponent<SphereCollider>().setTrigger(true);
  auto& handleRecorder = handle.addComponent<Recorder>();
  GameObject* root = nullptr;
  recorder->onEnter = [&](Collider& other) {
    if (other.gameObject().compareTag("HandleTrigger")) root = &other.gameObject().root();
  };
  physicsStep();
  EXPECT_EQ(take(), Events{"enter Handle"});
  EXPECT_EQ(handleRecorder.events, (Events{"enter Zone", "enter Zone"})) << "the zone's box and its sphere";
  EXPECT_EQ(root, &car);
}

TEST_F(TriggerTest, ATriggerWhoseObjectIsDestroyedInAHandlerGoesQuietly) {
  walker->setPosition({0, 0, 0});
  int enters = 0;
  recorder->onEnter = [&](Collider&) {
    ++enters;
    engine->scenes().activeScene()->destroy(*zone);
  };
  physicsStep();  // the zone is gone at the end of this frame, with its recorder
  physicsStep();
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(PhysicsWorld::of(*engine).colliderCount(), 1u);
}

// A frame of 40 ms runs two physics steps: the second must not report the destroyed trigger leaving.
TEST_F(TriggerTest, ATriggerDestroyedInItsOwnEnterHearsNoExitLaterInTheSameFrame) {
  /// Writes the events to a list that outlives the object.
  struct Witness : Component {
    std::vector<std::string>* seen = nullptr;
    void onTriggerEnter(Collider& other) override {
      seen->push_back("enter " + other.gameObject().name());
      scene().destroy(gameObject());
    }
    void onTriggerStay(Collider& other) override { seen->push_back("stay " + other.gameObject().name()); }
    void onTriggerExit(Collider& other) override { seen->push_back("exit " + other.gameObject().name()); }
  };
  struct StepCounter : Component {
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
  };
  std::vector<std::string> seen;
  zone->addComponent<Witness>().seen = &seen;
  const auto& counter = walker->addComponent<StepCounter>();
  walker->setPosition({0, 0, 0});
  engine->frameSeconds(0.04);
  ASSERT_EQ(counter.steps, 2);
  EXPECT_EQ(seen, Events{"enter Walker"});
}

// Every scene load makes new colliders; what the world keeps for them must not grow with reloads.
TEST_F(TriggerTest, ReloadsDoNotGrowWhatTheWorldKeeps) {
  std::vector<std::string> order;
  for (int reload = 0; reload < 300; ++reload) {
    loadScene("Reloaded", [&](Scene& s) {
      for (const char* name : {"A", "B", "C"}) s.createObject(name).addComponent<SphereCollider>();
      auto& zoneObject = s.createObject("Zone");
      zoneObject.addComponent<BoxCollider>().setTrigger(true);
      recorder = &zoneObject.addComponent<Recorder>();
    });
    physicsStep();
    EXPECT_LE(PhysicsWorld::of(*engine).trackedColliders(), 4u) << "after " << reload << " reloads";
  }
  EXPECT_EQ(take(), (Events{"enter A", "enter B", "enter C"})) << "the order the colliders entered in";
}

// Traffic leaves the road and comes back, a walker goes in and out, and the triggers spread
// over the city as a car drives off: once a first round is through, none of it allocates.
TEST_F(TriggerTest, CollidersThatComeAndGoAndTriggersThatSpreadAllocateNothingOnceWarm) {
  Scene& scene = *engine->scenes().activeScene();
  auto& gate = scene.createObject("Gate");  // leaves the world and comes back
  gate.addComponent<SphereCollider>().setTrigger(true);
  auto& rover = scene.createObject("Rover");  // drives off, the grid over the triggers growing
  rover.addComponent<SphereCollider>().setTrigger(true);
  recorder->events.reserve(1000);
  auto round = [&](float reach) {
    for (int i = 0; i < 40; ++i) {
      walker->setPosition({i % 2 ? 0.0f : 10.0f, 0, 0});
      gate.setActive(i % 4 < 2);
      rover.setPosition({reach * float(i) / 40.0f, 0, 0});
      physicsStep();
    }
  };
  round(20.0f);
  const size_t heard = recorder->events.size();
  testing_support::AllocationCounter counter;
  round(900.0f);
  EXPECT_EQ(counter.count(), 0u) << counter.bytes() << " bytes";
  const auto& events = recorder->events;
  EXPECT_EQ(std::count_if(events.begin() + long(heard), events.end(), [](const std::string& e) { return e.ends_with(" Walker"); }), 40)
      << "the walker went in and out all along";
  EXPECT_EQ(std::count(events.begin() + long(heard), events.end(), "enter Gate"), 10) << "the gate came back each time";
}

TEST_F(TriggerTest, ASceneChangeEmptiesTheWorld) {
  walker->setPosition({0, 0, 0});
  physicsStep();
  loadScene("Empty", [](Scene&) {});
  physicsStep();
  EXPECT_EQ(PhysicsWorld::of(*engine).colliderCount(), 0u);
}

}  // namespace

namespace {

TEST_F(TriggerTest, CollidersFarAwayOrNowhereAreLeftOutOfTheOverlaps) {
  const float inf = std::numeric_limits<float>::infinity();
  Scene& scene = *engine->scenes().activeScene();
  walker->setPosition({0, 0, 0});
  for (glm::vec3 p : {glm::vec3(3e30f, 0, -3e30f), glm::vec3(inf, 0, 0), glm::vec3(std::nanf(""), 0, 0)}) {
    auto& lost = scene.createObject("Lost");
    lost.setPosition(p);
    lost.addComponent<SphereCollider>().setTrigger(true);
    lost.addComponent<Recorder>();
  }
  auto& far = scene.createObject("Far");
  far.setPosition({-2e30f, 0, 2e30f});
  far.addComponent<BoxCollider>().setTrigger(true);
  physicsStep();
  physicsStep();
  EXPECT_EQ(take(), (Events{"enter Walker", "stay Walker"}));
}

}  // namespace

namespace {

// As in fixtures that hold a system as a member: it goes before the engine, which then unloads
// the scene, and the colliders that leave the world must not look through the gone system.
TEST(PhysicsWorldTest, CollidersTornDownAfterASystemTheEngineDoesNotOwn) {
  struct Counter : EngineSystem {
    int frames = 0;
    void endFrame(Engine&) override { ++frames; }
  };
  auto engine = std::make_unique<Engine>();
  auto counter = std::make_unique<Counter>();
  engine->addSystem(*counter);
  engine->scenes().registerScene("s", [](Scene& s) { s.createObject("Box").addComponent<BoxCollider>(); });
  engine->scenes().loadNow("s");
  engine->runFor(0.1);
  EXPECT_EQ(counter->frames, 6);
  EXPECT_EQ(PhysicsWorld::of(*engine).colliderCount(), 1u);
  counter.reset();
  engine.reset();
}

}  // namespace

namespace {

// A system's pass that brings the first collider to life adds the physics world to the systems
// being walked.
TEST(PhysicsWorldTest, TheFirstColliderMayComeFromASystemsPass) {
  struct Spawner : EngineSystem {
    int calls = 0;
    void beginFrame(Engine& engine) override {
      if (++calls == 2) engine.scenes().activeScene()->createObject("Box").addComponent<BoxCollider>();
    }
  };
  Engine engine;
  std::vector<std::unique_ptr<Spawner>> spawners;
  for (int i = 0; i < 4; ++i) engine.addSystem(*spawners.emplace_back(std::make_unique<Spawner>()));
  engine.scenes().registerScene("s", [](Scene&) {});
  engine.scenes().loadNow("s");
  engine.runFor(0.1);
  EXPECT_EQ(PhysicsWorld::of(engine).colliderCount(), 4u);
  for (const auto& s : spawners) EXPECT_EQ(s->calls, 6);
  engine.shutdown();
  for (const auto& s : spawners) engine.removeSystem(*s);
}

/// Minds only enters and exits, as most of the game's zones do.
class EnterExitOnly : public Component {
 public:
  std::vector<std::string> seen;
  std::function<void()> onEnter;
  void onTriggerEnter(Collider& other) override {
    seen.push_back("enter " + other.gameObject().name());
    if (onEnter) onEnter();
  }
  void onTriggerExit(Collider& other) override { seen.push_back("exit " + other.gameObject().name()); }
};

// Stays go only to components with a handler of their own; a zone whose components have none
// still reports its enters and exits, and a handler added while the zone is in use hears the
// stays from then on, even one added by an enter of the same step.
TEST_F(TriggerTest, StaysReachAStayHandlerAddedToAZoneThatHadNone) {
  GameObject *quiet = nullptr, *newcomer = nullptr;
  EnterExitOnly* zoneScript = nullptr;
  loadScene("Quiet", [&](Scene& s) {
    quiet = &s.createObject("Quiet");
    auto& box = quiet->addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize({4, 4, 4});
    zoneScript = &quiet->addComponent<EnterExitOnly>();
    for (GameObject** o : {&walker, &newcomer}) {
      *o = &s.createObject(o == &walker ? "Walker" : "Newcomer");
      (*o)->setPosition({10, 0, 0});
      (*o)->addComponent<CapsuleCollider>();
    }
  });
  walker->setPosition({0, 0, 0});
  for (int i = 0; i < 3; ++i) physicsStep();
  EXPECT_EQ(zoneScript->seen, Events{"enter Walker"});
  Recorder* added = nullptr;
  zoneScript->onEnter = [&] {
    if (!added) added = &quiet->addComponent<Recorder>();
  };
  newcomer->setPosition({0.5f, 0, 0});
  physicsStep();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->events, (Events{"enter Newcomer", "stay Walker"}));
  walker->setPosition({10, 0, 0});
  physicsStep();
  EXPECT_EQ(added->events, (Events{"enter Newcomer", "stay Walker", "stay Newcomer", "exit Walker"}));
  EXPECT_EQ(zoneScript->seen, (Events{"enter Walker", "enter Newcomer", "exit Walker"}));
}

// A large zone with no stay handler whose members all stand still keeps them as one block of
// stays. When a handler of an earlier trigger adds a stay handler to it, and takes members out
// of the world and puts them back, the new handler hears a stay of each member the zone had as
// the step found them, those still in the world, in the order they entered it.
TEST_F(TriggerTest, AQuietZoneKeptAsItWasTellsANewStayHandlerOfEachMemberItHad) {
  GameObject *zoneObject = nullptr, *car = nullptr, *visitor = nullptr;
  EnterExitOnly* door = nullptr;
  std::vector<Collider*> crates;
  loadScene("Yard", [&](Scene& s) {
    auto& doorObject = s.createObject("Door");  // before the zone: its events come first
    doorObject.setPosition({30, 0, 0});
    auto& doorBox = doorObject.addComponent<BoxCollider>();
    doorBox.setTrigger(true);
    doorBox.setSize({2, 2, 2});
    door = &doorObject.addComponent<EnterExitOnly>();
    zoneObject = &s.createObject("Zone");
    auto& zoneBox = zoneObject->addComponent<BoxCollider>();
    zoneBox.setTrigger(true);
    zoneBox.setSize({20, 4, 20});
    zoneObject->addComponent<EnterExitOnly>();
    for (int i = 0; i < 16; ++i) {
      auto& crate = s.createObject("Crate" + std::to_string(i));
      crate.setPosition({float(i % 4) * 2.0f - 3.0f, 0, float(i / 4) * 2.0f - 3.0f});
      crates.push_back(&crate.addComponent<BoxCollider>());
    }
    car = &s.createObject("Car");
    car->setPosition({-60, 0, 0});
    car->addComponent<BoxCollider>();
    car->addComponent<RigidBody>().setKinematic(true);
    visitor = &s.createObject("Visitor");
    visitor->setPosition({40, 0, 0});
    visitor->addComponent<SphereCollider>();
  });
  for (int i = 0; i < 5; ++i) {
    car->translate({0, 0, 0.5f});  // something moves in every step, far off
    physicsStep();
  }
  Recorder* added = nullptr;
  door->onEnter = [&] {
    added = &zoneObject->addComponent<Recorder>();
    crates[3]->setEnabled(false);
    crates[5]->setEnabled(false);
    crates[5]->setEnabled(true);
  };
  visitor->setPosition({30, 0, 0});
  car->translate({0, 0, 0.5f});
  physicsStep();
  ASSERT_NE(added, nullptr);
  Events expected;
  for (int i = 0; i < 16; ++i)
    if (i != 3) expected.push_back("stay Crate" + std::to_string(i));
  EXPECT_EQ(added->events, expected);
}

}  // namespace
