/*
 * Checks how CameraSmoothRotation turns drag input into the yaw of a camera below a pivot. One
 * test feeds angles straight to the static ClampAngle; the fixture's tests set a drag value, step
 * some frames and read the camera's local yaw. The wanted yaw gathers over frames and the camera's
 * turn follows it, so the order of drags and steps within a test matters. The settle test runs two
 * pivots on the same input and expects equal rotations after each frame.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <glm/gtx/euler_angles.hpp>

#include "common/EngineFixture.h"
#include "gameplay/CameraSmoothRotation.h"

namespace {

TEST(CameraSmoothRotationClampAngle, OneCorrectionThenTheLimits) {
  struct Case {
    float angle, min, max, expected;
  };
  // An angle beyond a full turn is corrected by 360 once, not until it fits: -800 becomes -440 and
  // stays there, since the limits allow it. Exactly 360 is left alone. The limits come after the
  // correction, so 30 within -10..10 gives 10.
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
  // Without the flag the child camera still exists and only playerCamera stays unset, so the
  // component is not expected to find the camera by itself.
  void build(bool withCamera) {
    loadScene("Rotate", [&](platform::Scene& scene) {
      auto& pivot = scene.createObject("CameraPivot");
      rotation = &pivot.addComponent<CameraSmoothRotation>();
      camera = &scene.createObject("Camera", &pivot);
      if (withCamera) rotation->playerCamera = camera;
    });
  }
  // The value holds over the steps that follow until drag is called again, so a test sets it once
  // for many frames.
  void drag(float value) { engine->input().setAxisSource("Mouse X", "drag", value); }
  // The yaw comes out first in the Y-X-Z order and lies within -180..180, so a turn of 350 would
  // read as -10.
  float localYaw() const {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(camera->localRotation()), y, x, z);
    return glm::degrees(y);
  }

  CameraSmoothRotation* rotation = nullptr;
  platform::GameObject* camera = nullptr;
};

// Ten frames of 5 degrees would reach 50, but limits of 0 and 0 cut the wanted yaw back to 0 each
// time.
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
  // After 68 of these frames the yaw is 20 + 340 = 360, which is not corrected yet. The 69th makes
  // 365, brought back to 5, and the 70th makes 10.
  step(70);  // 20 + 350 = 370, brought back to 10
  EXPECT_NEAR(localYaw(), 10.0f, 1e-3f);
}

TEST_F(CameraSmoothRotationTest, SmoothnessTurnsAFractionOfTheRemainingYaw) {
  build(true);
  rotation->useLimits = false;
  // useSmoothness is not set here; the halved turn below shows that it is on by default.
  rotation->smoothValue = 0.5f;
  drag(1.0f);
  step();  // wanted 5, half of it made
  EXPECT_NEAR(localYaw(), 2.5f, 1e-3f);
  drag(0.0f);
  step();  // wanted still 5: half of the remaining 2.5
  EXPECT_NEAR(localYaw(), 3.75f, 1e-3f);
  // Switching smoothness off drops the fraction but keeps the wanted yaw, so the camera makes the
  // remaining 1.25 degrees in one frame with no drag at all.
  rotation->useSmoothness = false;
  step();
  EXPECT_NEAR(localYaw(), 5.0f, 1e-3f);
}

TEST_F(CameraSmoothRotationTest, WithoutACameraItSaysSoEveryFrame) {
  build(false);
  step(3);
  EXPECT_EQ(logs->count("There is no Camera Attach with CameraPivot"), 3);
}

// Two pivots turn two cameras under the same drags, settings and pushes; one of the cameras is
// touched in place before each frame, so that its turn is worked out afresh every time. Frames
// the other passes over, having settled, leave it exactly where working them out would.
TEST(CameraSmoothRotationSettleTest, FramesPassedOverAreThoseThatWouldChangeNothing) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](std::initializer_list<float> values) { return *(values.begin() + rng() % values.size()); };
    platform::Engine engine;
    platform::GameObject* cameras[2] = {};
    CameraSmoothRotation* rotations[2] = {};
    engine.scenes().registerScene("Rotate", [&](platform::Scene& scene) {
      for (int i = 0; i < 2; ++i) {
        auto& pivot = scene.createObject("CameraPivot");
        rotations[i] = &pivot.addComponent<CameraSmoothRotation>();
        cameras[i] = &scene.createObject("Camera", &pivot);
        rotations[i]->playerCamera = cameras[i];
        rotations[i]->y_MinLimit = -1000;
        rotations[i]->y_MaxLimit = 1000;
        rotations[i]->smoothValue = 0.3f;
      }
    });
    engine.scenes().loadNow("Rotate");
    int passedOver = 0;
    float dragging = 0.0f;
    for (int frame = 0; frame < 3000; ++frame) {
      const int what = int(rng() % 300);
      // Zero is listed twice so that half of the draws stop the drag. The camera can settle only
      // in such stretches, or while it is held at a limit.
      const float value = pick({0.0f, 0.0f, 0.4f, -1.0f}), limit = pick({30.0f, 1000.0f}), smooth = pick({0.3f, 1.0f});
      // The drag outlives the frame that drew it: only 3 draws in 300 replace it, which leaves
      // long stretches of steady input.
      if (what < 3) dragging = value;
      for (int i = 0; i < 2; ++i) {
        if (what == 3) rotations[i]->y_MaxLimit = limit;
        else if (what == 4) rotations[i]->smoothValue = smooth;
        else if (what == 5) rotations[i]->useSmoothness = !rotations[i]->useSmoothness;
        else if (what == 6) rotations[i]->useLimits = !rotations[i]->useLimits;
        else if (what == 7) cameras[i]->rotate({0, 20, 0});
      }
      engine.input().setAxisSource("Mouse X", "drag", dragging);
      cameras[1]->setLocalPosition(cameras[1]->localPosition());  // worked out afresh
      // Taken after the push and before the frame, so that only a write made during the frame
      // raises it.
      const uint32_t version = cameras[0]->transformVersion();
      engine.fixedFrame();
      passedOver += cameras[0]->transformVersion() == version;
      ASSERT_EQ(cameras[0]->localRotation(), cameras[1]->localRotation()) << "frame " << frame;
    }
    // Guards against a pass that proves nothing: had no frame been passed over, both cameras would
    // agree trivially.
    EXPECT_GT(passedOver, 500);  // the settled camera did pass frames over
    engine.scenes().unloadAll();
  }
}

}  // namespace
