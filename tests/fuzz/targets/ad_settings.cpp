// The ad network's settings as ads.cfg (lines) or --ads (commas) give them. Accepted settings
// are always usable; refused ones leave the settings as they were.
#include <cmath>

#include "FuzzCheck.h"
#include "platform/services/AdNetworkSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::asText(data, size));
  platform::AdNetworkSettings settings;
  settings.seed = 77;
  const std::string error = platform::applyAdNetworkSettings(text, settings);
  if (!error.empty()) {
    FUZZ_CHECK(settings.seed == 77 && settings.enabled && settings.fillRate == platform::AdNetworkSettings{}.fillRate);
    return 0;
  }
  const auto within = [](double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; };
  FUZZ_CHECK(within(settings.fillRate, 0, 1) && within(settings.displayFailureRate, 0, 1));
  FUZZ_CHECK(within(settings.loadLatencyMin, 0, 3600) && within(settings.loadLatencyMax, 0, 3600));
  FUZZ_CHECK(settings.loadLatencyMin <= settings.loadLatencyMax);
  FUZZ_CHECK(within(settings.revenueMin, 0, 1000) && within(settings.revenueMax, 0, 1000));
  FUZZ_CHECK(settings.revenueMin <= settings.revenueMax);
  FUZZ_CHECK(within(settings.initDelay, 0, 3600) && within(settings.interstitialSeconds, 0, 3600) &&
             within(settings.rewardedSeconds, 0, 3600));
  return 0;
}
