/*
 * Holds a DrawableIndex kept from frame to frame to the same result as a fresh walk over the
 * scene. Both go through render::collectWorld and render::findView, and the batches and views must
 * be equal. The fixture makes random changes to the scene between comparisons; a second test
 * follows one figure through fixed steps and counts shadows. The index has to be updated after the
 * changes and before anything is collected from it.
 */
#include "render/DrawableIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/camera/Camera.h"
#include "platform/visual/BikeVisual.h"
#include "platform/visual/CarVisual.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Figure.h"
#include "platform/visual/MapLabel.h"
#include "platform/visual/MapRoute.h"
#include "platform/visual/MeshRenderer.h"
#include "render/Renderer.h"
#include "render/SceneCollector.h"

namespace {

using platform::GameObject;
using platform::MeshShape;

struct Plain : platform::Component {};  // draws nothing

// Order counts as well as content: the index must give its instances in the order of the walk. A
// failed ASSERT leaves only this helper, so the caller goes on to its next comparison.
void expectSameInstances(const std::vector<render::Instance>& kept, const std::vector<render::Instance>& walked,
                         const std::string& what) {
  ASSERT_EQ(kept.size(), walked.size()) << what;
  for (size_t i = 0; i < kept.size(); ++i) {
    ASSERT_EQ(kept[i].model, walked[i].model) << what << " " << i;
    ASSERT_EQ(kept[i].color, walked[i].color) << what << " " << i;
  }
}

void expectSameBatch(const render::WorldBatch& kept, const render::WorldBatch& walked, const std::string& when) {
  for (size_t s = 0; s < kept.meshes.size(); ++s) expectSameInstances(kept.meshes[s], walked.meshes[s], when + ", shape " + std::to_string(s));
  expectSameInstances(kept.shadows, walked.shadows, when + ", shadows");
  EXPECT_EQ(kept.lighting.sunDirection, walked.lighting.sunDirection) << when;
  EXPECT_EQ(kept.lighting.fogEnd, walked.lighting.fogEnd) << when;
  EXPECT_EQ(kept.mapRoute, walked.mapRoute) << when;
  EXPECT_EQ(kept.mapRouteColor, walked.mapRouteColor) << when;
  ASSERT_EQ(kept.mapLabels.size(), walked.mapLabels.size()) << when;
  for (size_t i = 0; i < kept.mapLabels.size(); ++i) {
    EXPECT_EQ(kept.mapLabels[i].at, walked.mapLabels[i].at) << when;
    EXPECT_EQ(kept.mapLabels[i].text, walked.mapLabels[i].text) << when;
  }
}

// A scene whose objects come, go, change parents, gain components, switch on and off and
// move, at random, frame after frame.
class DrawableIndexTest : public testing_support::EngineFixture {
 protected:
  // The random colours, points, texts and depths make it likely that a mix-up between two objects
  // shows as a difference.
  void addSomething(GameObject& o) {
    switch (pick(9)) {
      case 0: o.addComponent<platform::MeshRenderer>(MeshShape(pick(3)), glm::vec3(0.2f * float(pick(5)))); break;
      case 1: o.addComponent<platform::Figure>(); break;
      case 2: o.addComponent<platform::CarVisual>(); break;
      case 3: o.addComponent<platform::BikeVisual>(); break;
      case 4: o.addComponent<platform::MapRoute>().points = {glm::vec3(float(pick(9))), glm::vec3(1.0f)}; break;
      case 5: o.addComponent<platform::MapLabel>().text = "label " + std::to_string(pick(99)); break;
      case 6: o.addComponent<platform::Environment>().fogEnd = float(100 + pick(100)); break;
      case 7: o.addComponent<platform::Camera>().depth = float(pick(3)); break;
      default: o.addComponent<Plain>(); break;
    }
  }
  // Null means that the scene is empty or that the object picked is already waiting to be
  // destroyed; change() then skips the step or, where a parent is wanted, uses none.
  GameObject* anyObject(platform::Scene& scene) {
    const auto& objects = scene.objects();
    if (objects.empty()) return nullptr;
    GameObject* o = objects[size_t(pick(int(objects.size())))].get();
    return o->destroyPending() ? nullptr : o;
  }
  void change(platform::Scene& scene) {
    GameObject* o = anyObject(scene);
    GameObject* other = anyObject(scene);
    switch (pick(8)) {
      case 0:
      // About half of the new objects are made without a parent, and more when other is null.
      case 1: addSomething(scene.createObject("Made", pick(2) ? other : nullptr)); break;
      case 2:
        if (o) addSomething(*o);
        break;
      case 3:
        // A null other makes the object a root. The checks keep an object from going under itself
        // or under its own child, which would close a loop.
        if (o && other != o && (!other || !other->isChildOf(*o))) o->setParent(other);
        break;
      case 4:
        // With the extra one in three, at most one change in 24 destroys something, against six in
        // 24 that make an object, so the scene does not run empty.
        if (o && pick(3) == 0) scene.destroy(*o);
        break;
      case 5:
        if (o) o->setActive(!o->activeSelf());
        break;
      case 6:
        // An object without components is skipped because pick(0) would ask for a range from 0 to
        // -1.
        if (o && o->componentCount() > 0) {
          platform::Component& c = o->componentAt(size_t(pick(int(o->componentCount()))));
          c.setEnabled(!c.enabled());
        }
        break;
      default:
        if (o) o->setLocalPosition(glm::vec3(float(pick(20)), 0.0f, float(pick(20))));
        break;
    }
  }
  void expectKeptIndexDrawsAsAWalk(platform::Scene& scene, const std::string& when) {
    kept.update(scene);
    render::collectWorld(kept, keptBatch);
    render::collectWorld(scene, walkedBatch);
    expectSameBatch(keptBatch, walkedBatch, when);
    const auto keptView = render::findView(kept), walkedView = render::findView(scene);
    // Asserted first, so that walkedView holds a value whenever keptView does and both can be read
    // below.
    ASSERT_EQ(keptView.has_value(), walkedView.has_value()) << when;
    if (keptView) {
      EXPECT_EQ(keptView->view, walkedView->view) << when;
    }
  }
  // Gives 0 to n - 1, so n must be at least 1.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  // The fixed seed makes a run repeatable with the same standard library, and each test starts
  // from it afresh with its own fixture.
  std::mt19937 random{23};
  render::DrawableIndex kept;
  render::WorldBatch keptBatch, walkedBatch;
};

TEST_F(DrawableIndexTest, AKeptIndexDrawsWhatAWalkOverTheSceneDrawsWhateverChanges) {
  // The same index goes on from the first scene to the second, so anything it wrongly held on to
  // from the first would show up as a difference.
  for (const char* name : {"First", "Second"}) {
    platform::Scene& scene = loadScene(name, [this](platform::Scene& s) {
      for (int i = 0; i < 30; ++i) addSomething(s.createObject("Built"));
    });
    step();
    for (int frame = 0; frame < 400; ++frame) {
      // Between none and three changes, so frames in which nothing changed are compared too.
      const int changes = pick(4);
      for (int i = 0; i < changes; ++i) change(scene);
      // Compared once with the changes just made and objects still waiting to be destroyed, and
      // again after the step has run.
      expectKeptIndexDrawsAsAWalk(scene, std::string(name) + ", frame " + std::to_string(frame) + " before its end");
      step();
      expectKeptIndexDrawsAsAWalk(scene, std::string(name) + ", frame " + std::to_string(frame));
      // The helpers' ASSERTs do not end this test, so it stops here instead of reporting the same
      // difference for the remaining frames.
      if (HasFailure()) return;
    }
    // Two empty batches would also agree, so the last one must hold something.
    EXPECT_GT(keptBatch.instanceCount(), 0u) << "something was drawn";
  }
}

// A seated figure's shadow is left to its vehicle: that follows the figure into and out of cars
// and bikes, and the vehicle's look coming later.
TEST_F(DrawableIndexTest, AFigureUnderAVehicleCastsNoShadowOfItsOwnAsItGetsInAndOut) {
  platform::Scene& scene = loadScene("Street", [](platform::Scene& s) {
    s.createObject("Car").addComponent<platform::CarVisual>();
    s.createObject("Bike");
    s.createObject("Rider").addComponent<platform::Figure>();
  });
  step();
  GameObject& rider = *scene.find("Rider");
  // Each step starts from where the one before it left the scene, so their order matters. The last
  // two counts are both 2 for different reasons: first the car and the rider, whose parent has no
  // look yet, then the car and the bike, with the rider's own shadow gone.
  const struct {
    const char* title;
    void (*move)(platform::Scene&, GameObject&);
    size_t shadows;  // the car's, the bike's once it is one, and the rider's on foot
  } steps[] = {
      {"on foot beside a car", [](platform::Scene&, GameObject&) {}, 2},
      {"in the car", [](platform::Scene& s, GameObject& r) { r.setParent(s.find("Car")); }, 1},
      {"out again", [](platform::Scene&, GameObject& r) { r.setParent(nullptr); }, 2},
      {"on an object with no look yet", [](platform::Scene& s, GameObject& r) { r.setParent(s.find("Bike")); }, 2},
      {"which becomes a bike",
       [](platform::Scene& s, GameObject&) { s.find("Bike")->addComponent<platform::BikeVisual>(); }, 2},
  };
  for (const auto& st : steps) {
    st.move(scene, rider);
    step();
    // The index is the same one throughout, so it has to notice a new parent, and a look added to
    // the parent while the rider itself stays unchanged.
    kept.update(scene);
    render::collectWorld(kept, keptBatch);
    EXPECT_EQ(keptBatch.shadows.size(), st.shadows)
        << st.title;
  }
}

}  // namespace
