/*
 * Builds the service settings from built-in test values, the text of a settings file and the
 * environment. Values are first gathered by key, with later sources replacing earlier ones, and
 * only the surviving value of each key is checked against its form. The table of fields drives the
 * lookup, the checks and the storing, while the analytics status is handled apart because it is
 * parsed into an enum. The four ad identifiers are accepted or replaced together, whereas each
 * link stands alone. Failures do not stop the load; they become lines in the list of problems.
 */
#include "platform/services/ServiceSettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "platform/services/SettingItems.h"

namespace platform {

namespace {

struct Field {
  const char* key;  ///< in the settings file; the environment variable is MOTORCADE_ + upper case
  std::string ServiceSettings::*member;
  std::string (*check)(const std::string&);
  bool secret;
};

const std::array<Field, 7>& fields() {
  // The order matters: the four ad identifiers must come first, as kAdFields counts them from the
  // start, and sdk_key must stay at index 0, where the file reader looks for it.
  static const std::array<Field, 7> table = {{
      {"sdk_key", &ServiceSettings::sdkKey, checkSdkKey, true},
      {"interstitial_ad_unit_id", &ServiceSettings::interstitialAdUnitId, checkAdUnitId, false},
      {"rewarded_ad_unit_id", &ServiceSettings::rewardedAdUnitId, checkAdUnitId, false},
      {"banner_ad_unit_id", &ServiceSettings::bannerAdUnitId, checkAdUnitId, false},
      {"rate_us_link", &ServiceSettings::rateUsLink, checkRateUsLink, false},
      {"more_apps_link", &ServiceSettings::moreAppsLink, checkMoreAppsLink, false},
      {"privacy_url", &ServiceSettings::privacyUrl, checkPrivacyUrl, false},
  }};
  return table;
}
constexpr int kAdFields = 4;  // the first four of the table
// Shorter keys are not looked for in the problems: they would match ordinary text.
constexpr size_t kMinRedactedKeyLength = 8;
constexpr const char* kAnalyticsKey = "analytics_status";

// For example, "sdk_key" becomes "MOTORCADE_SDK_KEY". The cast matters because toupper is
// undefined for negative char values.
std::string envName(const char* key) {
  std::string name = "MOTORCADE_";
  for (const char* c = key; *c; ++c) name += char(std::toupper(static_cast<unsigned char>(*c)));
  return name;
}

bool allOf(const std::string& s, bool (*ok)(char)) { return std::all_of(s.begin(), s.end(), ok); }
bool urlSafe(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }
bool lowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool packageChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

/// Splits "https://host/path?id=value" and checks the parts that every link needs.
bool splitHttps(const std::string& link, std::string& path, std::string& query) {
  const std::string scheme = "https://";
  if (link.rfind(scheme, 0) != 0) return false;
  const auto slash = link.find('/', scheme.size());
  if (slash == std::string::npos || slash == scheme.size()) return false;
  const std::string host = link.substr(scheme.size(), slash - scheme.size());
  if (host.find_first_of(" ?#@") != std::string::npos) return false;
  const auto q = link.find('?', slash);
  path = link.substr(slash, q == std::string::npos ? std::string::npos : q - slash);
  query = q == std::string::npos ? std::string{} : link.substr(q + 1);
  // The outputs are already filled when this fails, so callers may use them only after a true
  // result.
  return link.find_first_of(" \t\"<>") == std::string::npos;
}

}  // namespace

// The message gives the length and whether other characters occur, but not the key itself, because
// it ends up in the problems list.
std::string checkSdkKey(const std::string& key) {
  if (key.size() == 86 && allOf(key, urlSafe)) return {};
  return "86 characters of letters, digits, '-' and '_' (the value given has " + std::to_string(key.size()) +
         " characters" + (allOf(key, urlSafe) ? "" : ", some of them others") + ")";
}

std::string checkAdUnitId(const std::string& id) {
  if (id.size() == 16 && allOf(id, lowerHex)) return {};
  return "16 lower-case hexadecimal digits, not \"" + id + "\"";
}

std::string checkRateUsLink(const std::string& link) {
  std::string path, query;
  const std::string need = "an https link to /store/apps/details?id=<package>/, not \"" + link + "\"";
  if (!splitHttps(link, path, query) || path != "/store/apps/details" || query.rfind("id=", 0) != 0) return need;
  const std::string id = query.substr(3);
  // Requires the closing slash and at least one character before it. With "id=/" the rest is just
  // "/", one character long, and is refused here, so front() and back() below never meet an empty
  // package.
  if (id.size() < 2 || id.back() != '/') return need;
  const std::string package = id.substr(0, id.size() - 1);
  if (!allOf(package, packageChar) || package.front() == '.' || package.back() == '.') return need;
  return {};
}

std::string checkMoreAppsLink(const std::string& link) {
  std::string path, query;
  // The 22 characters are "id=" plus 19 digits.
  if (splitHttps(link, path, query) && path == "/store/apps/dev" && query.size() == 22 && query.rfind("id=", 0) == 0 &&
      allOf(query.substr(3), digit))
    return {};
  return "an https link to /store/apps/dev?id=<19 digits>, not \"" + link + "\"";
}

std::string checkPrivacyUrl(const std::string& url) {
  std::string path, query;
  if (splitHttps(url, path, query)) return {};
  return "an https address, not \"" + url + "\"";
}

ServiceSettings testServiceSettings() {
  // The key's prefix has 13 characters, so 73 zeros bring it to the 86 that checkSdkKey asks for.
  ServiceSettings s;
  // Marked as test values: a key that spells it out, and unit ids that start with 7e57 ("test").
  s.sdkKey = "TEST-SDK-KEY-" + std::string(86 - 13, '0');
  s.interstitialAdUnitId = "7e57000000000001";
  s.rewardedAdUnitId = "7e57000000000002";
  s.bannerAdUnitId = "7e57000000000003";
  s.rateUsLink = "https://store.example/store/apps/details?id=com.example.motorcade.test/";
  s.moreAppsLink = "https://store.example/store/apps/dev?id=0000000000000000000";
  s.privacyUrl = "https://motorcade.example/privacy-test";
  s.testIdentifiers = true;
  return s;
}

ServiceSettingsResult loadServiceSettings(const std::string& fileText, const std::string& fileName,
                                          const EnvLookup& env) {
  ServiceSettingsResult r;
  std::map<std::string, std::pair<std::string, std::string>> given;  // key -> (value, where from)
  std::vector<std::string> keysSeen;  // every sdk_key given, the overridden ones too
  for (const auto& [number, line] : settingItems(fileText, '\n')) {
    const std::string where = fileName + " line " + std::to_string(number);
    const auto eq = line.find('=');
    const std::string key = trimBlanks(line.substr(0, eq));
    const bool known = key == kAnalyticsKey || std::any_of(fields().begin(), fields().end(),
                                                           [&](const Field& f) { return key == f.key; });
    // Without '=' the whole line became the key, so a bare "sdk_key" would look known; hence the
    // separate test for eq. The message names only the place, as the line's text might hold a
    // mistyped key setting.
    if (eq == std::string::npos || !known) {
      r.problems.push_back(where + ": expected one of the known settings as key = value");
      continue;
    }
    // A repeated key replaces the earlier value, so the last line in the file counts.
    given[key] = {trimBlanks(line.substr(eq + 1)), where};
    if (key == fields()[0].key) keysSeen.push_back(given[key].first);
  }
  if (env) {
    for (const auto& f : fields())
      if (const char* v = env(envName(f.key).c_str())) {
        // The value is taken as it stands, without the trimming that file values get. A variable
        // set to an empty string still counts as given: it hides the file's value and then fails
        // the form check.
        given[f.key] = {v, envName(f.key)};
        if (f.secret) keysSeen.push_back(v);
      }
    if (const char* v = env(envName(kAnalyticsKey).c_str())) given[kAnalyticsKey] = {v, envName(kAnalyticsKey)};
  }

  const ServiceSettings fallback = testServiceSettings();
  r.settings = fallback;
  int adGiven = 0;
  bool adValid = true;
  for (size_t i = 0; i < fields().size(); ++i) {
    const Field& f = fields()[i];
    auto it = given.find(f.key);
    if (it == given.end()) {
      // A missing ad identifier is not a problem by itself, as none at all is a normal way to run
      // on test values; it only rules out using the real set.
      if (i < kAdFields) adValid = false;
      continue;
    }
    const auto& [value, where] = it->second;
    adGiven += i < kAdFields;
    if (std::string need = f.check(value); !need.empty()) {
      r.problems.push_back(std::string(f.key) + " (from " + where + ") must be " + need);
      if (i < kAdFields) adValid = false;
      continue;
    }
    // Stored at once, even for an ad identifier whose partners may still turn out wrong; the step
    // after the loop undoes that.
    r.settings.*f.member = value;
  }
  if (adGiven > 0 && adValid) {
    r.settings.testIdentifiers = false;
  } else {
    // Wrong values count as given too. Four given with one malformed therefore report just that
    // one, while three given add this line as well.
    if (adGiven > 0 && adGiven < kAdFields)
      r.problems.push_back("the ad identifiers are set only in part; sdk_key and the three ad unit ids go together");
    // Puts back all four, including any valid ones the loop stored, so a real key is never paired
    // with test units. testIdentifiers is still true from the fallback.
    for (int i = 0; i < kAdFields; ++i) r.settings.*fields()[size_t(i)].member = fallback.*fields()[size_t(i)].member;
  }
  if (auto it = given.find(kAnalyticsKey); it != given.end()) {
    DependencyStatus status = DependencyStatus::Available;
    if (parseDependencyStatus(it->second.first, status))
      r.settings.analyticsStatus = status;
    else
      r.problems.push_back(std::string(kAnalyticsKey) + " (from " + it->second.second +
                           ") must be a dependency status such as Available or UnavailableDisabled, not \"" +
                           it->second.first + "\"");
  }
  // A key pasted into another setting by mistake would be shown with that setting's problem.
  for (const std::string& key : keysSeen) {
    if (key.size() < kMinRedactedKeyLength) continue;
    for (std::string& problem : r.problems)
      for (size_t at = problem.find(key); at != std::string::npos; at = problem.find(key, at))
        problem.replace(at, key.size(), "<the sdk_key>");
  }
  return r;
}

}  // namespace platform
