#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/CommandLine.h"
#include "app/DesktopApp.h"
#include "app/HeadlessRunner.h"
#include "app/ScreenshotRunner.h"
#include "app/WebApp.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  (void)argc;
  (void)argv;
  return app::runWeb();
#else
  // Past a file size limit a write fails (and is reported, as on a full disk) instead of the
  // signal ending the game without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::parseCommandLine(args);
  if (!parsed.error.empty()) {
    const std::string error = platform::printable(parsed.error, platform::Log::kMaxLineBytes);
    std::fprintf(stderr, "motorcade: %s\n%s", error.c_str(), app::usage().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::usage().c_str(), stdout);
    return 0;
  }
  if (parsed.options.adsReport) return app::runAdsReport(parsed.options);
  if (!parsed.options.screenshot.empty()) return app::runScreenshot(parsed.options);
  if (parsed.options.headless) return app::runHeadless(parsed.options);
  return app::runDesktop(parsed.options);
#endif
}
