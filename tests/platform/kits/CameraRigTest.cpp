#include "platform/kits/CameraRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {

float yawDegrees(const GameObject& o) {
  const glm::vec3 f = o.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// One rig standing on its target; the target is carried by another object.
struct RigOnTarget {
  GameObject* carrier = nullptr;
  GameObject* target = nullptr;
  GameObject* rig = nullptr;
  CameraRig* follow = nullptr;

  void build(Scene& scene) {
    carrier = &scene.createObject("Carrier");
    target = &scene.createObject("Target", carrier);
    target->setPosition({4, 0, -2});
    target->setEulerAngles({0, 70, 0});
    rig = &scene.createObject("Rig");
    follow = &rig->addComponent<CameraRig>();
    follow->target = target;
  }
};

}  // namespace

TEST(CameraRigTest, StandsOnTheTargetAndTurnsAfterItOnlyWhileNobodySteers) {
  Engine engine;
  RigOnTarget r;
  engine.scenes().registerScene("Rig", [&](Scene& scene) { r.build(scene); });
  engine.scenes().loadNow("Rig");
  engine.fixedFrame();
  EXPECT_NEAR(yawDegrees(*r.rig), 70.0f, 1e-3f);  // takes the target's yaw when it starts
  r.target->setEulerAngles({0, 130, 0});
  r.target->translate({1, 0, 3});
  engine.input().setAxisSource("Horizontal", "test", 0.5f);
  for (int i = 0; i < 30; ++i) engine.fixedFrame();
  EXPECT_EQ(r.rig->position(), r.target->position());
  EXPECT_NEAR(yawDegrees(*r.rig), 70.0f, 1e-3f) << "steering keeps the yaw";
  engine.input().setAxisSource("Horizontal", "test", 0.0f);
  engine.fixedFrame();
  const float firstFrame = yawDegrees(*r.rig) - 70.0f;
  EXPECT_NEAR(firstFrame, 60.0f * 2.0f / 60.0f, 0.05f);  // settleDamping 2 per second of the gap
  engine.runFor(10.0);
  EXPECT_NEAR(yawDegrees(*r.rig), 130.0f, 1e-3f);
}

// Two rigs follow two targets through the same random moves, turns, carriers, steering, pauses,
// settings and uneven frame times; one of them is made to work every frame out afresh (its object
// touched in place before each frame). Frames the other passes over, having settled, leave it
// exactly where working them out would, and the camera carried by it can rest as well.
TEST(CameraRigSettleTest, FramesPassedOverAreThoseThatWouldChangeNothing) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](std::initializer_list<float> values) { return *(values.begin() + rng() % values.size()); };
    Engine engine;
    RigOnTarget rigs[2];
    engine.scenes().registerScene("Rigs", [&](Scene& scene) {
      for (RigOnTarget& r : rigs) r.build(scene);
    });
    engine.scenes().loadNow("Rigs");
    int passedOver = 0;
    bool steering = false;
    for (int frame = 0; frame < 3000; ++frame) {
      const float move = pick({0.5f, -1.0f, 2.0f}), turn = pick({10.0f, -35.0f, 170.0f});
      const float damping = pick({0.5f, 2.0f, 500.0f});
      const int what = int(rng() % 400);  // about one change in forty frames
      for (RigOnTarget& r : rigs) {
        if (what < 2) r.target->translate({move, 0, 0});
        else if (what < 4) r.target->rotate({0, turn, 0});
        else if (what < 5) r.carrier->translate({0, move, move});
        else if (what < 6) r.carrier->rotate({0, turn, 0});
        else if (what < 7) r.rig->rotate({0, turn, 0});
        else if (what < 8) r.follow->settleDamping = damping;
        else if (steering && what >= 380) r.carrier->translate({move, 0, 0});  // carried on while steered
      }
      if (what == 8) engine.time().setTimeScale(engine.time().timeScale() > 0.0f ? 0.0f : pick({1.0f, 0.5f}));
      if (what == 9 || (steering && what < 20)) {
        steering = !steering;
        engine.input().clearAxisSources();
        if (steering) engine.input().setAxisSource(rng() % 2 ? "Horizontal" : "Vertical", "test", pick({-1.0f, 0.3f}));
      }
      rigs[1].rig->setLocalPosition(rigs[1].rig->localPosition());  // worked out afresh
      const uint32_t version = rigs[0].rig->transformVersion();
      // Frames of uneven length, as a window's are: how much of the turn is made changes each time.
      engine.frame(Time::ticksFromSeconds(pick({1.0f / 144.0f, 1.0f / 60.0f, 1.0f / 59.0f, 1.0f / 30.0f})));
      passedOver += rigs[0].rig->transformVersion() == version;
      ASSERT_EQ(rigs[0].rig->localPosition(), rigs[1].rig->localPosition()) << "frame " << frame;
      ASSERT_EQ(rigs[0].rig->localRotation(), rigs[1].rig->localRotation()) << "frame " << frame;
    }
    EXPECT_GT(passedOver, 500);  // the settled rig did pass frames over
    engine.input().clearAxisSources();
    engine.scenes().unloadAll();
  }
}
