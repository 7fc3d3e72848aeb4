/*
 * Steps small scenes through the engine and compares where CameraSmoothFollow leaves its camera
 * with positions worked out by hand. The fixture gives target and camera different yaws and
 * heights, so each result tells which of the two won and by how much. The tests build the scene,
 * adjust the component if needed, step, and then read position and view direction. The settle test
 * at the end needs no hand-made numbers: it runs two identical pairs in one engine and demands
 * equal results frame by frame.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <glm/glm.hpp>

#include "common/EngineFixture.h"
#include "gameplay/CameraSmoothFollow.h"

namespace {

class CameraSmoothFollowTest : public testing_support::EngineFixture {
 protected:
  // The tests' numbers come from here: the target's yaw of 90 against the camera's 30 leaves a gap
  // of 60 degrees, and the target stands at height 1 against the camera's 7. Distance and height
  // stay at the component's defaults, which the tests expect to be 10 and 5, so the wanted height
  // is 6.
  void build(float rotationDamping, float heightDamping) {
    loadScene("Follow", [&](platform::Scene& scene) {
      target = &scene.createObject("Target");
      target->setPosition({4, 1, -2});
      target->setEulerAngles({0, 90, 0});
      camera = &scene.createObject("Camera");
      camera->setPosition({0, 7, 0});
      camera->setEulerAngles({0, 30, 0});
      follow = &camera->addComponent<CameraSmoothFollow>();
      follow->target = target;
      follow->rotationDamping = rotationDamping;
      follow->heightDamping = heightDamping;
    });
  }

  // Yaw of the camera's view direction, in degrees 0..360.
  float viewYaw() const {
    // With x before z the angle is measured from +z towards +x, as the scene's yaw is: a forward
    // of (1, 0, 0) gives 90. A negative result is moved up one turn, so -90 becomes 270.
    const glm::vec3 f = camera->forward();
    float yaw = glm::degrees(std::atan2(f.x, f.z));
    return yaw < 0 ? yaw + 360.0f : yaw;
  }

  // Gives the point at this horizontal distance behind the target for a given yaw. For yaw 90 and
  // distance 10 it is (4, 1, -2) - (10, 0, 0) = (-6, 1, -2). The height stays the target's own, so
  // callers compare only x and z.
  glm::vec3 behindTarget(float yawDegrees, float distance) const {
    const float r = glm::radians(yawDegrees);
    return target->position() - glm::vec3(std::sin(r), 0, std::cos(r)) * distance;
  }

  platform::GameObject* target = nullptr;
  platform::GameObject* camera = nullptr;
  CameraSmoothFollow* follow = nullptr;
};

TEST_F(CameraSmoothFollowTest, WithoutDampingKeepsItsYawAndHeightButSnapsBehindAndLooks) {
  build(0.0f, 0.0f);
  step(3);
  // The yaw used is the camera's own 30, not the target's 90: x is 4 - 10 x 0.5 = -1 and z is -2 -
  // 8.66 = -10.66.
  const glm::vec3 expected = behindTarget(30.0f, 10.0f);
  EXPECT_NEAR(camera->position().x, expected.x, 1e-3f);
  EXPECT_NEAR(camera->position().z, expected.z, 1e-3f);
  EXPECT_NEAR(camera->position().y, 7.0f, 1e-4f);
  EXPECT_NEAR(viewYaw(), 30.0f, 1e-2f);
  // The dot product of two unit vectors reaches 1 only when they point the same way, so this also
  // covers the downward tilt that viewYaw leaves out.
  const glm::vec3 toTarget = glm::normalize(target->position() - camera->position());
  EXPECT_NEAR(glm::dot(camera->forward(), toTarget), 1.0f, 1e-4f);
}

TEST_F(CameraSmoothFollowTest, LargeDampingTakesTheTargetsYawAndWantedHeightAtOnce) {
  // At 1/60 s a frame this damping gives a fraction of about 16.7. Landing exactly on yaw 90 and
  // height 6 therefore needs the fraction held at 1; unheld, the camera would overshoot.
  build(1000.0f, 1000.0f);
  step();
  const glm::vec3 expected = behindTarget(90.0f, 10.0f);
  EXPECT_NEAR(camera->position().x, expected.x, 1e-3f);
  EXPECT_NEAR(camera->position().z, expected.z, 1e-3f);
  EXPECT_NEAR(camera->position().y, 1.0f + 5.0f, 1e-4f);
  EXPECT_NEAR(viewYaw(), 90.0f, 1e-2f);
}

TEST_F(CameraSmoothFollowTest, DistanceIsHorizontalSoTheHeightAddsToTheStraightLine) {
  build(1000.0f, 1000.0f);
  step();
  const glm::vec3 offset = camera->position() - target->position();
  // Height is left out of this length. With the 5 units of height the straight line is the square
  // root of 125, about 11.18.
  EXPECT_NEAR(glm::length(glm::vec2(offset.x, offset.z)), 10.0f, 1e-3f);
  EXPECT_NEAR(glm::length(offset), std::sqrt(10.0f * 10.0f + 5.0f * 5.0f), 1e-3f);
}

TEST_F(CameraSmoothFollowTest, PartialDampingClosesPartOfTheGapEachFrame) {
  build(6.0f, 6.0f);  // 6 per second x 1/60 s: a tenth of the way per frame
  step();
  // A tenth of the 60 degree gap leads to yaw 36, and a tenth of the drop from 7 to 6 leads to
  // height 6.9.
  EXPECT_NEAR(viewYaw(), 30.0f + 0.1f * 60.0f, 0.05f);
  EXPECT_NEAR(camera->position().y, 7.0f + 0.1f * (6.0f - 7.0f), 1e-3f);
}

TEST_F(CameraSmoothFollowTest, WithoutTargetTheCameraStays) {
  build(1000.0f, 1000.0f);
  // Cleared before the first step, so the position compared exactly below is the one build set.
  follow->target = nullptr;
  step(2);
  EXPECT_EQ(camera->position(), glm::vec3(0, 7, 0));
}

}  // namespace

namespace {

TEST_F(CameraSmoothFollowTest, ReducedMotionTurnsAfterTheTargetAtHalfTheRate) {
  // Each call builds the scene again, so both runs start at yaw 30. A damping of 2 closes 2/60 of
  // the 60 degree gap, which is 2 degrees in the normal run; the reduced run should make
  // kReducedMotionTurn times that.
  auto yawAfterAFrame = [this](bool reduced) {
    engine->screen().reducedMotion = reduced;
    build(2.0f, 0.0f);
    step();
    return camera->eulerAngles().y;
  };
  const float start = 30.0f, wanted = 90.0f;
  const float normal = yawAfterAFrame(false);
  resetEngine();
  const float reduced = yawAfterAFrame(true);
  EXPECT_GT(normal, start);
  EXPECT_NEAR(reduced - start, (normal - start) * CameraSmoothFollow::kReducedMotionTurn, 1e-3f);
  EXPECT_LT(reduced, wanted);
}

}  // namespace

namespace {

// Two cameras follow two targets through the same random moves, pauses, settings and pushes;
// one of them is made to work every frame out afresh (its object touched in place before each
// frame). Frames the other passes over, having settled, leave it exactly where working them
// out would.
TEST(CameraSmoothFollowSettleTest, FramesPassedOverAreThoseThatWouldChangeNothing) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto chance = [&](int percent) { return int(rng() % 100) < percent; };
    auto pick = [&](std::initializer_list<float> values) { return *(values.begin() + rng() % values.size()); };
    platform::Engine engine;
    platform::GameObject *targets[2] = {}, *cameras[2] = {}, *carriers[2] = {};
    CameraSmoothFollow* follows[2] = {};
    engine.scenes().registerScene("Follow", [&](platform::Scene& scene) {
      for (int i = 0; i < 2; ++i) {
        carriers[i] = &scene.createObject("Carrier");
        // As a child of the carrier, the target can change its place in the world while its own
        // local position stays the same; a settled camera has to notice that too.
        targets[i] = &scene.createObject("Target", carriers[i]);
        targets[i]->setPosition({4, 1, -2});
        cameras[i] = &scene.createObject("Camera");
        cameras[i]->setPosition({0, 7, 0});
        follows[i] = &cameras[i]->addComponent<CameraSmoothFollow>();
        follows[i]->target = targets[i];
        follows[i]->rotationDamping = 3.0f;
        follows[i]->heightDamping = 100.0f;
      }
    });
    engine.scenes().loadNow("Follow");
    int passedOver = 0;
    for (int frame = 0; frame < 3000; ++frame) {
      // Drawn once, ahead of the loop over the pairs, so that both get the same values. Drawing
      // inside that loop would send the pairs apart for reasons unrelated to the component.
      const float move = pick({0.5f, -1.0f, 2.0f}), turn = pick({10.0f, -35.0f});
      const float rate = pick({0.0f, 3.0f, 500.0f}), distance = pick({6.0f, 10.0f});
      const int what = int(rng() % 400);  // about one change in forty frames
      for (int i = 0; i < 2; ++i) {
        if (what < 2) targets[i]->translate({move, 0, 0});
        else if (what < 3) targets[i]->rotate({0, turn, 0});
        else if (what < 4) carriers[i]->translate({0, move, move});
        else if (what < 5) cameras[i]->translate({move, 0, 0});
        else if (what < 6) follows[i]->rotationDamping = rate;
        else if (what < 7) follows[i]->distance = distance;
      }
      if (what == 7) engine.time().setTimeScale(engine.time().timeScale() > 0.0f ? 0.0f : pick({1.0f, 0.5f}));
      if (what == 8) engine.screen().reducedMotion = !engine.screen().reducedMotion;
      // A cleared target usually stays away for a single frame: the next frame brings it back
      // unless its own 1 in 100 draw clears it again.
      if (chance(1)) follows[0]->target = follows[1]->target = nullptr;
      else if (!follows[0]->target) follows[0]->target = targets[0], follows[1]->target = targets[1];
      cameras[1]->setLocalPosition(cameras[1]->localPosition());  // worked out afresh
      // Read after the pushes above, so they don't count. If the number is the same after the
      // frame, nothing wrote to this camera's transform during it.
      const uint32_t version = cameras[0]->transformVersion();
      engine.fixedFrame();
      passedOver += cameras[0]->transformVersion() == version;
      // Compared without tolerance, because a tiny difference would be carried into later frames.
      ASSERT_EQ(cameras[0]->localPosition(), cameras[1]->localPosition()) << "frame " << frame;
      ASSERT_EQ(cameras[0]->localRotation(), cameras[1]->localRotation()) << "frame " << frame;
    }
    // Without this count the test would also pass for a component that works out each frame and
    // never settles.
    EXPECT_GT(passedOver, 500);  // the settled camera did pass frames over
    engine.scenes().unloadAll();
  }
}

}  // namespace
