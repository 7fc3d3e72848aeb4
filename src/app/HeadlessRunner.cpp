#include "app/HeadlessRunner.h"

#include <cstdio>
#include <memory>

#include "app/AppServices.h"
#include "app/PreferencesSetup.h"
#include "content/AdServicesObject.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

namespace {

void printLine(const platform::LogLine& line) {
  std::printf("%s\n", platform::formatLogLine(line).c_str());
  std::fflush(stdout);
}

#ifdef __EMSCRIPTEN__
struct WebLoop {
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<AppServices> services;
  double lastMs = 0.0;
};

void webFrame(void* arg) {
  auto* loop = static_cast<WebLoop*>(arg);
  const double now = emscripten_get_now();
  double dt = (now - loop->lastMs) / 1000.0;
  loop->lastMs = now;
  if (dt > 0.1) dt = 0.1;  // a hidden tab or a long stall must not leap the game forward
  loop->engine->frameSeconds(dt);
}
#endif

}  // namespace

int runHeadless(const Options& options) {
  auto engine = std::make_unique<platform::Engine>(makePreferencesBackend(options));
  engine->log().addSink(printLine);
  auto services = std::make_unique<AppServices>(options, *engine);
  content::registerScenes(engine->scenes());
  content::buildAdServices(engine->scenes());
  const std::string first = options.scene.empty() ? content::kSplashScene : options.scene;
  if (!engine->scenes().loadNow(first)) {
    engine->shutdown();  // the scenes let go of the services first
    return 1;
  }

#ifdef __EMSCRIPTEN__
  static WebLoop loop;
  loop.engine = std::move(engine);
  loop.services = std::move(services);
  loop.lastMs = emscripten_get_now();
  emscripten_set_main_loop_arg(webFrame, &loop, 0, true);
  return 0;
#else
  const double seconds = options.seconds > 0.0 ? options.seconds : 10.0;
  engine->runFor(seconds);
  engine->log().info("Headless run ended after " + std::to_string(int(seconds)) + " s of game time");
  engine->shutdown();
  services->stop();
  return 0;
#endif
}

}  // namespace app
