#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

WorldShape box(glm::vec3 center, glm::vec3 half, float yawDegrees = 0.0f) {
  WorldShape s;
  s.kind = ColliderShape::Box;
  s.center = center;
  s.halfExtents = half;
  s.axes = glm::mat3_cast(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
  return s;
}

struct Sink {
  const char* name;
  WorldShape moving;
  float depth;        ///< expected, < 0 for apart
  glm::vec3 normal;   ///< expected when they overlap
};

class BoxIntoBox : public ::testing::TestWithParam<Sink> {};

TEST_P(BoxIntoBox, FindsTheShallowestWayOut) {
  const Sink& c = GetParam();
  const WorldShape wall = box({0, 1, 0}, {5, 1, 0.5f});
  const geometry::Penetration p = geometry::boxIntoBox(c.moving, wall);
  if (c.depth < 0.0f) {
    EXPECT_LE(p.depth, 0.0f);
    return;
  }
  EXPECT_NEAR(p.depth, c.depth, 1e-4f);
  EXPECT_NEAR(glm::distance(p.normal, c.normal), 0.0f, 1e-4f);
  // Pushed out by that much, it only touches.
  WorldShape out = c.moving;
  out.center += p.normal * p.depth;
  EXPECT_NEAR(geometry::boxIntoBox(out, wall).depth, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxIntoBox,
    ::testing::Values(Sink{"FrontIntoTheWall", box({0, 1, -1.2f}, {1, 0.7f, 1}), 0.3f, {0, 0, -1}},
                      Sink{"FromTheOtherSide", box({2, 1, 1.4f}, {1, 0.7f, 1}), 0.1f, {0, 0, 1}},
                      Sink{"AtTheEnd", box({5.8f, 1, 0}, {1, 0.7f, 1}), 0.2f, {1, 0, 0}},
                      Sink{"TurnedCorner", box({0, 1, -1.8f}, {1, 0.7f, 1}, 45), 0.114214f, {0, 0, -1}},
                      Sink{"Apart", box({0, 1, -3}, {1, 0.7f, 1}), -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class BoxQueryTest : public testing_support::EngineFixture {
 protected:
  static GameObject& solid(Scene& s, const char* name, glm::vec3 at, GameObject* parent = nullptr) {
    auto& o = s.createObject(name, parent);
    o.setPosition(at);
    o.addComponent<BoxCollider>().setSize({2, 2, 2});
    return o;
  }
  std::vector<std::string> hits(const WorldShape& query, const GameObject* ignore) {
    std::vector<PhysicsWorld::BoxContact> out;
    PhysicsWorld::of(*engine).overlapSolidsWithBox(query, ignore, out);
    std::vector<std::string> names;
    for (const auto& c : out) {
      EXPECT_GT(c.depth, 0.0f);
      names.push_back(c.collider->gameObject().name());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  /// The world's answer to the query must be what a walk over `all` in their order of entry
  /// finds: the same colliders in the same order, with the same pushes. Adds the count to `met`.
  void expectAsWalked(const WorldShape& query, const GameObject* ignore, const std::vector<BoxCollider*>& all, size_t& met) {
    std::vector<PhysicsWorld::BoxContact> found, walked;
    PhysicsWorld::of(*engine).overlapSolidsWithBox(query, ignore, found);
    const Bounds area = boundsOf(query);
    for (BoxCollider* c : all) {
      if (!c->inWorld() || c->isTrigger() || c->gameObject().destroyPending() || &c->gameObject() == ignore ||
          !c->bounds().intersects(area))
        continue;
      if (const RigidBody* body = c->attachedRigidBody(); body && !body->isKinematic()) continue;
      const geometry::Penetration pen = geometry::boxIntoBox(query, geometry::boxAround(c->worldShape()));
      if (pen.depth > 0.0f) walked.push_back({c, pen.normal, pen.depth});
    }
    ASSERT_EQ(found.size(), walked.size());
    met += found.size();
    for (size_t k = 0; k < found.size(); ++k) {
      ASSERT_EQ(found[k].collider, walked[k].collider);
      ASSERT_EQ(found[k].depth, walked[k].depth);
      ASSERT_EQ(found[k].normal, walked[k].normal);
    }
  }
};

TEST_F(BoxQueryTest, SeesWhatDoesNotMoveWithPhysicsAndLeavesOutTheAskersOwnParts) {
  GameObject* self = nullptr;
  loadScene("Query", [&](Scene& s) {
    solid(s, "Static", {0, 0, 0});
    solid(s, "Kinematic", {1, 0, 0}).addComponent<RigidBody>().setKinematic(true);
    solid(s, "Falling", {-1, 0, 0}).addComponent<RigidBody>();
    auto& trigger = s.createObject("Trigger");
    auto& t = trigger.addComponent<SphereCollider>();
    t.setTrigger(true);
    self = &solid(s, "Self", {0, 0, 1});
    solid(s, "SelfChild", {0, 0, -1}, self);
    auto& ball = s.createObject("Ball");
    ball.setPosition({0, 0, 1.5f});
    ball.addComponent<SphereCollider>().setRadius(0.5f);
    solid(s, "Far", {50, 0, 0});
  });
  const WorldShape query = box({0, 0, 0}, {1.5f, 1, 1.5f});
  EXPECT_EQ(hits(query, self), (std::vector<std::string>{"Ball", "Kinematic", "Static"}));
  EXPECT_EQ(hits(query, nullptr), (std::vector<std::string>{"Ball", "Kinematic", "Self", "SelfChild", "Static"}));
}

// Many vehicles on the move, long and short, one at no definite place and one infinitely far:
// every query of every step finds what a walk over every collider in the order of entry finds,
// in that order and with the same pushes, however the queries go through them.
TEST_F(BoxQueryTest, AmongManyMoversEachQueryFindsWhatAWalkOverAllFindsInTheirOrder) {
  std::vector<BoxCollider*> all;
  std::vector<GameObject*> movers;
  std::mt19937 random(3);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), size(0.5f, 5.0f);
  loadScene("Query", [&](Scene& s) {
    for (int i = 0; i < 70; ++i) {
      GameObject& o = solid(s, "Solid", {unit(random) * 60.0f, 0, unit(random) * 60.0f});
      auto* c = o.getComponent<BoxCollider>();
      c->setSize({size(random), 2.0f, i == 9 ? 16.0f : size(random)});  // one a long bus
      all.push_back(c);
      if (i % 7 == 3) continue;  // a few stand still with no body
      o.addComponent<RigidBody>().setKinematic(true);
      movers.push_back(&o);
    }
  });
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  PhysicsWorld& world = PhysicsWorld::of(*engine);
  size_t met = 0;
  for (int step = 0; step < 40; ++step) {
    for (size_t m = 0; m < movers.size(); ++m) {
      GameObject& o = *movers[m];
      if (int(m % 3) == step % 3) o.setPosition(o.position() + glm::vec3(unit(random), 0.0f, unit(random)) * 3.0f);
      if (m % 5 == 1) o.setRotation(glm::angleAxis(unit(random) * 3.0f, glm::vec3(0, 1, 0)));
    }
    movers[4]->setPosition(step % 10 == 5 ? glm::vec3(nan, 0, 0) : glm::vec3(5, 0, 5));
    movers[11]->setPosition(step % 10 == 7 ? glm::vec3(inf, 0, 3) : glm::vec3(-5, 0, 5));
    world.step(0.02f);
    for (int q = 0; q < 12; ++q) {
      const WorldShape query = box({unit(random) * 55.0f, 1.0f, unit(random) * 55.0f}, {1.0f, 0.75f, 2.2f}, unit(random) * 180.0f);
      const GameObject* ignore = q % 4 == 0 ? movers[size_t(q) % movers.size()] : nullptr;
      SCOPED_TRACE("step " + std::to_string(step) + ", query " + std::to_string(q));
      expectAsWalked(query, ignore, all, met);
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(met, 60u) << "the queries met the movers often enough to matter";
}

// The world looks again only at the movers it heard of. Whatever changes them, between the
// step's gathers or before them, each query finds what a walk over every collider finds: moved,
// turned, carried by a moving parent, resized, made a trigger or a solid again, their bodies
// made to float and kinematic again, taken out of the world and back, destroyed; objects with
// two solids, or a solid and a trigger.
TEST_F(BoxQueryTest, AmongMoversChangedInEveryWayEachQueryFindsWhatAWalkOverAllFinds) {
  std::vector<BoxCollider*> all;
  std::vector<GameObject*> movers, racks;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), size(0.5f, 4.0f);
  // Made in the live scene, each collider enters the world as it is added: the walk's order.
  Scene& s = loadScene("Query", [](Scene&) {});
  {
    for (int i = 0; i < 6; ++i) {
      GameObject& rack = s.createObject("Rack");
      rack.setPosition({unit(random) * 20.0f, 0, unit(random) * 20.0f});
      rack.addComponent<RigidBody>().setKinematic(true);
      racks.push_back(&rack);
    }
    for (int i = 0; i < 48; ++i) {
      GameObject* parent = i % 4 == 1 ? racks[size_t(i) % racks.size()] : nullptr;
      GameObject& o = solid(s, "Mover", {unit(random) * 25.0f, 0, unit(random) * 25.0f}, parent);
      all.push_back(o.getComponent<BoxCollider>());
      if (i % 5 == 2) {  // a second solid on the same object
        auto& second = o.addComponent<BoxCollider>();
        second.setSize({1, 1, 3});
        all.push_back(&second);
      }
      if (i % 5 == 4) {  // a trigger beside the solid
        auto& t = o.addComponent<BoxCollider>();
        t.setTrigger(true);
        t.setSize({3, 3, 3});
        all.push_back(&t);
      }
      if (!parent) o.addComponent<RigidBody>().setKinematic(true);
      movers.push_back(&o);
    }
    GameObject& floating = solid(s, "Floating", {0, 0, 0});  // the falling bodies' gather runs every step
    auto& body = floating.addComponent<RigidBody>();
    body.useGravity = false;
    all.push_back(floating.getComponent<BoxCollider>());
  }
  PhysicsWorld& world = PhysicsWorld::of(*engine);
  auto pick = [&]() -> GameObject& { return *movers[size_t(random() % movers.size())]; };
  auto anyBox = [&](GameObject& o) -> BoxCollider& {
    std::vector<BoxCollider*> boxes = o.getComponents<BoxCollider>();
    return *boxes[size_t(random() % boxes.size())];
  };
  auto bodyOf = [](GameObject& o) { return o.getComponent<RigidBody>(); };
  using Change = std::function<void()>;
  // The first five keep the movers' list as it is; the others make it anew, so they come seldom.
  const std::vector<Change> changes = {
      [&] { GameObject& o = pick(); o.setPosition(o.position() + glm::vec3(unit(random), 0, unit(random)) * 4.0f); },
      [&] { pick().setRotation(glm::angleAxis(unit(random) * 3.0f, glm::vec3(0, 1, 0))); },
      [&] { racks[random() % racks.size()]->translate(glm::vec3(unit(random), 0, unit(random)) * 3.0f); },
      [&] { anyBox(pick()).setSize({size(random), 2.0f, size(random)}); },
      [&] { anyBox(pick()).setCenter(glm::vec3(unit(random), 0, unit(random)) * 2.0f); },
      [&] {
        BoxCollider& b = anyBox(pick());
        b.setTrigger(!b.isTrigger());
      },
      [&] {
        for (int k = 0; k < 8; ++k)
          if (RigidBody* body = bodyOf(pick())) {
            body->useGravity = false;  // floats where it is: not a mover while so
            body->setKinematic(!body->isKinematic());
          }
      },
      [&] {
        BoxCollider& b = anyBox(pick());
        b.setEnabled(!b.enabled());
      },
  };
  size_t met = 0;
  auto check = [&](int step) {
    for (int q = 0; q < 10; ++q) {
      const WorldShape query = box({unit(random) * 30.0f, 1.0f, unit(random) * 30.0f}, {1.5f, 0.75f, 3.0f}, unit(random) * 180.0f);
      SCOPED_TRACE("step " + std::to_string(step) + ", query " + std::to_string(q));
      expectAsWalked(query, nullptr, all, met);
      if (HasFatalFailure()) return;
    }
  };
  for (int step = 0; step < 120; ++step) {
    // Changes before the falling bodies' gather of a step, then between it and the first query
    // after the step, which gathers anew.
    auto change = [&] { changes[random() % (random() % 8 == 0 ? changes.size() : 5)](); };
    for (int k = 0; k < 4; ++k) change();
    if (step == 30) s.destroy(*movers[7]);
    world.step(0.02f);
    for (int k = 0; k < 4; ++k) change();
    check(step);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(met, 100u) << "the queries met the movers often enough to matter";
}

TEST_F(BoxQueryTest, AColliderTakenOutOfTheWorldIsNotSeenAgain) {
  GameObject* wall = nullptr;
  loadScene("Query", [&](Scene& s) { wall = &solid(s, "Wall", {0, 0, 0}); });
  const WorldShape query = box({0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(hits(query, nullptr).size(), 1u);
  wall->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_TRUE(hits(query, nullptr).empty());
}

// The body is looked up once and kept: each change of the hierarchy or of the components on it
// must show at the next look.
TEST_F(BoxQueryTest, TheAttachedBodyFollowsEveryChangeOfParentsAndComponents) {
  GameObject *carrier = nullptr, *plain = nullptr, *crate = nullptr;
  loadScene("Query", [&](Scene& s) {
    carrier = &s.createObject("Carrier");
    carrier->addComponent<RigidBody>().setKinematic(true);
    plain = &s.createObject("Plain");
    crate = &solid(s, "Crate", {0, 0, 0}, plain);
  });
  const Collider& collider = *crate->getComponent<BoxCollider>();
  struct Change {
    const char* what;
    std::function<void()> apply;
    const GameObject* owner;  ///< of the body found afterwards; null: none
  };
  const std::vector<Change> changes = {
      {"under a carrier", [&] { crate->setParent(carrier); }, carrier},
      {"back to the top", [&] { crate->setParent(nullptr); }, nullptr},
      {"its old parent gains a body", [&] { plain->addComponent<RigidBody>(); }, nullptr},
      {"under that parent again", [&] { crate->setParent(plain); }, plain},
      {"a body of its own", [&] { crate->addComponent<RigidBody>(); }, crate},
  };
  EXPECT_EQ(collider.attachedRigidBody(), nullptr);
  for (const Change& c : changes) {
    c.apply();
    const RigidBody* body = collider.attachedRigidBody();
    EXPECT_EQ(body ? &body->gameObject() : nullptr, c.owner) << c.what;
  }
}

TEST_F(BoxQueryTest, AStaticSolidThatGainsAFallingBodyLeavesTheQueriesFromTheNextStep) {
  GameObject* crate = nullptr;
  loadScene("Query", [&](Scene& s) { crate = &solid(s, "Crate", {0, 0, 0}); });
  const WorldShape query = box({0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(hits(query, nullptr), (std::vector<std::string>{"Crate"}));
  step();
  crate->addComponent<RigidBody>().useGravity = false;
  step();
  EXPECT_TRUE(hits(query, nullptr).empty());
}

}  // namespace
