/*
 * Checks which camera findView picks as cameras drop out one by one: first the deeper one, then
 * the other, then none, when the result is empty.
 */
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/camera/Camera.h"
#include "render/Renderer.h"

class RendererViewTest : public testing_support::EngineFixture {};

TEST_F(RendererViewTest, TheEnabledCameraOfHighestDepthIsTheViewAndNoCameraMeansNoWorld) {
  auto& scene = loadScene("Cameras", [](platform::Scene& s) {
    s.createObject("Menu");
    auto& low = s.createObject("FootCamera");
    low.setPosition({1, 2, 3});
    low.addComponent<platform::Camera>().depth = 0;
    auto& high = s.createObject("VehicleCamera");
    high.setPosition({7, 8, 9});
    high.addComponent<platform::Camera>().depth = 1;
  });
  step();
  auto view = render::findView(scene);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->eye, glm::vec3(7, 8, 9));
  EXPECT_EQ(view->view, scene.find("VehicleCamera")->getComponent<platform::Camera>()->viewMatrix());

  // Two ways to drop out are covered: here the component is disabled while its object stays
  // active, and further down the object itself is made inactive.
  scene.find("VehicleCamera")->getComponent<platform::Camera>()->setEnabled(false);
  EXPECT_EQ(render::findView(scene)->eye, glm::vec3(1, 2, 3));

  scene.find("FootCamera")->setActive(false);
  EXPECT_FALSE(render::findView(scene));  // the frame shows the clear colour and the UI only
}
