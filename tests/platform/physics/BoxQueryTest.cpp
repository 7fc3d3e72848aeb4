#include <gtest/gtest.h>

#include <functional>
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
    o.addComponent<BoxCollider>().size = {2, 2, 2};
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
};

TEST_F(BoxQueryTest, SeesWhatDoesNotMoveWithPhysicsAndLeavesOutTheAskersOwnParts) {
  GameObject* self = nullptr;
  loadScene("Query", [&](Scene& s) {
    solid(s, "Static", {0, 0, 0});
    solid(s, "Kinematic", {1, 0, 0}).addComponent<RigidBody>().isKinematic = true;
    solid(s, "Falling", {-1, 0, 0}).addComponent<RigidBody>();
    auto& trigger = s.createObject("Trigger");
    auto& t = trigger.addComponent<SphereCollider>();
    t.isTrigger = true;
    self = &solid(s, "Self", {0, 0, 1});
    solid(s, "SelfChild", {0, 0, -1}, self);
    auto& ball = s.createObject("Ball");
    ball.setPosition({0, 0, 1.5f});
    ball.addComponent<SphereCollider>().radius = 0.5f;
    solid(s, "Far", {50, 0, 0});
  });
  const WorldShape query = box({0, 0, 0}, {1.5f, 1, 1.5f});
  EXPECT_EQ(hits(query, self), (std::vector<std::string>{"Ball", "Kinematic", "Static"}));
  EXPECT_EQ(hits(query, nullptr), (std::vector<std::string>{"Ball", "Kinematic", "Self", "SelfChild", "Static"}));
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
    carrier->addComponent<RigidBody>().isKinematic = true;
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
