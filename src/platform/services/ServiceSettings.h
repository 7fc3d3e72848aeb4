#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace platform {

/// The identifiers the game keeps outside its scenes: the ad service's key and units, the store
/// links and the privacy page. The key is secret: it is never written to the log or shown.
struct ServiceSettings {
  std::string sdkKey;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string bannerAdUnitId;
  std::string rateUsLink;    ///< the store's details page of the game
  std::string moreAppsLink;  ///< the store's page of the publisher
  std::string privacyUrl;
  /// True when the ad identifiers are the marked test ones (none were set, or they were wrong).
  bool testIdentifiers = true;
  /// Set: the analytics dependency check ends with this status instead of checking.
  std::optional<DependencyStatus> analyticsStatus;
};

/// The marked test identifiers and links, used where nothing (or nothing valid) is set.
ServiceSettings testServiceSettings();

struct ServiceSettingsResult {
  ServiceSettings settings;
  /// One line per problem, naming the setting, where it came from and the form it needs;
  /// never the key's value.
  std::vector<std::string> problems;
};

/// Looks up an environment variable; nullptr when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;

/// Reads "key = value" lines of the settings file (text; '#' starts a comment), then the
/// environment (MOTORCADE_SDK_KEY, MOTORCADE_INTERSTITIAL_AD_UNIT_ID, ...), which wins, and
/// checks every value's form. A wrong ad identifier, or a partial set, falls back to the test
/// identifiers as a whole; a wrong link falls back to its test link.
ServiceSettingsResult loadServiceSettings(const std::string& fileText, const std::string& fileName,
                                          const EnvLookup& env);

/// Form checks; each returns an empty string or what the value needs to be.
std::string checkSdkKey(const std::string& key);
std::string checkAdUnitId(const std::string& id);
std::string checkRateUsLink(const std::string& link);
std::string checkMoreAppsLink(const std::string& link);
std::string checkPrivacyUrl(const std::string& url);

}  // namespace platform
