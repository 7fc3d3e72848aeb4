/*
 * Runs small physics scenes and checks where bodies end up: falling, held kinematic, toppling or
 * staying upright, landing on boxes, and sleeping at rest. The earlier tests build objects in a
 * scene loaded on first use, advance the simulation, then compare positions and up vectors with
 * values worked out from the shapes' sizes. The last one loads its own scene per case and steps
 * the physics world directly, comparing a ball that has slept with an awake twin step by step.
 */
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

class RigidBodyTest : public testing_support::EngineFixture {
 protected:
  // Loads an empty scene on the first call and returns the active one after that, so the objects
  // of one test share a scene whichever helper asks first.
  Scene& scene() {
    if (!engine->scenes().activeScene()) loadScene("Bodies", [](Scene&) {});
    return *engine->scenes().activeScene();
  }
  /// A standing figure: a capsule 1.8 tall with its feet on the ground.
  GameObject& figure(glm::vec3 feet) {
    auto& o = scene().createObject("Figure");
    o.setPosition(feet);
    auto& capsule = o.addComponent<CapsuleCollider>();
    // Half the height, so the capsule spans 0 to 1.8 above the object's origin and the object's y
    // reads as the height of its feet.
    capsule.setCenter({0, 0.9f, 0});
    capsule.setHeight(1.8f);
    capsule.setRadius(0.25f);
    // Kinematic from the start, so gravity leaves the figure standing until a test releases it.
    o.addComponent<RigidBody>().setKinematic(true);
    return o;
  }
};

TEST_F(RigidBodyTest, ABoxFallsAndComesToRestOnTheGround) {
  auto& crate = scene().createObject("Crate");
  crate.setPosition({0, 5, 0});
  crate.addComponent<BoxCollider>().setSize({1, 0.5f, 1});
  auto& body = crate.addComponent<RigidBody>();
  runFor(0.5);
  // The last 0.25 is the time squared, 0.5 * 0.5, which gives about 3.77; the tolerance leaves
  // room for the error of integrating in steps.
  EXPECT_NEAR(crate.position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.15f) << "free fall";
  runFor(3.0);
  // Position is the box's centre, so at rest it lies half the height of 0.5 above the ground.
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
  // Set while still kinematic, so no step runs with this figure free to turn.
  upright.getComponent<RigidBody>()->freezeRotation = true;
  for (int i = 0; i < 60; ++i) {  // walk along +Z at 1.5 units per second
    o.translate({0, 0, 1.5f / 60.0f});
    upright.translate({0, 0, 1.5f / 60.0f});
    step();
  }
  // No velocity is set by hand: the 60 moves of 0.025 add up to 1.5 units, and any speed after
  // release must come from that walk. The check for z beyond 1.6 depends on it.
  o.getComponent<RigidBody>()->setKinematic(false);
  upright.getComponent<RigidBody>()->setKinematic(false);
  runFor(3.0);
  EXPECT_NEAR(upright.up().y, 1.0f, 1e-4f);
  EXPECT_GT(upright.position().z, 1.6f) << "slid on a little";
  EXPECT_NEAR(upright.position().y, 0.0f, 0.02f);
  EXPECT_LT(std::abs(o.up().y), 0.3f) << "lying down";
  EXPECT_GT(o.up().z, 0.9f) << "fallen forwards, along the walk";
  // The capsule's top end in world space. Lying flat, its axis is about one radius, 0.25, above
  // the ground, so the limit of 0.6 rules out a figure still propped up steeply.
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
  ball.addComponent<SphereCollider>().setRadius(0.25f);
  ball.addComponent<RigidBody>();
  auto& shelf = scene().createObject("Shelf");
  shelf.setPosition({5, 2, 0});
  shelf.addComponent<BoxCollider>();
  shelf.addComponent<RigidBody>().setKinematic(true);
  auto& ball2 = scene().createObject("Ball2");
  ball2.setPosition({5, 4, 0});
  ball2.addComponent<SphereCollider>().setRadius(0.25f);
  ball2.addComponent<RigidBody>();
  runFor(2.0);
  // Box centre, half its edge of 1, then the ball's radius: 0.5 + 0.5 + 0.25 here, and 2 + 0.5 +
  // 0.25 for the shelf.
  EXPECT_NEAR(ball.position().y, 1.25f, 0.02f);
  EXPECT_NEAR(ball2.position().y, 2.75f, 0.02f);
}

// A ball at rest on a table sleeps: its steps are passed over, so its object is not even set
// anew. Whatever would change its next step wakes it, and from then on it moves to the bit as a
// ball put in the same state that never slept; what changes nothing of its step leaves it asleep.
TEST_F(RigidBodyTest, ABodyAtRestSleepsAndWakesToMoveExactlyAsOneThatNeverSlept) {
  struct Scene3 {
    GameObject *table, *crate;
    PhysicsWorld* world;
  };
  using Ball = std::function<void(GameObject&)>;  // done to the ball and to its twin alike
  using World = std::function<void(Scene3&)>;
  // One case: onBall is done to both balls, onWorld once to the scene they share, and eachStep
  // before each of the compared steps. wakes says whether those steps must write the ball's
  // transform.
  struct Change {
    const char* what;
    Ball onBall;
    World onWorld;
    bool wakes;
    std::function<void(Scene3&)> eachStep = nullptr;
  };
  auto body = [](GameObject& o) -> RigidBody& { return *o.getComponent<RigidBody>(); };
  auto sphere = [](GameObject& o) -> SphereCollider& { return *o.getComponent<SphereCollider>(); };
  // Over 60 steps this covers 3 units. Starting at x = -3, the crate's face reaches the ball after
  // about 40 steps, when its centre is at -1; the crate left at z = 40 never comes near.
  auto slide = [](Scene3& s) { s.crate->translate({0.05f, 0, 0}); };
  const std::vector<Change> changes = {
      {"pushed", [&](GameObject& b) { body(b).velocity = {2, 0, 0}; }, nullptr, true},
      {"thrown up", [&](GameObject& b) { body(b).velocity.y = 3.0f; }, nullptr, true},
      {"teleported above the table", [](GameObject& b) { b.setPosition({0.5f, 3, 0}); }, nullptr, true},
      {"turned", [](GameObject& b) { b.setEulerAngles({0, 40, 0}); }, nullptr, true},
      {"grown", [&](GameObject& b) { sphere(b).setRadius(0.7f); }, nullptr, true},
      {"its shape made a trigger", [&](GameObject& b) { sphere(b).setTrigger(true); }, nullptr, true},
      {"gravity switched off for it", [&](GameObject& b) { body(b).useGravity = false; }, nullptr, true},
      {"its table taken away", nullptr, [](Scene3& s) { s.table->setPosition({0, 0.5f, 50}); }, true},
      {"its table raised", nullptr, [](Scene3& s) { s.table->setPosition({0, 0.7f, 0}); }, true},
      {"its table made a trigger", nullptr, [](Scene3& s) { s.table->getComponent<BoxCollider>()->setTrigger(true); }, true},
      {"its table shrunk", nullptr, [](Scene3& s) { s.table->getComponent<BoxCollider>()->setSize({0.2f, 0.5f, 0.2f}); }, true},
      {"gravity turned aside", nullptr, [](Scene3& s) { s.world->gravity = {3, -9.81f, 0}; }, true},
      {"the ground raised over the table", nullptr, [](Scene3& s) { s.world->groundHeight = 1.3f; }, true},
      {"a crate slides into it", nullptr, [](Scene3& s) { s.crate->setPosition({-3, 1.5f, 0}); }, true, slide},
      {"a crate moves far off", nullptr, nullptr, false, slide},
      {"given the velocity it has", [&](GameObject& b) { body(b).velocity = body(b).velocity; }, nullptr, false},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Starts afresh, so a moved table, altered gravity or raised ground does not carry over into
    // the next case.
    resetEngine();
    Scene3 s{};
    loadScene("Rest", [&](Scene& scene) {
      s.table = &scene.createObject("Table");
      s.table->setPosition({0, 0.5f, 0});
      s.table->addComponent<BoxCollider>().setSize({4, 1, 4});
      s.crate = &scene.createObject("Crate");
      s.crate->setPosition({0, 0.5f, 40});
      s.crate->addComponent<BoxCollider>().setSize({1, 1, 1});
      s.crate->addComponent<RigidBody>().setKinematic(true);
    });
    s.world = &PhysicsWorld::of(*engine);
    auto makeBall = [&](const char* name, glm::vec3 at) -> GameObject& {
      auto& o = engine->scenes().activeScene()->createObject(name);
      o.setPosition(at);
      o.addComponent<SphereCollider>().setRadius(0.5f);
      o.addComponent<RigidBody>().freezeRotation = true;
      return o;
    };
    // The table's top is at 1.0, so a ball of radius 0.5 drops 0.1 and settles at 1.5. The 150
    // steps of 0.02 give it three seconds to fall asleep.
    GameObject& ball = makeBall("Ball", {0, 1.6f, 0});
    for (int i = 0; i < 150; ++i) s.world->step(0.02f);
    const uint32_t resting = ball.transformVersion();
    for (int i = 0; i < 10; ++i) s.world->step(0.02f);
    ASSERT_EQ(ball.transformVersion(), resting) << "the ball at rest is not set anew each step";
    ASSERT_NEAR(ball.position().y, 1.5f, 0.01f);

    // A twin in the very state of the ball, which has never slept; bodies do not meet one another.
    GameObject& twin = makeBall("Twin", ball.position());
    // Velocity is copied too, since any small remainder would make the exact comparisons below
    // fail.
    body(twin).velocity = body(ball).velocity;
    ASSERT_EQ(twin.rotation(), ball.rotation());
    // Cases pass nullptr for what they don't use, and calling an empty std::function throws.
    if (change.onBall) change.onBall(ball), change.onBall(twin);
    if (change.onWorld) change.onWorld(s);

    // Read after the change, because moving or turning the ball may itself raise the version; only
    // what the steps write should count.
    const uint32_t before = ball.transformVersion();
    for (int i = 0; i < 60; ++i) {
      if (change.eachStep) change.eachStep(s);
      s.world->step(0.02f);
      // Compared exactly and at each step, so even a rounding difference or a wake one step late
      // shows up where it first happens.
      ASSERT_EQ(ball.position(), twin.position()) << "step " << i;
      ASSERT_EQ(ball.rotation(), twin.rotation()) << "step " << i;
      ASSERT_EQ(body(ball).velocity, body(twin).velocity) << "step " << i;
    }
    if (change.wakes) EXPECT_NE(ball.transformVersion(), before) << "it woke";
    else EXPECT_EQ(ball.transformVersion(), before) << "it slept on";
  }
}

}  // namespace
