/*
 * Steps a session without a window and saves one picture of the state it ends in. The EGL context,
 * target and renderer are set up before the session, so a machine that cannot render returns 1
 * before a game frame runs. The stepped frames are not drawn; one draw follows them, and its
 * pixels are read back for the PNG.
 */
#include "app/ScreenshotRunner.h"

#include <cstdio>
#include <memory>

#include "app/GameSession.h"
#include "app/RunSummary.h"

#ifndef __EMSCRIPTEN__
#include "render/EglContext.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "platform/storage/RegularFile.h"
#endif

namespace app {

int runScreenshot(const Options& options) {
#ifdef __EMSCRIPTEN__
  (void)options;
  std::fprintf(stderr, "motorcade: screenshots are taken by the desktop build\n");
  return 2;
#else
  std::string error;
  render::EglContext context;
  if (!context.create(error)) {
    std::fprintf(stderr, "motorcade: cannot render offscreen: %s\n", error.c_str());
    return 1;
  }
  render::OffscreenTarget target;
  render::Renderer renderer;
  if (!target.create(options.width, options.height, error, 4) || !renderer.init(error)) {
    std::fprintf(stderr, "motorcade: cannot render offscreen: %s\n", error.c_str());
    return 1;
  }
  GameSession session(options, nullptr);
  session.setScreenSize(options.width, options.height);
  if (!session.start()) return 1;
  for (int64_t i = platform::Engine::fixedFramesIn(options.seconds); i > 0; --i) session.fixedFrame();
  // Bound before the draw, so that the frame lands in the target that readPixels reads.
  target.bind();
  renderer.drawFrame(session.engine(), options.width, options.height);
  // This int hides the string `error` above: 0 means written, another value is a code that
  // errorText puts into words.
  if (const int error = render::writePng(options.screenshot, options.width, options.height, target.readPixels())) {
    std::fprintf(stderr, "motorcade: cannot write %s: %s\n",
                 platform::printable(options.screenshot, platform::Log::kMaxLineBytes).c_str(),
                 platform::errorText(error).c_str());
    return 1;
  }
  session.engine().log().info("Screenshot written to " + options.screenshot);
  if (options.summary) std::printf("%s\n", runSummary(session.engine()).c_str());
  return 0;
#endif
}

}  // namespace app
