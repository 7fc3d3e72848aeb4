#include "state/PlayerSettings.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

namespace {

using platform::Log;
using platform::Preferences;

constexpr int32_t kUnreadable = std::numeric_limits<int32_t>::min();

void reportDamaged(Log& log, const char* key) {
  log.info(std::string("Setting \"") + key + "\" is damaged or unknown; its default is used");
}

// An integer setting, kept only when `valid` accepts it.
template <class Valid>
int readInt(const Preferences& prefs, Log& log, const char* key, int fallback, Valid valid) {
  if (!prefs.hasKey(key)) return fallback;
  int32_t v = prefs.getInt(key, kUnreadable);
  if (v == kUnreadable || !valid(v)) {
    reportDamaged(log, key);
    return fallback;
  }
  return v;
}

bool readSwitch(const Preferences& prefs, Log& log, const char* key, bool fallback) {
  return readInt(prefs, log, key, fallback ? 1 : 0, [](int v) { return v == 0 || v == 1; }) == 1;
}

// A string setting with two named values; `second` is chosen by its name.
template <class E>
E readChoice(const Preferences& prefs, Log& log, const char* key, E fallback, const char* firstName,
             E first, const char* secondName, E second) {
  if (!prefs.hasKey(key)) return fallback;
  std::string v = prefs.getString(key, "");
  if (v == firstName) return first;
  if (v == secondName) return second;
  reportDamaged(log, key);
  return fallback;
}

}  // namespace

PlayerSettings::Values PlayerSettings::current;

PlayerSettings::Values PlayerSettings::Load(const Preferences& prefs, Log& log) {
  Values d;
  Values v;
  v.textSizePercent = readInt(prefs, log, kTextSizeKey, d.textSizePercent, [](int s) {
    return std::find(std::begin(kTextSizes), std::end(kTextSizes), s) != std::end(kTextSizes);
  });
  v.safeMarkers = readSwitch(prefs, log, kSafeMarkersKey, d.safeMarkers);
  v.reducedMotion = readSwitch(prefs, log, kReducedMotionKey, d.reducedMotion);
  v.boarding = readChoice(prefs, log, kBoardingKey, d.boarding, "hold", Boarding::Hold, "toggle",
                          Boarding::Toggle);
  v.touchHand = readChoice(prefs, log, kTouchHandKey, d.touchHand, "right", TouchHand::Right,
                           "left", TouchHand::Left);
  v.touchSizePercent = readInt(prefs, log, kTouchSizeKey, d.touchSizePercent,
                               [](int s) { return s >= kMinTouchSize && s <= kMaxTouchSize; });
  v.touchOpacityPercent = readInt(prefs, log, kTouchOpacityKey, d.touchOpacityPercent,
                                  [](int s) { return s >= kMinTouchOpacity && s <= kMaxTouchOpacity; });
  v.resumeCountdown = readSwitch(prefs, log, kResumeCountdownKey, d.resumeCountdown);
  return v;
}

void PlayerSettings::Save(const Values& v, Preferences& prefs) {
  prefs.setInt(kTextSizeKey, v.textSizePercent);
  prefs.setInt(kSafeMarkersKey, v.safeMarkers ? 1 : 0);
  prefs.setInt(kReducedMotionKey, v.reducedMotion ? 1 : 0);
  prefs.setString(kBoardingKey, v.boarding == Boarding::Toggle ? "toggle" : "hold");
  prefs.setString(kTouchHandKey, v.touchHand == TouchHand::Left ? "left" : "right");
  prefs.setInt(kTouchSizeKey, v.touchSizePercent);
  prefs.setInt(kTouchOpacityKey, v.touchOpacityPercent);
  prefs.setInt(kResumeCountdownKey, v.resumeCountdown ? 1 : 0);
}
