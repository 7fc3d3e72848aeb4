#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

WorldShape queryBox(glm::vec3 center, glm::vec3 half) {
  WorldShape s;
  s.kind = ColliderShape::Box;
  s.center = center;
  s.halfExtents = half;
  return s;
}

/// Notes which others are inside its object's trigger, by the events it hears; by name.
class Inside : public Component {
 public:
  std::vector<std::string> names;
  void onTriggerEnter(Collider& other) override {
    names.push_back(other.gameObject().name());
    std::sort(names.begin(), names.end());
  }
  void onTriggerExit(Collider& other) override { std::erase(names, other.gameObject().name()); }
};

/// Runs in the components' part of each step, as a vehicle does: asks the world what solids
/// stand in a box, then changes the world as the test wants, then asks again.
class Asker : public Component {
 public:
  WorldShape box = queryBox({0, 1, 0}, {1.5f, 1, 1.5f});
  std::function<void()> change;
  std::vector<std::string> before, after;  // this step's answers, before the change and after it
  void onPhysicsStep() override {
    before = ask();
    if (change) std::exchange(change, {})();
    after = ask();
  }
  std::vector<std::string> ask() {
    std::vector<PhysicsWorld::BoxContact> out;
    PhysicsWorld::of(scene().engine()).overlapSolidsWithBox(box, nullptr, out);
    std::vector<std::string> names;
    for (const auto& c : out) names.push_back(c.collider->gameObject().name());
    std::sort(names.begin(), names.end());
    return names;
  }
};

class KeptSolidsTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    loadScene("World", [this](Scene& s) {
      wall = &s.createObject("Wall");
      wall->setPosition({0, 1, 0});
      wall->addComponent<BoxCollider>().setSize({2, 2, 2});
      auto& post = s.createObject("Post");  // stands still all along
      post.setPosition({1, 1, 1});
      post.addComponent<BoxCollider>().setSize({0.5f, 2, 0.5f});
      table = &s.createObject("Table");
      table->setPosition({20, 0.5f, 0});
      table->addComponent<BoxCollider>().setSize({2, 1, 2});
      ball = &s.createObject("Ball");  // resting on the table, so the falling bodies see the solids
      ball->setPosition({20, 1.5f, 0});
      ball->addComponent<SphereCollider>().setRadius(0.5f);
      ball->addComponent<RigidBody>();
      auto& zone = s.createObject("Zone");
      zone.setPosition({0, 1, 0});
      auto& t = zone.addComponent<SphereCollider>();
      t.setTrigger(true);
      t.setRadius(1.5f);
      inside = &zone.addComponent<Inside>();
      asker = &s.createObject("Asker").addComponent<Asker>();
    });
  }
  void physicsStep() { engine->frameSeconds(0.02); }

  GameObject *wall = nullptr, *table = nullptr, *ball = nullptr;
  Inside* inside = nullptr;
  Asker* asker = nullptr;
  std::vector<GameObject*> crowd;
};

using Names = std::vector<std::string>;

// The world keeps what it found of the solids that stand still (their places, their cells) from
// step to step. Whatever changes one of them after that, in the middle of a step, the queries
// of that step still see it as it stood when they began, and from then on everyone sees it as it
// is: the falling bodies and the triggers in that very step, the queries from the next.
TEST_F(KeptSolidsTest, AStaticSolidChangedInAStepIsMetWhereItIsNowByAllThatComeAfter) {
  struct Change {
    const char* what;
    std::function<void(GameObject& wall, GameObject& table)> apply;
    bool leavesTheWorld;  // taken out at once: the step's later queries miss it already
    bool solidAfter;      // the wall stands in the asker's box as a solid from the next step
    bool insideAfter;     // the zone has heard no exit of the wall
    bool ballFalls;
  };
  const std::vector<Change> changes = {
      {"moved away", [](GameObject& wall, GameObject&) { wall.setPosition({0, 1, 40}); }, false, false, false, false},
      {"moved within the box", [](GameObject& wall, GameObject&) { wall.setPosition({0.3f, 1, 0}); }, false, true, true, false},
      {"turned", [](GameObject& wall, GameObject&) { wall.setEulerAngles({0, 45, 0}); }, false, true, true, false},
      {"shrunk", [](GameObject& wall, GameObject&) { wall.getComponent<BoxCollider>()->setSize({0.1f, 0.1f, 0.1f}); }, false, true, true, false},
      {"its centre put far off", [](GameObject& wall, GameObject&) { wall.getComponent<BoxCollider>()->setCenter({0, 0, 40}); }, false, false, false, false},
      // Leaving the world is silent: no exit is heard.
      {"disabled", [](GameObject& wall, GameObject&) { wall.getComponent<BoxCollider>()->setEnabled(false); }, true, false, true, false},
      {"deactivated", [](GameObject& wall, GameObject&) { wall.setActive(false); }, true, false, true, false},
      // Destroyed, it is only taken out with its object, after the frame.
      {"destroyed", [](GameObject& wall, GameObject&) { wall.scene().destroy(wall); }, false, false, true, false},
      // Triggers meet triggers and falling bodies as well.
      {"made a trigger", [](GameObject& wall, GameObject&) { wall.getComponent<BoxCollider>()->setTrigger(true); }, false, false, true, false},
      {"given a floating body", [](GameObject& wall, GameObject&) { wall.addComponent<RigidBody>().useGravity = false; }, false, false, true, false},
      {"the table taken from under the ball", [](GameObject&, GameObject& table) { table.setPosition({20, 0.5f, 40}); }, false, true, true, true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    resetEngine();
    SetUp();
    for (int i = 0; i < 30; ++i) physicsStep();  // long enough for everything to be kept
    ASSERT_EQ(asker->after, (Names{"Post", "Wall"}));
    ASSERT_EQ(inside->names, (Names{"Post", "Wall"}));
    const float resting = ball->position().y;

    asker->change = [&] { c.apply(*wall, *table); };
    physicsStep();
    EXPECT_EQ(asker->before, (Names{"Post", "Wall"}));
    EXPECT_EQ(asker->after, c.leavesTheWorld ? Names{"Post"} : asker->before)
        << "a query in the same step sees the solids as the step's first did";
    EXPECT_EQ(inside->names, c.insideAfter ? (Names{"Post", "Wall"}) : (Names{"Post"})) << "the trigger hears of it in the same step";
    if (c.ballFalls) EXPECT_LT(ball->position().y, resting - 1e-3f) << "the ball starts falling in the same step";
    else EXPECT_NEAR(ball->position().y, resting, 1e-4f);

    physicsStep();
    EXPECT_EQ(asker->before, c.solidAfter ? (Names{"Post", "Wall"}) : (Names{"Post"}));
    for (int i = 0; i < 30; ++i) physicsStep();
    if (c.ballFalls) EXPECT_LT(ball->position().y, 0.6f) << "the ball lies on the ground";
    else EXPECT_NEAR(ball->position().y, resting, 1e-4f) << "the ball still rests on the table";
  }
}

// A solid with no body under objects with none is kept where they put it: whichever of them
// moves, turns, scales or changes parent, the next step's queries and triggers meet it where it
// is now, and again after it is taken away once more.
TEST_F(KeptSolidsTest, AStillSolidIsMetWhereverItsAncestorsPutItStepAfterStep) {
  struct Change {
    const char* what;
    std::function<void(GameObject& grand, GameObject& rack, GameObject& shelf, GameObject& hook)> apply;
  };
  using G = GameObject;
  const std::vector<Change> changes = {
      {"grandparent moved", [](G& g, G&, G&, G&) { g.setPosition({-20, 0, 0}); }},
      {"grandparent turned", [](G& g, G&, G&, G&) { g.setEulerAngles({0, 180, 0}); }},
      {"grandparent scaled", [](G& g, G&, G&, G&) { g.setLocalScale({-1, 1, 1}); }},
      {"rack moved", [](G&, G& r, G&, G&) { r.setLocalPosition({-20, 1, 0}); }},
      {"rack hung on the hook", [](G&, G& r, G&, G& h) { r.setParent(&h, false), r.setLocalPosition({0, 0, 0}); }},
      {"shelf hung on the hook", [](G&, G&, G& s, G& h) { s.setParent(&h, false); }},
      {"shelf grown to reach", [](G&, G&, G& s, G&) { s.getComponent<BoxCollider>()->setSize({80, 1, 1}); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    resetEngine();
    SetUp();
    Scene& s = *engine->scenes().activeScene();
    auto& grand = s.createObject("Grand");
    grand.setPosition({20, 0, 0});
    auto& rack = s.createObject("Rack", &grand);
    rack.setLocalPosition({20, 1, 0});
    auto& shelf = s.createObject("Shelf", &rack);
    shelf.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    auto& hook = s.createObject("Hook");
    hook.setPosition({0, 1, 0});
    for (int i = 0; i < 30; ++i) physicsStep();  // long enough for everything to be kept
    ASSERT_EQ(asker->before, (Names{"Post", "Wall"}));

    c.apply(grand, rack, shelf, hook);
    physicsStep();
    EXPECT_EQ(asker->before, (Names{"Post", "Shelf", "Wall"}));
    EXPECT_EQ(inside->names, (Names{"Post", "Shelf", "Wall"}));

    grand.translate({0, 0, 60});
    hook.translate({0, 0, 60});
    physicsStep();
    EXPECT_EQ(asker->before, (Names{"Post", "Wall"}));
    EXPECT_EQ(inside->names, (Names{"Post", "Wall"}));
  }
}

// The world looks again only at the still solids it has heard of. Each figure a still is placed
// from, written in whatever state the world is in, brings it to the queries and the triggers
// from the next step on, and written back takes it away again.
TEST_F(KeptSolidsTest, EachFigureOfAStillWrittenInAnyStateIsMetFromTheNextStep) {
  using Make = std::function<Collider&(GameObject&)>;
  using Set = std::function<void(Collider&, bool reach)>;
  struct Figure {
    const char* what;
    Make make;  // on an object at (0, 1, 6): out of the asker's box and the zone
    Set set;
    bool trigger = false;  // a trigger both ways: the zone meets it all along
  };
  auto box = [](Collider& c) -> BoxCollider& { return static_cast<BoxCollider&>(c); };
  auto sphere = [](Collider& c) -> SphereCollider& { return static_cast<SphereCollider&>(c); };
  auto capsule = [](Collider& c) -> CapsuleCollider& { return static_cast<CapsuleCollider&>(c); };
  auto makeBox = [](GameObject& o) -> Collider& { return o.addComponent<BoxCollider>(); };
  const std::vector<Figure> figures = {
      {"box size", makeBox, [&](Collider& c, bool reach) { box(c).setSize(reach ? glm::vec3(1, 1, 14) : glm::vec3(1)); }},
      {"box centre", makeBox, [](Collider& c, bool reach) { c.setCenter(reach ? glm::vec3(0, 0, -6) : glm::vec3(0)); }},
      {"sphere radius", [](GameObject& o) -> Collider& { return o.addComponent<SphereCollider>(); },
       [&](Collider& c, bool reach) { sphere(c).setRadius(reach ? 6.0f : 0.5f); }},
      {"capsule radius", [](GameObject& o) -> Collider& { return o.addComponent<CapsuleCollider>(); },
       [&](Collider& c, bool reach) { capsule(c).setRadius(reach ? 6.0f : 0.5f); }},
      {"capsule height",
       [](GameObject& o) -> Collider& {
         auto& c = o.addComponent<CapsuleCollider>();
         c.setDirection(CapsuleCollider::Axis::Z);
         return c;
       },
       [&](Collider& c, bool reach) { capsule(c).setHeight(reach ? 14.0f : 2.0f); }},
      {"capsule axis",
       [](GameObject& o) -> Collider& {
         auto& c = o.addComponent<CapsuleCollider>();
         c.setHeight(14.0f);
         return c;
       },
       [&](Collider& c, bool reach) { capsule(c).setDirection(reach ? CapsuleCollider::Axis::Z : CapsuleCollider::Axis::Y); }},
      {"trigger made solid",
       [](GameObject& o) -> Collider& {
         auto& c = o.addComponent<BoxCollider>();
         c.setCenter({0, 0, -6});
         c.setTrigger(true);
         return c;
       },
       [](Collider& c, bool reach) { c.setTrigger(!reach); }, true},
  };
  struct When {
    const char* what;
    std::function<void(Collider&, const Set&, GameObject& post)> write;
    bool leaves = false;  // takes the collider out of the world a while: a trigger enters the zone again
  };
  const std::vector<When> whens = {
      {"between steps", [](Collider& c, const Set& set, GameObject&) { set(c, true); }},
      {"written away and back and away again", [](Collider& c, const Set& set, GameObject&) {
         set(c, true);
         set(c, false);
         set(c, true);
       }},
      {"while out of the world", [this](Collider& c, const Set& set, GameObject&) {
         c.setEnabled(false);
         set(c, true);
         physicsStep();
         EXPECT_EQ(asker->before, (Names{"Post", "Wall"})) << "met while out of the world";
         c.setEnabled(true);
       },
       true},
      {"after the structure changed", [](Collider& c, const Set& set, GameObject& post) {
         post.addComponent<Inside>();
         set(c, true);
       }},
      {"as many objects move", [this](Collider& c, const Set& set, GameObject&) {
         for (GameObject* o : crowd) o->translate({0, 0, 0.5f});
         set(c, true);
       }},
  };
  for (const Figure& f : figures)
    for (const When& w : whens) {
      SCOPED_TRACE(std::string(f.what) + ", " + w.what);
      resetEngine();
      SetUp();
      Scene& s = *engine->scenes().activeScene();
      crowd.clear();
      for (int i = 0; i < 40; ++i) {
        GameObject& o = s.createObject("Crowd");
        o.setPosition({-30.0f + float(i), 1, -30});
        o.addComponent<SphereCollider>();
        crowd.push_back(&o);
      }
      GameObject& far = s.createObject("Far");
      far.setPosition({0, 1, 6});
      Collider& c = f.make(far);
      const Names without{"Post", "Wall"}, with{"Far", "Post", "Wall"};
      // Left silently, a trigger is heard of entering the zone once more as it comes back.
      const Names zoneWith = f.trigger && w.leaves ? Names{"Far", "Far", "Post", "Wall"} : with;
      for (int i = 0; i < 30; ++i) physicsStep();  // long enough for everything to be kept
      ASSERT_EQ(asker->before, without);
      ASSERT_EQ(inside->names, f.trigger ? with : without);

      w.write(c, f.set, *s.find("Post"));
      physicsStep();
      EXPECT_EQ(asker->before, with) << "the queries missed the change";
      EXPECT_EQ(inside->names, zoneWith) << "the zone missed the change";

      f.set(c, false);
      physicsStep();
      EXPECT_EQ(asker->before, without) << "the queries missed the change back";
      EXPECT_EQ(inside->names, f.trigger ? zoneWith : without) << "the zone missed the change back";
    }
}

// A falling body carries its children with it, a kinematic body and its collider among them:
// the triggers see that collider where the fall has put it in the same step.
TEST_F(KeptSolidsTest, ACollidersCarriedByAFallingBodyAreMetWhereTheFallPutsThem) {
  GameObject *crate = nullptr, *handle = nullptr;
  Inside* heard = nullptr;
  loadScene("Carried", [&](Scene& s) {
    crate = &s.createObject("Crate");
    crate->setPosition({0, 6, 0});
    crate->addComponent<BoxCollider>().setSize({1, 1, 1});
    crate->addComponent<RigidBody>();
    handle = &s.createObject("Handle", crate);
    handle->setLocalPosition({3, 0, 0});
    handle->addComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
    handle->addComponent<RigidBody>().setKinematic(true);
    auto& zone = s.createObject("Zone");
    zone.setPosition({3, 2, 0});
    auto& t = zone.addComponent<BoxCollider>();
    t.setTrigger(true);
    t.setSize({1, 1, 1});
    heard = &zone.addComponent<Inside>();
    s.createObject("Asker").addComponent<Asker>();  // so the solids are gathered in the steps too
  });
  const Collider& zoneBox = *heard->gameObject().getComponent<BoxCollider>();
  const Collider& handleBox = *handle->getComponent<BoxCollider>();
  int wasInside = 0;
  for (int i = 0; i < 80; ++i) {
    physicsStep();
    const bool overlaps = zoneBox.bounds().intersects(handleBox.bounds());
    wasInside += overlaps ? 1 : 0;
    EXPECT_EQ(heard->names, overlaps ? Names{"Handle"} : Names{}) << "step " << i << ", handle at " << handle->position().y;
  }
  EXPECT_GT(wasInside, 0) << "the handle fell through the zone";
}

}  // namespace
