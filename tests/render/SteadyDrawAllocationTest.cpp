#include <gtest/gtest.h>

#include <string>

#include "common/GamePlayFixture.h"
#include "common/SharedGlContext.h"
#include "render/OffscreenTarget.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "render/Renderer.h"
#include "support/AllocationCounter.h"

namespace {

using testing_support::AllocationCounter;

// Drawing a steady frame allocates nothing on the game's thread: text layout, UI batches and the
// world's instance lists reuse their buffers. Drawn offscreen, small; skipped where no GLES 3
// context can be had.
class SteadyDrawAllocationTest : public testing_support::GamePlayFixture {
 protected:
  static constexpr int kWidth = 320, kHeight = 180;
  static constexpr int kWarmUpFrames = 10;
  static constexpr int kCountedFrames = 60;

  void SetUp() override {
    std::string error;
    if (!testing_support::sharedGlContext(error) || !target.create(kWidth, kHeight, error) || !renderer.init(error))
      GTEST_SKIP() << "no offscreen GLES 3 context: " << error;
    engine->screen() = {kWidth, kHeight};
  }
  void frame() {
    step();
    target.bind();
    renderer.drawFrame(*engine, kWidth, kHeight);
  }
  void expectNoAllocationWhileDrawing(const std::string& what) {
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    AllocationCounter counter;
    for (int i = 0; i < kCountedFrames; ++i) frame();
    EXPECT_EQ(counter.count(), 0u) << what << ": " << counter.bytes() << " bytes over " << kCountedFrames
                                   << " drawn frames";
    EXPECT_GT(renderer.stats().uiVertices, 0u) << what << ": the frame drew no interface";
  }

  render::OffscreenTarget target;
  render::Renderer renderer;
};

TEST_F(SteadyDrawAllocationTest, ALevelInPlayTheObjectiveAndTheMenuDrawWithoutAllocating) {
  startLevel(1);
  expectNoAllocationWhileDrawing("objective dialog");
  ASSERT_TRUE(click("OkObjectiveButton"));
  expectNoAllocationWhileDrawing("level in play");
  ASSERT_TRUE(engine->scenes().loadNow(content::kMainMenuScene));
  expectNoAllocationWhileDrawing("main menu");
}

// A full-screen ad over the level, with the banner, draws without allocating too.
TEST_F(SteadyDrawAllocationTest, AnAdOnScreenDrawsWithoutAllocating) {
  platform::AdNetworkSettings settings;
  settings.initDelay = 0.1;
  settings.loadLatencyMin = settings.loadLatencyMax = 0.1;
  settings.fillRate = 1.0;
  settings.displayFailureRate = 0.0;
  settings.interstitialSeconds = 100.0;  // on screen for all the frames counted
  platform::SimulatedAdNetwork network(engine->events(), engine->time(), settings);
  engine->addSystem(network);
  startLevel(1);
  network.initializeSdk();
  step(12);
  network.loadInterstitial("inter");
  network.createBanner("banner", platform::BannerPosition::TopCenter);
  network.showBanner("banner");
  step(12);
  network.showInterstitial("inter", "level", "");
  step(2);
  ASSERT_TRUE(network.overlay().fullScreen);
  ASSERT_TRUE(network.overlay().banner);
  expectNoAllocationWhileDrawing("interstitial and banner");
  engine->scenes().unloadAll();
  engine->removeSystem(network);
  network.stop();
}

}  // namespace
