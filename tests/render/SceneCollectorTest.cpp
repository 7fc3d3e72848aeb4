#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/visual/CarVisual.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Figure.h"
#include "platform/visual/MeshRenderer.h"
#include "render/SceneCollector.h"

using platform::MeshShape;

class SceneCollectorTest : public testing_support::EngineFixture {};

TEST_F(SceneCollectorTest, ACityBlockOfThousandsOfPartsIsOneListPerShape) {
  auto& scene = loadScene("Block", [](platform::Scene& s) {
    for (int i = 0; i < 3000; ++i) {
      auto& o = s.createObject("Part");
      o.setPosition({float(i % 60), 0, float(i / 60)});
      o.addComponent<platform::MeshRenderer>(i % 3 ? MeshShape::Box : MeshShape::Cylinder, glm::vec3(0.5f));
    }
    s.createObject("Hidden").addComponent<platform::MeshRenderer>(MeshShape::Sphere, glm::vec3(1));
    s.find("Hidden")->setActive(false);
    s.createObject("Off").addComponent<platform::MeshRenderer>(MeshShape::Cone, glm::vec3(1)).setEnabled(false);
  });
  step();
  render::WorldBatch batch;
  render::collectWorld(scene, batch);
  EXPECT_EQ(batch.meshes[size_t(MeshShape::Box)].size(), 2000u);
  EXPECT_EQ(batch.meshes[size_t(MeshShape::Cylinder)].size(), 1000u);
  EXPECT_TRUE(batch.meshes[size_t(MeshShape::Sphere)].empty());  // inactive object
  EXPECT_TRUE(batch.meshes[size_t(MeshShape::Cone)].empty());    // disabled component
  // The 61st part stands at x 0, z 1: its unit shape is moved there.
  EXPECT_EQ(glm::vec3(batch.meshes[size_t(MeshShape::Box)][40].model[3]), glm::vec3(61 % 60, 0, 61 / 60));
}

TEST_F(SceneCollectorTest, CarsAndPeopleCastShadowsAndTheOpenDoorIsDrawnWhereItsObjectIs) {
  auto& scene = loadScene("Street", [](platform::Scene& s) {
    auto& car = s.createObject("Car");
    car.setPosition({5, 0, 0});
    auto& visual = car.addComponent<platform::CarVisual>();
    auto& door = s.createObject("Door", &car);
    door.setLocalPosition(visual.doorHinge());
    door.setLocalRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)));
    visual.door = &door;
    auto& driver = s.createObject("Driver", &car);  // seated in the car: the car's shadow is enough
    driver.addComponent<platform::Figure>();
    s.createObject("Walker").addComponent<platform::Figure>();
    s.createObject("Sky").addComponent<platform::Environment>().fogEnd = 99.0f;
  });
  step();
  render::WorldBatch batch;
  render::collectWorld(scene, batch);
  EXPECT_EQ(batch.shadows.size(), 2u);
  EXPECT_FLOAT_EQ(batch.lighting.fogEnd, 99.0f);

  // The door panel's far edge swings out to the car's left (-X) when the door object turns.
  const glm::mat4 doorWorld = scene.find("Door")->localToWorld();
  bool panelFound = false;
  for (const auto& inst : batch.meshes[size_t(MeshShape::Box)]) {
    const glm::vec3 centre(inst.model[3]);
    const glm::vec3 local = glm::vec3(glm::inverse(doorWorld) * glm::vec4(centre, 1));
    if (glm::length(local - glm::vec3(-0.03f, local.y, local.z)) < 1e-3f && local.z < -0.3f) {
      panelFound = true;
      EXPECT_LT(centre.x, 5.0f - 0.9f - 0.3f);
    }
  }
  EXPECT_TRUE(panelFound);
}
