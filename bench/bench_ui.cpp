/*
 * Times the UI's layout and its hit test on a HUD that shares a scene with thousands of objects
 * that have no UI parts. Both benchmarks load the same scene once and then call the UiSystem
 * directly, without running engine frames.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

/// A city of 5,000 plain objects and a HUD of 10 panels with 8 buttons and a text each.
void buildCityWithHud(platform::Scene& s) {
  // These stand outside the canvas and get no components here; they only make the scene large.
  for (int i = 0; i < 5000; ++i) s.createObject("Part" + std::to_string(i));
  auto& canvas = s.createObject("Canvas");
  canvas.addComponent<platform::Canvas>();
  for (int p = 0; p < 10; ++p) {
    auto& panel = s.createObject("Panel" + std::to_string(p), &canvas);
    auto& pr = panel.addComponent<platform::RectTransform>();
    // Each panel spans a tenth of the width: p = 3 runs from 0.3 to 0.4, so the ten stand side by
    // side.
    pr.anchorMin = {0.1f * float(p), 0.0f};
    pr.anchorMax = {0.1f * float(p + 1), 1.0f};
    pr.sizeDelta = {0, 0};
    for (int b = 0; b < 8; ++b) {
      auto& o = s.createObject("Button" + std::to_string(p * 8 + b), &panel);
      auto& r = o.addComponent<platform::RectTransform>();
      // Offsets run from -300 to 260 in steps of 80; with a height of 60 that leaves 20 between
      // buttons.
      r.setAnchoredPosition({0.0f, float(b * 80 - 300)});
      r.sizeDelta = {100, 60};
      o.addComponent<platform::Image>();
      o.addComponent<platform::Button>();
      auto& label = s.createObject("Label", &o);
      label.addComponent<platform::Text>().text = "Button";
    }
  }
}

void BM_UiLayoutOfAHudOverACity(benchmark::State& state) {
  platform::Engine engine;
  platform::UiSystem ui(engine);
  engine.scenes().registerScene("Bench", buildCityWithHud);
  engine.scenes().loadNow("Bench");
  // DoNotOptimize keeps the compiler from dropping a result that nothing else reads.
  for (auto _ : state) benchmark::DoNotOptimize(ui.layout());
}
BENCHMARK(BM_UiLayoutOfAHudOverACity);

void BM_UiHitTestOverACity(benchmark::State& state) {
  platform::Engine engine;
  platform::UiSystem ui(engine);
  engine.scenes().registerScene("Bench", buildCityWithHud);
  engine.scenes().loadNow("Bench");
  for (auto _ : state) benchmark::DoNotOptimize(ui.hitTest({700.0f, 400.0f}));
}
BENCHMARK(BM_UiHitTestOverACity);

}  // namespace
