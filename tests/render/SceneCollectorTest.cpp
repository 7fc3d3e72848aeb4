#include <gtest/gtest.h>

#include <random>
#include <span>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "common/EngineFixture.h"
#include "platform/visual/CarVisual.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Figure.h"
#include "platform/visual/MeshRenderer.h"
#include "render/SceneCollector.h"
#include "render/ViewVolume.h"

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

namespace {

// What `volume` lets through of each shape's list, in order: what the world pass draws.
std::vector<render::Instance> seenOf(const std::vector<render::Instance>& list, std::span<const render::ViewVolume> sight) {
  std::vector<render::Instance> seen;
  for (const auto& inst : list)
    for (const auto& volume : sight)
      if (volume.sees(inst)) {
        seen.push_back(inst);
        break;
      }
  return seen;
}

}  // namespace

// Figures nobody can see are not posed, and that changes nothing that is drawn: through every
// view, the parts that show are the same, in the same order, as when every figure is posed.
// Figures stand, walk, lie, are scaled, ride under turned parents and under a shear.
TEST_F(SceneCollectorTest, FiguresOutOfSightAreNotPosedAndWhatShowsIsTheSame) {
  std::mt19937 random(17);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
  auto& scene = loadScene("Crowd", [&](platform::Scene& s) {
    for (int i = 0; i < 80; ++i) {
      platform::GameObject* parent = nullptr;
      if (i % 4 == 0) {  // a stretched parent, its child turned: the child's world has a shear
        parent = &s.createObject("Stretched");
        parent->setLocalScale({1.0f, 4.0f, 0.25f});
        parent->setPosition({uniform(-60, 60), 0, uniform(-60, 60)});
      }
      auto& o = s.createObject("Walker", parent);
      o.setLocalPosition(parent ? glm::vec3(0.5f, 0, 0) : glm::vec3(uniform(-90, 90), 0, uniform(-90, 90)));
      o.setLocalRotation(parent ? glm::angleAxis(0.785f, glm::vec3(1, 0, 0))
                                : glm::angleAxis(uniform(0, 6.3f), glm::vec3(0, 1, 0)) *
                                      (i % 5 == 0 ? glm::angleAxis(1.57f, glm::vec3(1, 0, 0)) : glm::quat(1, 0, 0, 0)));
      if (i % 3 == 0) o.setLocalScale(glm::vec3(uniform(0.5f, 1.6f)));
      auto& figure = o.addComponent<platform::Figure>();
      figure.look.height = uniform(1.0f, 2.0f);
      figure.look.dress = i % 2 == 0;
    }
  });
  std::vector<platform::GameObject*> walkers;
  for (const auto& o : scene.objects())
    if (o->name() == "Walker") walkers.push_back(o.get());
  render::DrawableIndex index;
  index.update(scene);
  render::WorldBatch everyone, culled;
  size_t posedEveryone = 0, posedCulled = 0;
  constexpr float kAspect = 16.0f / 9.0f;
  for (int frame = 0; frame < 60; ++frame) {
    for (size_t i = 0; i < 30; ++i) walkers[i]->translate(walkers[i]->forward() * 0.03f);
    step();
    render::collectWorld(index, everyone);
    for (int look = 0; look < 6; ++look) {
      SCOPED_TRACE(testing::Message() << "frame " << frame << " look " << look);
      // Most looks put a figure just at the edge of the view, where a ball too small would
      // leave out a part that shows.
      const glm::vec3 at = walkers[size_t(uniform(0, float(walkers.size()) - 0.01f))]->position();
      std::vector<render::ViewVolume> sight;
      if (look < 4) {
        const float fov = glm::radians(uniform(30, 80));
        const float halfAcross = look % 2 ? std::atan(std::tan(fov / 2) * kAspect) : fov / 2;
        const float away = halfAcross + uniform(-0.2f, 0.2f), dist = uniform(2, 40), yaw = uniform(0, 6.3f);
        const glm::vec3 eye = at + glm::vec3(std::sin(yaw), 0, std::cos(yaw)) * dist + glm::vec3(0, uniform(0.5f, 6), 0);
        const glm::vec3 toward = glm::normalize(at - eye);
        // Turned away from the figure by `away`: across the view, or up and down.
        const glm::vec3 axis = look % 2 ? glm::vec3(0, 1, 0) : glm::normalize(glm::cross(toward, glm::vec3(0, 1, 0)));
        const glm::vec3 ahead = glm::angleAxis(look < 2 ? away : -away, axis) * toward;
        const glm::mat4 viewProj =
            glm::perspective(fov, kAspect, 0.3f, 300.0f) * glm::lookAt(eye, eye + ahead, glm::vec3(0, 1, 0));
        sight.emplace_back(viewProj, eye, look == 3 ? dist + uniform(-1.5f, 1.5f) : 260.0f);
      } else {
        // The map's look straight down, its edge by the figure; with the camera's view or alone.
        const glm::vec3 centre = at + glm::vec3(look == 4 ? 70.0f + uniform(-2, 2) : 0.0f, 0,
                                                look == 5 ? 50.0f + uniform(-2, 2) : 0.0f);
        const glm::vec3 eye = centre + glm::vec3(0, 120, 0);
        sight.emplace_back(glm::ortho(-70.0f, 70.0f, -50.0f, 50.0f, 1.0f, 180.0f) *
                               glm::lookAt(eye, centre, glm::vec3(0, 0, 1)),
                           eye, 1e6f);
        if (look == 5)
          sight.emplace_back(glm::perspective(1.0f, kAspect, 0.3f, 300.0f) *
                                 glm::lookAt(at, at + glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)),
                             at, 200.0f);
      }
      render::collectWorld(index, culled, sight);
      for (size_t s = 0; s < everyone.meshes.size(); ++s) {
        posedEveryone += everyone.meshes[s].size();
        posedCulled += culled.meshes[s].size();
        const auto want = seenOf(everyone.meshes[s], sight), got = seenOf(culled.meshes[s], sight);
        ASSERT_EQ(got.size(), want.size()) << "shape " << s;
        for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i].model, want[i].model) << "shape " << s << " " << i;
      }
      // Shadows are cheap and may show when their figure does not: all of them, as before.
      ASSERT_EQ(culled.shadows.size(), everyone.shadows.size());
    }
  }
  EXPECT_LT(posedCulled, posedEveryone / 2);  // most of the crowd is out of any one view
}
