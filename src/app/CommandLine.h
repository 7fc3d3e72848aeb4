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
};

struct ParseResult {
  Options options;
  std::string error;  ///< empty when the command line was understood
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
