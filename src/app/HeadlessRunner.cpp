#include "app/HeadlessRunner.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/GameSession.h"
#include "app/RunSummary.h"
#include "app/PreferencesSetup.h"

namespace app {

int runHeadless(const Options& options) {
  GameSession session(options, makePreferencesBackend(options));
  if (!session.start()) return 1;
  const double seconds = options.seconds > 0.0 ? options.seconds : 10.0;
  // A replay lasts as long as the run it recorded, unless told otherwise.
  const int64_t frames = session.replay() && options.seconds <= 0.0 ? session.replay()->recording().frames
                                                                     : platform::Engine::fixedFramesIn(seconds);
  for (int64_t i = 0; i < frames && !session.quitRequested(); ++i) session.fixedFrame();
  const int ran = int(session.engine().time().unscaledTime() + 0.5);
  session.engine().log().info("Headless run ended after " + std::to_string(ran) + " s of game time");
  if (options.summary) std::printf("%s\n", runSummary(session.engine()).c_str());
  if (const std::string error = session.saveRecording(); !error.empty()) {
    session.engine().log().error(error);
    return 1;
  }
  return 0;
}

}  // namespace app
