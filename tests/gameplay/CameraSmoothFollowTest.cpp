#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "common/EngineFixture.h"
#include "gameplay/CameraSmoothFollow.h"

namespace {

class CameraSmoothFollowTest : public testing_support::EngineFixture {
 protected:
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
    const glm::vec3 f = camera->forward();
    float yaw = glm::degrees(std::atan2(f.x, f.z));
    return yaw < 0 ? yaw + 360.0f : yaw;
  }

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
  const glm::vec3 expected = behindTarget(30.0f, 10.0f);
  EXPECT_NEAR(camera->position().x, expected.x, 1e-3f);
  EXPECT_NEAR(camera->position().z, expected.z, 1e-3f);
  EXPECT_NEAR(camera->position().y, 7.0f, 1e-4f);
  EXPECT_NEAR(viewYaw(), 30.0f, 1e-2f);
  const glm::vec3 toTarget = glm::normalize(target->position() - camera->position());
  EXPECT_NEAR(glm::dot(camera->forward(), toTarget), 1.0f, 1e-4f);
}

TEST_F(CameraSmoothFollowTest, LargeDampingTakesTheTargetsYawAndWantedHeightAtOnce) {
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
  EXPECT_NEAR(glm::length(glm::vec2(offset.x, offset.z)), 10.0f, 1e-3f);
  EXPECT_NEAR(glm::length(offset), std::sqrt(10.0f * 10.0f + 5.0f * 5.0f), 1e-3f);
}

TEST_F(CameraSmoothFollowTest, PartialDampingClosesPartOfTheGapEachFrame) {
  build(6.0f, 6.0f);  // 6 per second x 1/60 s: a tenth of the way per frame
  step();
  EXPECT_NEAR(viewYaw(), 30.0f + 0.1f * 60.0f, 0.05f);
  EXPECT_NEAR(camera->position().y, 7.0f + 0.1f * (6.0f - 7.0f), 1e-3f);
}

TEST_F(CameraSmoothFollowTest, WithoutTargetTheCameraStays) {
  build(1000.0f, 1000.0f);
  follow->target = nullptr;
  step(2);
  EXPECT_EQ(camera->position(), glm::vec3(0, 7, 0));
}

}  // namespace

namespace {

TEST_F(CameraSmoothFollowTest, ReducedMotionTurnsAfterTheTargetAtHalfTheRate) {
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
