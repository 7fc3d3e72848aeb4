// The program's arguments (split at NUL bytes) and the web page's query (the same bytes): what
// is accepted is within its bounds, and an error reaches the terminal escaped.
#include <cmath>
#include <vector>

#include "FuzzCheck.h"
#include "app/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/services/AdNetworkSettings.h"

namespace {

void checkOptions(const app::ParseResult& r) {
  FUZZ_CHECK(fuzz::terminalSafe(platform::printable(r.error, platform::Log::kMaxLineBytes)));
  if (!r.error.empty()) return;
  const app::Options& o = r.options;
  FUZZ_CHECK(std::isfinite(o.seconds) && o.seconds >= 0.0 && o.seconds <= 1e7);
  FUZZ_CHECK(o.level == 0 || (o.level >= 1 && o.level <= 10));
  FUZZ_CHECK(o.width >= 16 && o.width <= 8192 && o.height >= 16 && o.height <= 8192);
  for (const auto& press : o.presses) {
    FUZZ_CHECK(!press.button.empty());
    FUZZ_CHECK(std::isfinite(press.seconds) && press.seconds >= 0.0);
  }
  platform::AdNetworkSettings ads;
  FUZZ_CHECK(platform::applyAdNetworkSettings(o.ads, ads).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::asText(data, size);
  std::vector<std::string> args;
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string_view::npos) end = bytes.size();
    args.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  checkOptions(app::parseCommandLine(args));
  checkOptions(app::parseQuery(std::string(bytes)));
  return 0;
}
