/*
 * Turns settings text into an AdNetworkSettings through one table that pairs each key with a
 * parser and with the phrase its error message uses. applyAdNetworkSettings splits the text and
 * hands the items in turn to applyOne, which writes to a copy; it then puts the two min/max pairs
 * in order and only at the end overwrites the caller's settings. An error at any stage therefore
 * leaves the caller's values untouched. The list of known keys comes from the same table, so a new
 * key needs its entry there and nowhere else in this code.
 */
#include "platform/services/AdNetworkSettings.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>

#include "platform/services/SettingItems.h"

namespace platform {

namespace {

// `apply` returns false to refuse a value and leaves the field as it was; `takes` completes the
// message "ad setting X takes ...".
struct Key {
  const char* name;
  const char* takes;
  std::function<bool(const std::string&, AdNetworkSettings&)> apply;
};

// The whole text must be the number: "0.5s" is refused because parsing stops at the "s". The range
// test is written negated so that NaN, which fails every comparison, is refused too. `out` is
// written only on success.
bool number(const std::string& text, double lo, double hi, double& out) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(v >= lo && v <= hi)) return false;
  out = v;
  return true;
}

Key seconds(const char* name, double AdNetworkSettings::*field) {
  return {name, "a number of seconds from 0 to 3600",
          [field](const std::string& v, AdNetworkSettings& s) { return number(v, 0.0, 3600.0, s.*field); }};
}
Key rate(const char* name, double AdNetworkSettings::*field) {
  return {name, "a chance from 0 to 1",
          [field](const std::string& v, AdNetworkSettings& s) { return number(v, 0.0, 1.0, s.*field); }};
}
Key dollars(const char* name, double AdNetworkSettings::*field) {
  return {name, "US dollars from 0 to 1000",
          [field](const std::string& v, AdNetworkSettings& s) { return number(v, 0.0, 1000.0, s.*field); }};
}
// The lambda copies the two word pointers, so they must outlive the table; string literals do.
Key flag(const char* name, const char* takes, const char* yes, const char* no, bool AdNetworkSettings::*field) {
  return {name, takes, [=](const std::string& v, AdNetworkSettings& s) {
            if (v == yes) s.*field = true;
            else if (v == no) s.*field = false;
            else return false;
            return true;
          }};
}

const std::vector<Key>& keys() {
  static const std::vector<Key> table = {
      seconds("init_delay", &AdNetworkSettings::initDelay),
      seconds("load_latency_min", &AdNetworkSettings::loadLatencyMin),
      seconds("load_latency_max", &AdNetworkSettings::loadLatencyMax),
      rate("fill_rate", &AdNetworkSettings::fillRate),
      rate("display_failure_rate", &AdNetworkSettings::displayFailureRate),
      seconds("interstitial_seconds", &AdNetworkSettings::interstitialSeconds),
      seconds("rewarded_seconds", &AdNetworkSettings::rewardedSeconds),
      dollars("revenue_min", &AdNetworkSettings::revenueMin),
      dollars("revenue_max", &AdNetworkSettings::revenueMax),
      {"seed", "a whole number from 0 to 4294967295",
       [](const std::string& v, AdNetworkSettings& s) {
         // A double holds every 32-bit whole number exactly, so nothing is lost on the way. The
         // range test runs first, which keeps the cast defined; 1.5 is then refused because it
         // casts to 1.
         double d = 0;
         if (!number(v, 0.0, double(std::numeric_limits<uint32_t>::max()), d) || d != double(uint32_t(d)))
           return false;
         s.seed = uint32_t(d);
         return true;
       }},
      flag("reward_order", "reward_first or close_first", "reward_first", "close_first",
           &AdNetworkSettings::rewardBeforeClose),
      flag("auto_close", "1 or 0", "1", "0", &AdNetworkSettings::autoClose),
      flag("enabled", "1 or 0", "1", "0", &AdNetworkSettings::enabled),
  };
  return table;
}

// Returns an empty string on success, otherwise the message. Each key of a key=value item goes
// into `given`, which later tells a bound the user set from one that merely kept its old value.
std::string applyOne(const std::string& item, AdNetworkSettings& s, std::vector<std::string>& given) {
  if (item == "off") {
    s.enabled = false;
    return {};
  }
  if (item == "on") {
    s.enabled = true;
    return {};
  }
  const auto eq = item.find('=');
  if (eq == std::string::npos) return "ad setting \"" + item + "\" needs the form key=value";
  const std::string key = trimBlanks(item.substr(0, eq));
  const std::string value = trimBlanks(item.substr(eq + 1));
  given.push_back(key);
  for (const auto& k : keys())
    if (key == k.name)
      return k.apply(value, s) ? std::string{} : "ad setting " + key + " takes " + k.takes + ", not \"" + value + "\"";
  std::string known;
  for (const auto& k : keys()) known += std::string(known.empty() ? "" : ", ") + k.name;
  return "unknown ad setting \"" + key + "\" (known: " + known + ")";
}

}  // namespace

std::vector<std::string> adNetworkSettingKeys() {
  std::vector<std::string> out;
  for (const auto& k : keys()) out.push_back(k.name);
  return out;
}

std::string applyAdNetworkSettings(const std::string& text, AdNetworkSettings& settings) {
  AdNetworkSettings next = settings;
  std::vector<std::string> given;
  // One newline anywhere makes the text line-based, and commas no longer separate items.
  const char separator = text.find('\n') != std::string::npos ? '\n' : ',';
  for (const auto& item : settingItems(text, separator))
    if (std::string error = applyOne(item.text, next, given); !error.empty()) return error;
  auto has = [&](const char* key) { return std::find(given.begin(), given.end(), key) != given.end(); };
  // A bound given alone moves the other one with it; both given the wrong way round is an error.
  auto order = [&](const char* lo, const char* hi, double& min, double& max) -> std::string {
    if (min <= max) return {};
    if (has(lo) && has(hi)) return std::string("ad setting ") + lo + " is above " + hi;
    // From the defaults 0.5 and 2.0, a lone load_latency_min=3 raises the maximum to 3, and a lone
    // load_latency_max=0.2 lowers the minimum to 0.2.
    if (has(hi)) min = max;
    else max = min;
    return {};
  };
  if (auto e = order("load_latency_min", "load_latency_max", next.loadLatencyMin, next.loadLatencyMax); !e.empty())
    return e;
  if (auto e = order("revenue_min", "revenue_max", next.revenueMin, next.revenueMax); !e.empty()) return e;
  settings = next;
  return {};
}

}  // namespace platform
