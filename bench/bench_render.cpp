#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>

#include "content/Scenes.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/services/FakeAdService.h"
#include "platform/ui/UiSystem.h"
#include "platform/visual/CarVisual.h"
#include "platform/visual/Figure.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/Palette.h"
#include "render/EglContext.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "render/ViewVolume.h"
#include "state/GameConstants.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

/// The gameplay scene of level 1 in play, drawn offscreen at 1280x720 with Mesa (llvmpipe
/// here: the CPU draws). Skipped where no GLES 3 context can be had.
struct DrawnGame {
  render::EglContext context;
  render::OffscreenTarget target;
  render::Renderer renderer;
  platform::Engine engine;
  platform::FakeAdService ads{engine.events()};
  platform::RecordingMixer mixer;
  platform::UiSystem ui{engine};

  /// False, with the benchmark skipped, when there is no context to draw with.
  bool start(benchmark::State& state) {
    std::string error;
    if (!context.create(error) || !target.create(kWidth, kHeight, error) || !renderer.init(error)) {
      state.SkipWithError(("no offscreen GLES 3 context: " + error).c_str());
      return false;
    }
    engine.services().ads = &ads;
    engine.services().audio = &mixer;
    engine.addSystem(ui);
    engine.screen() = {kWidth, kHeight};
    content::registerScenes(engine.scenes());
    GameConstants::levelNo = 1;
    engine.scenes().loadNow(content::kGamePlayScene);
    for (int i = 0; i < 30; ++i) step();
    ui.click("OkObjectiveButton");  // the level runs: countdown, HUD, no dialog
    for (int i = 0; i < 30; ++i) step();
    return true;
  }
  void step() { engine.fixedFrame(); }
  void draw() {
    target.bind();
    renderer.drawFrame(engine, kWidth, kHeight);
    glFinish();  // the frame is drawn, not only queued
  }
  ~DrawnGame() {
    engine.scenes().unloadAll();
    GameConstants::ResetForTests();
  }
};

void report(benchmark::State& state, const render::Renderer& r) {
  state.counters["draw_calls"] = r.stats().drawCalls;
  state.counters["instances"] = double(r.stats().instances);
  state.counters["drawn"] = double(r.stats().instancesDrawn);
  state.counters["ui_vertices"] = double(r.stats().uiVertices);
  state.counters["figures_posed"] = double(r.stats().figuresPosed);
}

void BM_RenderGamePlayFrame(benchmark::State& state) {
  DrawnGame game;
  if (!game.start(state)) return;
  for (auto _ : state) game.draw();
  report(state, game.renderer);
}
BENCHMARK(BM_RenderGamePlayFrame)->Unit(benchmark::kMillisecond);

// The renderer's walk over level 1's city for what to draw, without the drawing. The index of
// drawn components is kept while the scene's structure stands, so a frame asks no component
// what it is; `anew` finds every one again each frame, as frames did before the index was kept
// (and as the frame after a change of structure does).
// `inSight`: figures are posed only when the frame's camera or map may show them, as a drawn
// frame does; else every figure in the city is posed.
void collectLevelOne(benchmark::State& state, bool anew, bool inSight) {
  DrawnGame game;
  if (!game.start(state)) return;
  game.draw();  // the frame's view and maps
  const platform::Scene& scene = *game.engine.scenes().activeScene();
  render::DrawableIndex index;
  render::WorldBatch batch;
  const std::span<const render::ViewVolume> sight =
      inSight ? game.renderer.lastSight() : std::span<const render::ViewVolume>();
  for (auto _ : state) {
    if (anew) index.clear();
    index.update(scene);
    render::collectWorld(index, batch, sight);
    benchmark::DoNotOptimize(batch.meshes.data());
  }
  state.counters["objects"] = double(scene.objects().size());
  state.counters["drawn_components"] = double(index.drawables().size());
  state.counters["instances"] = double(batch.instanceCount());
  state.counters["figures"] = double(batch.figures);
  state.counters["figures_posed"] = double(batch.figuresPosed);
}
void BM_CollectWorldLevelOne(benchmark::State& state) { collectLevelOne(state, false, false); }
BENCHMARK(BM_CollectWorldLevelOne)->Unit(benchmark::kMicrosecond);
void BM_CollectWorldLevelOneInSight(benchmark::State& state) { collectLevelOne(state, false, true); }
BENCHMARK(BM_CollectWorldLevelOneInSight)->Unit(benchmark::kMicrosecond);
void BM_CollectWorldLevelOneAskingEveryComponent(benchmark::State& state) { collectLevelOne(state, true, false); }
BENCHMARK(BM_CollectWorldLevelOneAskingEveryComponent)->Unit(benchmark::kMicrosecond);

// What a player waits for each frame: the game's frame and its drawing together.
void BM_GameAndRenderFrame(benchmark::State& state) {
  DrawnGame game;
  if (!game.start(state)) return;
  const uint64_t walksBefore = game.renderer.drawables().walks();
  for (auto _ : state) {
    game.step();
    game.draw();
  }
  report(state, game.renderer);
  // Steady play changes no structure: the index of drawn components is walked for nearly none.
  state.counters["scene_walks_per_frame"] =
      benchmark::Counter(double(game.renderer.drawables().walks() - walksBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameAndRenderFrame)->Unit(benchmark::kMillisecond);

// A city block of 3000 parts and 40 people and cars under one camera: a handful of draws.
void BM_RenderCityBlockOf3000Parts(benchmark::State& state) {
  DrawnGame game;
  if (!game.start(state)) return;
  game.engine.scenes().registerScene("Block", [](platform::Scene& s) {
    auto& camera = s.createObject("Camera");
    camera.setPosition({0, 14, -30});
    camera.lookAt({0, 0, 20});
    camera.addComponent<platform::Camera>();
    s.createObject("Ground").addComponent<platform::MeshRenderer>(platform::MeshShape::Plane, platform::palette::kGrass,
                                                                   glm::vec3(300, 1, 300));
    for (int i = 0; i < 3000; ++i) {
      auto& part = s.createObject("Part");
      part.setPosition({float(i % 50) * 2.0f - 50.0f, 0, float(i / 50) * 2.0f});
      // Mostly boxes (walls, windows, kerbs), some poles, trees and lamps.
      static constexpr platform::MeshShape kShapes[] = {
          platform::MeshShape::Box,      platform::MeshShape::Box,      platform::MeshShape::Box,
          platform::MeshShape::Box,      platform::MeshShape::Box,      platform::MeshShape::Box,
          platform::MeshShape::Cylinder, platform::MeshShape::Cylinder, platform::MeshShape::Cone,
          platform::MeshShape::Sphere};
      const auto shape = kShapes[i % 10];
      part.addComponent<platform::MeshRenderer>(shape, platform::palette::kBuildingCream, glm::vec3(1.2f, 1.0f + float(i % 7), 1.2f),
                                                glm::vec3(0, 0.5f + float(i % 7) * 0.5f, 0));
    }
    for (int i = 0; i < 20; ++i) {
      s.createObject("Walker").addComponent<platform::Figure>().gameObject().setPosition({float(i) - 10.0f, 0, -4});
      s.createObject("Car").addComponent<platform::CarVisual>().gameObject().setPosition({float(i) * 5.0f - 50.0f, 0, -10});
    }
  });
  game.engine.scenes().loadNow("Block");
  game.step();
  for (auto _ : state) game.draw();
  report(state, game.renderer);
}
BENCHMARK(BM_RenderCityBlockOf3000Parts)->Unit(benchmark::kMillisecond);

}  // namespace
