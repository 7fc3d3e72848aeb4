#include "app/CommandLine.h"

#include <cstdlib>

#include "platform/services/AdNetworkSettings.h"

namespace app {

namespace {

bool parseSeconds(const std::string& text, double& out) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !(v >= 0.0) || v > 1e7) return false;
  out = v;
  return true;
}

}  // namespace

std::string usage() {
  return "usage: motorcade [--headless] [--seconds N] [--data-dir DIR] [--scene NAME]\n"
         "                 [--ads off | --ads key=value,...] [--ads-report]\n"
         "  --headless      run without a window, stepping 1/60 s frames as fast as it can\n"
         "  --seconds N     stop after N seconds of game time\n"
         "  --data-dir DIR  keep saved progress in DIR instead of the user's data folder\n"
         "  --scene NAME    start at scene NAME instead of the splash\n"
         "  --ads SETTINGS  the simulated ad network's settings, e.g. fill_rate=0.5,seed=7; off: no ads\n"
         "  --ads-report    print ad impressions and revenue from the data folder's analytics\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  auto value = [&](size_t& i, const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      r.error = flag + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      r.options.headless = true;
    } else if (a == "--help" || a == "-h") {
      r.options.help = true;
    } else if (a == "--seconds") {
      if (auto v = value(i, a); v && !parseSeconds(*v, r.options.seconds))
        r.error = "--seconds takes a number of seconds from 0 to 10000000, not \"" + *v + "\"";
    } else if (a == "--data-dir") {
      if (auto v = value(i, a)) r.options.dataDir = *v;
    } else if (a == "--scene") {
      if (auto v = value(i, a)) r.options.scene = *v;
    } else if (a == "--ads") {
      if (auto v = value(i, a)) {
        platform::AdNetworkSettings check;
        if (std::string e = platform::applyAdNetworkSettings(*v, check); !e.empty())
          r.error = "--ads: " + e;
        else
          r.options.ads += (r.options.ads.empty() ? "" : ",") + *v;
      }
    } else if (a == "--ads-report") {
      r.options.adsReport = true;
    } else {
      r.error = "unknown option \"" + a + "\"";
    }
  }
  return r;
}

}  // namespace app
