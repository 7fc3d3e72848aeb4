#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GamePlayFixture.h"
#include "common/SharedGlContext.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"

namespace {

// A renderer started with the interface only (the window's first frame comes sooner) makes the
// world's programs when a frame first has a world, and draws that frame as a whole one would.
class RendererInitTest : public testing_support::GamePlayFixture {
 protected:
  static constexpr int kWidth = 160, kHeight = 90;

  void SetUp() override {
    std::string error;
    if (!testing_support::sharedGlContext(error) || !target.create(kWidth, kHeight, error))
      GTEST_SKIP() << "no offscreen GLES 3 context: " << error;
    engine->screen() = {kWidth, kHeight};
  }
  std::vector<unsigned char> draw(render::Renderer& renderer) {
    target.bind();
    renderer.drawFrame(*engine, kWidth, kHeight);
    return target.readPixels();
  }

  render::OffscreenTarget target;
};

TEST_F(RendererInitTest, TheInterfaceAloneMakesTheWorldWithTheFirstFrameThatHasOne) {
  playLevel(1);
  step(30);
  render::Renderer whole, interfaceFirst;
  std::string error;
  ASSERT_TRUE(whole.init(error)) << error;
  ASSERT_TRUE(interfaceFirst.initInterface(error)) << error;
  const std::vector<unsigned char> expected = draw(whole);
  ASSERT_TRUE(whole.stats().world);
  EXPECT_EQ(draw(interfaceFirst), expected);
  EXPECT_TRUE(interfaceFirst.stats().world);
  EXPECT_TRUE(interfaceFirst.initWorld(error)) << "made once, ready after: " << error;
}

}  // namespace
