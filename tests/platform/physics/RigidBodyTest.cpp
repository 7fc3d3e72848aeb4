#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

class RigidBodyTest : public testing_support::EngineFixture {
 protected:
  Scene& scene() {
    if (!engine->scenes().activeScene()) loadScene("Bodies", [](Scene&) {});
    return *engine->scenes().activeScene();
  }
  /// A standing figure: a capsule 1.8 tall with its feet on the ground.
  GameObject& figure(glm::vec3 feet) {
    auto& o = scene().createObject("Figure");
    o.setPosition(feet);
    auto& capsule = o.addComponent<CapsuleCollider>();
    capsule.center = {0, 0.9f, 0};
    capsule.height = 1.8f;
    capsule.radius = 0.25f;
    o.addComponent<RigidBody>().isKinematic = true;
    return o;
  }
};

TEST_F(RigidBodyTest, ABoxFallsAndComesToRestOnTheGround) {
  auto& crate = scene().createObject("Crate");
  crate.setPosition({0, 5, 0});
  crate.addComponent<BoxCollider>().size = {1, 0.5f, 1};
  auto& body = crate.addComponent<RigidBody>();
  runFor(0.5);
  EXPECT_NEAR(crate.position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.15f) << "free fall";
  runFor(3.0);
  EXPECT_NEAR(crate.position().y, 0.25f, 0.02f);
  EXPECT_NEAR(crate.up().y, 1.0f, 1e-3f);
  EXPECT_LT(glm::length(body.velocity), 0.05f);
}

TEST_F(RigidBodyTest, AKinematicBodyStaysWhereItIsPut) {
  auto& o = figure({0, 3, 0});
  runFor(1.0);
  EXPECT_EQ(o.position(), glm::vec3(0, 3, 0));
}

TEST_F(RigidBodyTest, AWalkingFigureLetGoFallsOverUnlessItsRotationIsFrozen) {
  auto& o = figure({0, 0, 0});
  auto& upright = figure({5, 0, 0});
  upright.getComponent<RigidBody>()->freezeRotation = true;
  for (int i = 0; i < 60; ++i) {  // walk along +Z at 1.5 units per second
    o.translate({0, 0, 1.5f / 60.0f});
    upright.translate({0, 0, 1.5f / 60.0f});
    step();
  }
  o.getComponent<RigidBody>()->isKinematic = false;
  upright.getComponent<RigidBody>()->isKinematic = false;
  runFor(3.0);
  EXPECT_NEAR(upright.up().y, 1.0f, 1e-4f);
  EXPECT_GT(upright.position().z, 1.6f) << "slid on a little";
  EXPECT_NEAR(upright.position().y, 0.0f, 0.02f);
  EXPECT_LT(std::abs(o.up().y), 0.3f) << "lying down";
  EXPECT_GT(o.up().z, 0.9f) << "fallen forwards, along the walk";
  const glm::vec3 top = o.transformPoint({0, 1.8f, 0});
  EXPECT_LT(top.y, 0.6f);
  EXPECT_GT(o.getComponent<CapsuleCollider>()->bounds().min.y, -0.03f) << "not sunk into the ground";
}

TEST_F(RigidBodyTest, ABallLandsOnAStaticBoxAndOnAKinematicBodysBox) {
  auto& table = scene().createObject("Table");
  table.setPosition({0, 0.5f, 0});
  table.addComponent<BoxCollider>();
  auto& ball = scene().createObject("Ball");
  ball.setPosition({0.2f, 3, 0});
  ball.addComponent<SphereCollider>().radius = 0.25f;
  ball.addComponent<RigidBody>();
  auto& shelf = scene().createObject("Shelf");
  shelf.setPosition({5, 2, 0});
  shelf.addComponent<BoxCollider>();
  shelf.addComponent<RigidBody>().isKinematic = true;
  auto& ball2 = scene().createObject("Ball2");
  ball2.setPosition({5, 4, 0});
  ball2.addComponent<SphereCollider>().radius = 0.25f;
  ball2.addComponent<RigidBody>();
  runFor(2.0);
  EXPECT_NEAR(ball.position().y, 1.25f, 0.02f);
  EXPECT_NEAR(ball2.position().y, 2.75f, 0.02f);
}

}  // namespace
