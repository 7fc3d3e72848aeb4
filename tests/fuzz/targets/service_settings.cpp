// services.cfg as the game reads it, with nothing in the environment. Whatever it holds, the
// identifiers in use pass their own checks, and a long key is never repeated in a problem.
#include "FuzzCheck.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SettingItems.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::asText(data, size));
  const auto result =
      platform::loadServiceSettings(text, "services.cfg", [](const char*) -> const char* { return nullptr; });
  const platform::ServiceSettings& s = result.settings;
  FUZZ_CHECK(platform::checkSdkKey(s.sdkKey).empty());
  FUZZ_CHECK(platform::checkAdUnitId(s.interstitialAdUnitId).empty());
  FUZZ_CHECK(platform::checkAdUnitId(s.rewardedAdUnitId).empty());
  FUZZ_CHECK(platform::checkAdUnitId(s.bannerAdUnitId).empty());
  FUZZ_CHECK(platform::checkRateUsLink(s.rateUsLink).empty());
  FUZZ_CHECK(platform::checkMoreAppsLink(s.moreAppsLink).empty());
  FUZZ_CHECK(platform::checkPrivacyUrl(s.privacyUrl).empty());
  FUZZ_CHECK(s.testIdentifiers == (s.sdkKey == platform::testServiceSettings().sdkKey));

  // The secret: a key given in the file, once it is long enough to tell, is in no problem line.
  for (const auto& item : platform::settingItems(text, '\n')) {
    const auto eq = item.text.find('=');
    if (eq == std::string::npos || platform::trimBlanks(item.text.substr(0, eq)) != "sdk_key") continue;
    const std::string key = platform::trimBlanks(item.text.substr(eq + 1));
    if (key.size() < 24) continue;
    for (const auto& problem : result.problems) FUZZ_CHECK(problem.find(key) == std::string::npos);
  }
  return 0;
}
