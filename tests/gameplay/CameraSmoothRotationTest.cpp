#include <gtest/gtest.h>

#include <glm/gtx/euler_angles.hpp>

#include "common/EngineFixture.h"
#include "gameplay/CameraSmoothRotation.h"

namespace {

TEST(CameraSmoothRotationClampAngle, OneCorrectionThenTheLimits) {
  struct Case {
    float angle, min, max, expected;
  };
  const Case cases[] = {
      {-400, -1000, 1000, -40}, {400, -1000, 1000, 40}, {-800, -1000, 1000, -440},
      {800, -1000, 1000, 440},  {30, -10, 10, 10},      {-30, -10, 10, -10},
      {360, -1000, 1000, 360},  {5, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " in " << c.min << ".." << c.max);
    EXPECT_FLOAT_EQ(CameraSmoothRotation::ClampAngle(c.angle, c.min, c.max), c.expected);
  }
}

class CameraSmoothRotationTest : public testing_support::EngineFixture {
 protected:
  void build(bool withCamera) {
    loadScene("Rotate", [&](platform::Scene& scene) {
      auto& pivot = scene.createObject("CameraPivot");
      rotation = &pivot.addComponent<CameraSmoothRotation>();
      camera = &scene.createObject("Camera", &pivot);
      if (withCamera) rotation->playerCamera = camera;
    });
  }
  void drag(float value) { engine->input().setAxisSource("Mouse X", "drag", value); }
  float localYaw() const {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(camera->localRotation()), y, x, z);
    return glm::degrees(y);
  }

  CameraSmoothRotation* rotation = nullptr;
  platform::GameObject* camera = nullptr;
};

TEST_F(CameraSmoothRotationTest, DefaultLimitsAtZeroHoldTheYaw) {
  build(true);
  drag(1.0f);
  step(10);
  EXPECT_NEAR(localYaw(), 0.0f, 1e-4f);
}

TEST_F(CameraSmoothRotationTest, DragAddsSpeedPerFrameAndWrapsOnceAtTheLimits) {
  build(true);
  rotation->y_MinLimit = -1000;
  rotation->y_MaxLimit = 1000;
  drag(0.5f);
  step(8);  // 8 x 0.5 x 5
  EXPECT_NEAR(localYaw(), 20.0f, 1e-3f);
  drag(1.0f);
  step(70);  // 20 + 350 = 370, brought back to 10
  EXPECT_NEAR(localYaw(), 10.0f, 1e-3f);
}

TEST_F(CameraSmoothRotationTest, SmoothnessTurnsAFractionOfTheRemainingYaw) {
  build(true);
  rotation->useLimits = false;
  rotation->smoothValue = 0.5f;
  drag(1.0f);
  step();  // wanted 5, half of it made
  EXPECT_NEAR(localYaw(), 2.5f, 1e-3f);
  drag(0.0f);
  step();  // wanted still 5: half of the remaining 2.5
  EXPECT_NEAR(localYaw(), 3.75f, 1e-3f);
  rotation->useSmoothness = false;
  step();
  EXPECT_NEAR(localYaw(), 5.0f, 1e-3f);
}

TEST_F(CameraSmoothRotationTest, WithoutACameraItSaysSoEveryFrame) {
  build(false);
  step(3);
  EXPECT_EQ(logs->count("There is no Camera Attach with CameraPivot"), 3);
}

}  // namespace
