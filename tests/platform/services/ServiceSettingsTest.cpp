/*
 * Checks how loadServiceSettings() combines the text of a settings file with environment variables
 * into settings and a list of problems. A variable wins over the file, and a value of the wrong
 * form is reported and not used. The SDK key and the three ad unit ids stand or fall together:
 * unless the whole set is valid, the built-in test identifiers are used. Problem messages quote
 * the rejected value, except that the key must never appear in them. The environment is passed in
 * as a function, so the tests don't depend on the real one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/services/ServiceSettings.h"

using platform::loadServiceSettings;

namespace {

// 40 + 2 + 44 characters, with both permitted punctuation marks included. It must stay above
// kFile, which is built from it during start-up in order of definition.
const std::string kKey = std::string(40, 'a') + "-_" + std::string(44, 'Z');  // 86 characters
// A complete and valid file. The links contain '=' themselves, so only the first one on a line may
// separate key from value, and the rewarded id is followed by a comment that must be cut off.
const std::string kFile = "sdk_key = " + kKey +
                          "\n"
                          "interstitial_ad_unit_id = 0123456789abcdef\n"
                          "rewarded_ad_unit_id = 00000000000000aa  # the video\n"
                          "banner_ad_unit_id = ffffffffffffffff\n"
                          "rate_us_link = https://play.example/store/apps/details?id=com.maker.game/\n"
                          "more_apps_link = https://play.example/store/apps/dev?id=1234567890123456789\n"
                          "privacy_url = https://maker.example/privacy\n";

// The lambda keeps its own copy of the map, so callers may pass a temporary, and the returned
// pointers stay valid as long as that copy does. An unset variable gives nullptr, as getenv does.
platform::EnvLookup envOf(const std::map<std::string, std::string>& vars) {
  return [vars](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(ServiceSettingsTest, NothingSetRunsOnMarkedTestIdentifiers) {
  const auto r = loadServiceSettings("", "services.cfg", envOf({}));
  EXPECT_TRUE(r.problems.empty());
  EXPECT_TRUE(r.settings.testIdentifiers);
  for (const auto& id : {r.settings.interstitialAdUnitId, r.settings.rewardedAdUnitId, r.settings.bannerAdUnitId}) {
    // The check functions return an empty string for a good value, so the built-in identifiers
    // have to pass the same rules as real ones.
    EXPECT_EQ(platform::checkAdUnitId(id), "");
    // rfind() from position 0 can match only at the start, which makes this a test for the prefix.
    EXPECT_EQ(id.rfind("7e57", 0), 0u);
  }
  EXPECT_EQ(platform::checkSdkKey(r.settings.sdkKey), "");
  EXPECT_EQ(platform::checkRateUsLink(r.settings.rateUsLink), "");
  EXPECT_EQ(platform::checkMoreAppsLink(r.settings.moreAppsLink), "");
}

TEST(ServiceSettingsTest, FileSetsEverythingAndTheEnvironmentWins) {
  // The banner id is set in both places, and the one from the environment must come out below.
  const auto r = loadServiceSettings(kFile, "services.cfg", envOf({{"MOTORCADE_BANNER_AD_UNIT_ID", "abababababababab"}}));
  // The message is evaluated only when the expectation fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(r.problems.empty()) << r.problems.front();
  EXPECT_FALSE(r.settings.testIdentifiers);
  EXPECT_EQ(r.settings.sdkKey, kKey);
  EXPECT_EQ(r.settings.rewardedAdUnitId, "00000000000000aa");
  EXPECT_EQ(r.settings.bannerAdUnitId, "abababababababab");
  EXPECT_EQ(r.settings.moreAppsLink, "https://play.example/store/apps/dev?id=1234567890123456789");
}

TEST(ServiceSettingsTest, WrongFormsAreNamedAndFallBackWithoutShowingTheKey) {
  // 6 + 70 + 2 = 78 characters, wrong both in length and in its two exclamation marks. The word at
  // its start is what the loop below looks for in the messages.
  const std::string badKey = "secret" + std::string(70, 'k') + "!!";
  struct Case {
    std::string var, value, message;
    // Whether the fault brings in the test identifiers: it does for the key and an ad unit id, but
    // not for a link or the analytics status.
    bool testIds;
  };
  const Case cases[] = {
      {"MOTORCADE_SDK_KEY", badKey,
       "sdk_key (from MOTORCADE_SDK_KEY) must be 86 characters of letters, digits, '-' and '_' (the value given has 78 "
       "characters, some of them others)",
       true},
      {"MOTORCADE_INTERSTITIAL_AD_UNIT_ID", "0123456789ABCDEF",
       "interstitial_ad_unit_id (from MOTORCADE_INTERSTITIAL_AD_UNIT_ID) must be 16 lower-case hexadecimal digits, "
       "not \"0123456789ABCDEF\"",
       true},
      {"MOTORCADE_RATE_US_LINK", "http://play.example/store/apps/details?id=com.maker.game/",
       "rate_us_link (from MOTORCADE_RATE_US_LINK) must be an https link to /store/apps/details?id=<package>/, not "
       "\"http://play.example/store/apps/details?id=com.maker.game/\"",
       false},
      {"MOTORCADE_MORE_APPS_LINK", "https://play.example/store/apps/dev?id=123",
       "more_apps_link (from MOTORCADE_MORE_APPS_LINK) must be an https link to /store/apps/dev?id=<19 digits>, not "
       "\"https://play.example/store/apps/dev?id=123\"",
       false},
      {"MOTORCADE_ANALYTICS_STATUS", "Broken",
       "analytics_status (from MOTORCADE_ANALYTICS_STATUS) must be a dependency status such as Available or "
       "UnavailableDisabled, not \"Broken\"",
       false},
  };
  for (const auto& c : cases) {
    // The file is valid and a single variable is wrong, so there must be exactly one problem and
    // any fallback is due to it.
    const auto r = loadServiceSettings(kFile, "services.cfg", envOf({{c.var, c.value}}));
    ASSERT_EQ(r.problems.size(), 1u) << c.var;
    EXPECT_EQ(r.problems[0], c.message);
    EXPECT_EQ(r.problems[0].find("secret"), std::string::npos);
    EXPECT_EQ(r.settings.testIdentifiers, c.testIds) << c.var;
    // A wrong ad unit id costs the file's good key as well, because the four identifiers are
    // replaced together.
    EXPECT_EQ(r.settings.sdkKey == kKey, !c.testIds) << c.var;
  }
  const auto partial = loadServiceSettings("sdk_key=" + kKey + "\nmystery = 1\n", "services.cfg", envOf({}));
  EXPECT_EQ(partial.problems, (std::vector<std::string>{
                                  "services.cfg line 2: expected one of the known settings as key = value",
                                  "the ad identifiers are set only in part; sdk_key and the three ad unit ids go together"}));
  EXPECT_TRUE(partial.settings.testIdentifiers);
  // The valid key is dropped too, so a real key is never combined with test units.
  EXPECT_NE(partial.settings.sdkKey, kKey);
}

// A key pasted into another setting is not shown with that setting's problem, from the file or
// from the environment.
TEST(ServiceSettingsTest, AKeyPastedIntoAnotherSettingIsNotShown) {
  const auto fromFile = loadServiceSettings(kFile + "banner_ad_unit_id = " + kKey + "\n", "services.cfg", envOf({}));
  // Far shorter than 86 characters, so it is rejected as a key and must still be hidden in the
  // messages of other settings.
  const std::string shortKey = "secret-key-0123";
  const auto fromEnv = loadServiceSettings("", "services.cfg",
                                           envOf({{"MOTORCADE_SDK_KEY", shortKey},
                                                  {"MOTORCADE_PRIVACY_URL", "ftp://x/" + shortKey + "/" + shortKey}}));
  for (const auto* r : {&fromFile, &fromEnv}) {
    ASSERT_FALSE(r->problems.empty());
    for (const auto& problem : r->problems) {
      EXPECT_EQ(problem.find(kKey), std::string::npos) << problem;
      EXPECT_EQ(problem.find(shortKey), std::string::npos) << problem;
    }
  }
  EXPECT_NE(fromFile.problems[0].find("not \"<the sdk_key>\""), std::string::npos) << fromFile.problems[0];
  // The key occurs twice in the link and both places must be masked. The malformed key causes a
  // problem of its own, so the one about the link is searched for instead of being expected at a
  // fixed place.
  EXPECT_TRUE(std::any_of(fromEnv.problems.begin(), fromEnv.problems.end(), [](const std::string& p) {
    return p.find("not \"ftp://x/<the sdk_key>/<the sdk_key>\"") != std::string::npos;
  }));
}

TEST(ServiceSettingsTest, AnalyticsStatusIsReadByName) {
  const auto r = loadServiceSettings("analytics_status = UnavailableDisabled\n", "services.cfg", envOf({}));
  ASSERT_TRUE(r.settings.analyticsStatus);
  EXPECT_EQ(*r.settings.analyticsStatus, platform::DependencyStatus::UnavailableDisabled);
}

}  // namespace
