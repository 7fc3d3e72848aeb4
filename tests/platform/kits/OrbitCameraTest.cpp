/*
 * Checks a camera that circles a target by comparing its yaw and its position relative to the
 * target. The fixture puts the target away from the origin, so a camera that ignored it would
 * fail, and steps once so that the camera has taken its place before a test looks.
 */
#include "platform/kits/OrbitCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace {

using platform::OrbitCamera;

class OrbitCameraTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    loadScene("Showroom", [this](platform::Scene& scene) {
      target = &scene.createObject("Turntable");
      target->setPosition({10, 0, 400});
      camera = &scene.createObject("Camera").addComponent<OrbitCamera>();
      camera->target = target;
      camera->yaw = 90.0f;
    });
    step();
  }
  glm::vec3 offset() const { return camera->gameObject().position() - target->position(); }
  /// The camera's angle about the target, degrees, 0 behind it along -Z.
  float angle() const { return glm::degrees(std::atan2(-offset().x, -offset().z)); }

  platform::GameObject* target = nullptr;
  OrbitCamera* camera = nullptr;
};

TEST_F(OrbitCameraTest, StandsAtItsDistanceAndHeightLookingAtTheTarget) {
  const auto& s = camera->settings;
  EXPECT_NEAR(glm::length(glm::vec2(offset().x, offset().z)), s.distance, 1e-3f);
  EXPECT_NEAR(offset().y, s.height, 1e-3f);
  const glm::vec3 look = glm::normalize(target->position() + glm::vec3(0, s.lookHeight, 0) - camera->gameObject().position());
  EXPECT_GT(glm::dot(camera->gameObject().forward(), look), 0.999f);
}

TEST_F(OrbitCameraTest, CirclesByItselfInScaledTime) {
  const float before = camera->yaw;
  runFor(1.0);
  EXPECT_NEAR(camera->yaw - before, camera->settings.turnSpeed, 1.0f);
  // The angle wraps at 180 degrees while yaw is compared as it stands, so this needs the yaw,
  // which starts at 90, to stay below 180.
  EXPECT_NEAR(angle(), camera->yaw, 0.01f);
  engine->time().setTimeScale(0.0f);
  const float held = camera->yaw;
  runFor(1.0);
  EXPECT_FLOAT_EQ(camera->yaw, held);
}

TEST_F(OrbitCameraTest, ADragTurnsItAndTheCirclingWaitsAfterIt) {
  const float before = camera->yaw;
  engine->input().setAxisSource("Mouse X", "test", 0.5f);  // a source is held to -1..1
  step();
  engine->input().setAxisSource("Mouse X", "test", 0.0f);
  // The match is this close only because the circling adds nothing in the step of the drag.
  EXPECT_NEAR(camera->yaw - before, 0.5f * camera->settings.dragDegrees, 1e-3f);
  const float dragged = camera->yaw;
  runFor(camera->settings.idleAfterDrag * 0.5);
  EXPECT_FLOAT_EQ(camera->yaw, dragged);
  // With the half wait before, 1.5 times the idle time has now passed since the drag.
  runFor(camera->settings.idleAfterDrag);
  EXPECT_GT(camera->yaw, dragged);
}

}  // namespace
