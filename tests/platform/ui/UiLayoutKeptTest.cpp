#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

class UiLayoutKeptTest : public testing_support::EngineFixture {
 public:
  ~UiLayoutKeptTest() override {
    engine->scenes().unloadAll();
    engine->removeSystem(ui);
  }

  GameObject* anyObject(Scene& scene) {
    const auto& all = scene.objects();
    return all.empty() ? nullptr : all[rng() % all.size()].get();
  }
  // An element with a picture, somewhere in the scene, now and then a canvas of its own.
  GameObject& addElement(Scene& scene) {
    GameObject* parent = rng() % 4 ? anyObject(scene) : nullptr;
    GameObject& o = scene.createObject("e" + std::to_string(made++), parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.sizeDelta = {float(20 + rng() % 200), float(20 + rng() % 200)};
    rt.setAnchoredPosition({float(int(rng() % 400) - 200), float(int(rng() % 400) - 200)});
    o.addComponent<Image>();
    if (!parent || rng() % 3 == 0) o.addComponent<Canvas>().sortOrder = int(rng() % 4);
    return o;
  }
  // One change of the kind a game makes between frames.
  void change(Scene& scene) {
    GameObject* o = anyObject(scene);
    switch (rng() % 7) {
      case 0: addElement(scene); break;
      case 1:
        if (o && !o->getComponent<Canvas>()) o->addComponent<Canvas>().sortOrder = int(rng() % 4);
        break;
      case 2:
        if (GameObject* p = anyObject(scene); o && p && p != o && !p->isChildOf(*o)) o->setParent(rng() % 3 ? p : nullptr);
        break;
      case 3:
        if (o) o->setActive(!o->activeSelf());
        break;
      case 4:
        if (o)
          if (auto* canvas = o->getComponent<Canvas>()) canvas->sortOrder = int(rng() % 4);
        break;
      case 5:
        if (o && rng() % 4 == 0) scene.destroy(*o);
        break;
      default:
        if (o && !o->parent() && rng() % 4 == 0) engine->scenes().markPersistent(*o);
        break;
    }
  }

  UiSystem ui{*engine};
  std::mt19937 rng;
  int made = 0;
};

// The canvases found once are kept between layouts; whatever the game does to its objects, the
// layout must be the one a walk of every object of the live scenes finds.
TEST_F(UiLayoutKeptTest, TheLayoutFollowsCanvasesComingGoingMovingAndReordered) {
  engine->addSystem(ui);
  for (unsigned seed = 1; seed <= 6; ++seed) {
    rng.seed(seed);
    const std::string name = "Ui" + std::to_string(seed);
    Scene& scene = loadScene(name, [this](Scene& s) {
      for (int i = 0; i < 6; ++i) addElement(s);
    });
    for (int frame = 0; frame < 120; ++frame) {
      for (int k = int(rng() % 3); k > 0; --k) change(scene);
      if (rng() % 2) step();
      const std::vector<UiElement> kept = ui.layout();
      const std::vector<UiElement> walked = UiSystem(*engine).layout();
      ASSERT_EQ(kept.size(), walked.size()) << "seed " << seed << " frame " << frame;
      for (size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(kept[i].object, walked[i].object) << "seed " << seed << " frame " << frame << " element " << i;
        ASSERT_EQ(kept[i].rect.min, walked[i].rect.min);
        ASSERT_EQ(kept[i].rect.max, walked[i].rect.max);
      }
    }
  }
}

// A first scene built in pieces over several frames, the layout asked for on each of them: the
// canvases are there from the frame the scene goes live.
TEST_F(UiLayoutKeptTest, AFirstSceneBuiltOverSeveralFramesShowsItsCanvasesOnceLive) {
  engine->addSystem(ui);
  engine->scenes().registerPiecedScene("Menu", [this] {
    platform::ScenePieces pieces;
    for (int i = 0; i < 3; ++i) pieces.push_back([this](Scene& s) { addElement(s); });
    return pieces;
  });
  engine->scenes().setBuildBudget(std::chrono::microseconds(1));
  engine->scenes().loadScene("Menu");
  EXPECT_TRUE(ui.layout().empty());
  for (int frame = 0; frame < 8; ++frame) {
    step();
    const bool live = engine->scenes().activeScene() != nullptr;
    const size_t shown = ui.layout().size();
    EXPECT_EQ(shown, UiSystem(*engine).layout().size()) << "frame " << frame;
    EXPECT_EQ(shown > 0, live) << "frame " << frame;
  }
  ASSERT_NE(engine->scenes().activeScene(), nullptr);
}

}  // namespace
