#include "app/HeadlessRunner.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/GameSession.h"
#include "app/RunSummary.h"
#include "app/PreferencesSetup.h"
#include "platform/visual/NothingDraws.h"

namespace app {

namespace {

// Game seconds: a level's countdown with a revive and the scene changes, and ten of them.
constexpr double kAutoplaySeconds = 420.0;
constexpr double kAutoplayAllSeconds = 10 * kAutoplaySeconds;

}  // namespace

int runHeadless(const Options& options) {
  platform::NothingDraws nothingDraws;  // nothing draws: outlives the session that holds it
  GameSession session(options, makePreferencesBackend(options));
  session.engine().addSystem(nothingDraws);
  if (!session.start()) return 1;
  // The bot's run ends with its level (or its last level); this long at most.
  const double botSeconds = options.autoplay == Autoplay::AllLevels ? kAutoplayAllSeconds : kAutoplaySeconds;
  const double seconds = options.seconds > 0.0 ? options.seconds : options.autoplay != Autoplay::Off ? botSeconds : 10.0;
  // A replay lasts as long as the run it recorded, unless told otherwise.
  const int64_t frames = session.replay() && options.seconds <= 0.0 ? session.replay()->recording().frames
                                                                     : platform::Engine::fixedFramesIn(seconds);
  for (int64_t i = 0; i < frames && !session.quitRequested(); ++i) {
    if (session.autoplay() && session.autoplay()->finished()) break;
    session.fixedFrame();
  }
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
