/*
 * Draws one frozen moment of a level with renderers prepared in different ways and compares the
 * pixels. A fully initialised renderer gives the expected picture; each case then prepares a new
 * one, with some or all of the world's programs left for drawFrame to make. The game is stepped
 * only before the first drawing, so a difference in the pixels comes from the renderer and not
 * from the scene.
 */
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
  // Binds the target before drawing, so the frame lands in the pixels read back. It does not step
  // the engine, which lets several renderers draw the same moment.
  std::vector<unsigned char> draw(render::Renderer& renderer) {
    target.bind();
    renderer.drawFrame(*engine, kWidth, kHeight);
    return target.readPixels();
  }

  render::OffscreenTarget target;
};

// However the programs were handed to the driver and checked, the level's frame is drawn alike.
TEST_F(RendererInitTest, EveryWayOfMakingTheProgramsDrawsTheSameFrame) {
  playLevel(1);
  step(30);
  render::Renderer whole;
  std::string error;
  ASSERT_TRUE(whole.init(error)) << error;
  const std::vector<unsigned char> expected = draw(whole);
  // Without a world in the expected picture, the comparisons below could match on the interface
  // alone.
  ASSERT_TRUE(whole.stats().world);

  const struct {
    const char* title;
    bool (*prepare)(render::Renderer&, std::string&);
  } cases[] = {
      {"the interface alone: the world with the first frame that has one",
       [](render::Renderer& r, std::string& e) { return r.initInterface(e); }},
      {"all handed over first, the interface checked, the world by the frame",
       [](render::Renderer& r, std::string& e) {
         r.startInterface();
         r.startWorld(false);
         return r.initInterface(e);
       }},
      {"the world handed over after the interface is checked, then checked before the frame",
       [](render::Renderer& r, std::string& e) {
         r.startInterface();
         if (!r.initInterface(e)) return false;
         r.startWorld(true);
         return r.initWorld(e);
       }},
      {"the world made a step at a time before the frame",
       [](render::Renderer& r, std::string& e) {
         r.startInterface();
         r.startWorld(false);
         if (!r.initInterface(e)) return false;
         // Starts at 1 to count the call that ends the loop by returning true: three unfinished
         // calls and a last one make 4, the least that passes.
         int steps = 1;
         while (!r.initWorldStep()) ++steps;
         EXPECT_GT(steps, 3) << "a program or a shape a step";
         return true;
       }},
      {"the world's first steps made, the frame making the rest",
       [](render::Renderer& r, std::string& e) {
         r.startInterface();
         r.startWorld(false);
         if (!r.initInterface(e)) return false;
         // None of these four calls may finish the world, so at least a fifth step is left for
         // drawFrame.
         for (int i = 0; i < 4; ++i) EXPECT_FALSE(r.initWorldStep());
         return true;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // A new renderer for each case, so no programs are carried over from the one before.
    render::Renderer renderer;
    ASSERT_TRUE(c.prepare(renderer, error)) << error;
    EXPECT_EQ(draw(renderer), expected);
    EXPECT_TRUE(renderer.stats().world);
    EXPECT_TRUE(renderer.initWorld(error)) << "made once, ready after: " << error;
  }
}

}  // namespace
