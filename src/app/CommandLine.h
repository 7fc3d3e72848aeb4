#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace app {

/// A button pressed by name once this many seconds (unscaled, since the start) have passed.
struct ScriptedPress {
  std::string button;
  double seconds = 0.0;
};

/// A key held down from `seconds` (unscaled, since the start) for `duration` seconds.
struct ScriptedHold {
  platform::Key key = platform::Key::A;
  double seconds = 0.0;
  double duration = 0.0;
};

/// A virtual axis ("Horizontal", "Vertical", "Mouse X") held at `value` from `seconds` for `duration`.
struct ScriptedAxis {
  std::string axis;
  float value = 0.0f;
  double seconds = 0.0;
  double duration = 0.0;
};

/// Whether the autoplay bot plays: not at all, the level it starts in, or on to the last level.
enum class Autoplay { Off, OneLevel, AllLevels };

/// What the program was asked to do.
struct Options {
  bool headless = false;
  double seconds = 0.0;  ///< headless and screenshots: stop after this much time; 0 runs until the game quits
  std::string dataDir;   ///< empty: the user's data folder
  std::string scene;     ///< empty: the splash
  int level = 0;         ///< 1..10 sets the level being played; 0 keeps the saved choice
  std::vector<ScriptedPress> presses;
  std::vector<ScriptedHold> holds;
  std::vector<ScriptedAxis> axes;
  bool summary = false;  ///< end the run with a one-line JSON summary on stdout
  std::string screenshot;  ///< a PNG to render offscreen after `seconds`; empty: none
  int width = 1280, height = 720;  ///< screenshot size in pixels
  bool help = false;
  std::string ads;         ///< ad network settings, "key=value,..." or "off"; checked when parsed
  bool adsReport = false;  ///< print the ad revenue of the data folder's analytics and stop
  std::string record;      ///< headless: write the run's input to this file when it ends; empty: none
  std::string replay;      ///< headless: play the input of this file instead of any other; empty: none
  bool hash = false;       ///< log the state hash every 60 fixed frames
  bool timings = false;    ///< in a window: log how long each step of the start took
  std::string levelFile;   ///< a level file to play in place of level `level`'s own; empty: none
  Autoplay autoplay = Autoplay::Off;  ///< the bot plays through the input layer; starts at GamePlay
  /// A page only (`stepped` in its address): the game moves on and is drawn only when the page's
  /// test says so (motorcade_step), so that its controls see the same game on a busy machine.
  bool stepped = false;
};

struct ParseResult {
  Options options;
  std::string error;  ///< empty when the command line was understood
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
/// The same options from a web address's query ("?scene=GamePlay&level=3&press=OkObjectiveButton@1.5").
ParseResult parseQuery(const std::string& query);
std::string usage();

}  // namespace app
