#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

/// What the program was asked to do.
struct Options {
  bool headless = false;
  double seconds = 0.0;  ///< headless: stop after this much game time; 0 runs until the game quits
  std::string dataDir;   ///< empty: the user's data folder
  std::string scene;     ///< empty: the splash
  bool help = false;
  std::string ads;         ///< ad network settings, "key=value,..." or "off"; checked when parsed
  bool adsReport = false;  ///< print the ad revenue of the data folder's analytics and stop
};

struct ParseResult {
  Options options;
  std::string error;  ///< empty when the command line was understood
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
