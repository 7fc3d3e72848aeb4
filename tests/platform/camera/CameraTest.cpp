/*
 * Projects known world points through a camera and compares the results with values worked out by
 * hand or taken from the camera's own matrices. The fixture sets the screen to 1280 by 720 before
 * it loads the camera's scene, so the aspect and the pixel positions are known. In the results x
 * and y run from the bottom left, and z is the depth along the view direction.
 */
#include "platform/camera/Camera.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

using platform::Camera;
using platform::GameObject;

namespace {

class CameraTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    engine->screen() = {1280, 720};
    loadScene("Cam", [this](platform::Scene& s) {
      camObject = &s.createObject("Camera");
      camera = &camObject->addComponent<Camera>();
    });
  }
  GameObject* camObject = nullptr;
  Camera* camera = nullptr;
};

void expectNear(glm::vec3 got, glm::vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(CameraTest, ViewportPointsOfAForwardCamera) {
  // Half the vertical field is 30 degrees, so at depth 10 the view reaches about 5.77 up and,
  // times 16/9, about 10.26 to the side. Points at those offsets must land on the viewport's
  // edges. The field of view is not set here, so this rests on the camera's default.
  const float halfHeight = std::tan(glm::radians(30.0f)) * 10.0f;  // at 10 units, fov 60
  const float halfWidth = halfHeight * 1280.0f / 720.0f;
  struct Case {
    glm::vec3 world;
    glm::vec3 viewport;
  } cases[] = {
      {{0, 0, 10}, {0.5f, 0.5f, 10}},
      {{halfWidth, 0, 10}, {1.0f, 0.5f, 10}},
      {{-halfWidth, halfHeight, 10}, {0.0f, 1.0f, 10}},
      {{0, -halfHeight, 10}, {0.5f, 0.0f, 10}},
  };
  for (const auto& c : cases) expectNear(camera->worldToViewportPoint(c.world), c.viewport);
}

TEST_F(CameraTest, APointBehindTheCameraHasNegativeDepth) {
  camObject->setPosition({5, 1, 5});
  camObject->setEulerAngles({0, 90, 0});  // looking along +X
  // The depths are -5, -1 and -0.1. The last point is far off to the side, so a depth measured as
  // distance instead of along the view would fail.
  for (glm::vec3 p : {glm::vec3(0, 1, 5), glm::vec3(4, 1, 5), glm::vec3(4.9f, 50, -100)}) {
    const glm::vec3 v = camera->worldToViewportPoint(p);
    EXPECT_LT(v.z, 0.0f) << p.x << "," << p.y << "," << p.z;
    EXPECT_LT(camera->worldToScreenPoint(p).z, 0.0f);
  }
  EXPECT_NEAR(camera->worldToViewportPoint({15, 1, 5}).z, 10.0f, 1e-4f);
  // In the camera plane the depth is zero and the projection stays finite.
  const glm::vec3 side = camera->worldToViewportPoint({5, 1, 8});
  EXPECT_NEAR(side.z, 0.0f, 1e-5f);
  EXPECT_TRUE(std::isfinite(side.x));
}

TEST_F(CameraTest, ScreenPointsCountPixelsFromTheBottomLeftOfTheRect) {
  camera->rect = {0.5f, 0.0f, 0.5f, 0.5f};  // bottom-right quarter
  // The rect covers x from 640 to 1280 and y from 0 to 360, so its centre is pixel 960, 180.
  const glm::vec3 centre = camera->worldToScreenPoint({0, 0, 7});
  expectNear(centre, {960.0f, 180.0f, 7.0f});
  // The quarter is as wide in proportion as the screen, so the viewport point is unchanged.
  expectNear(camera->worldToViewportPoint({0, 0, 7}), {0.5f, 0.5f, 7.0f});
}

TEST_F(CameraTest, MatricesAgreeWithTheViewportProjection) {
  camObject->setPosition({-3, 2, 4});
  camObject->setEulerAngles({20, 135, 5});
  const glm::mat4 clipFromWorld = camera->projectionMatrix() * camera->viewMatrix();
  for (glm::vec3 offset : {glm::vec3(0, 0, 5), glm::vec3(-2, 1, 12), glm::vec3(3, -2, 40)}) {
    // The offsets are in the camera's own space with positive z, so the points stay in front of it
    // however it is turned.
    const glm::vec3 p = camObject->transformPoint(offset);
    const glm::vec3 v = camera->worldToViewportPoint(p);
    ASSERT_GT(v.z, camera->nearClipPlane);
    const glm::vec4 clip = clipFromWorld * glm::vec4(p, 1.0f);
    // The projection puts the view depth into w. Dividing by it gives -1 to 1 across the view,
    // which the lines below map to the viewport's 0 to 1.
    EXPECT_NEAR(clip.w, v.z, 1e-3f);
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, v.x, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, v.y, 1e-4f);
    expectNear(camera->viewportToWorldPoint(v), p);
  }
}

}  // namespace
