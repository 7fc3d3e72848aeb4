/*
 * Carries the player's settings between the stored preferences, a Values object and the running
 * engine. Load replaces each missing or damaged setting by its own default without giving up the
 * others, and Save writes them all back. Neither changes the engine: that takes a call to Apply.
 * Key and button choices are held in Values only where they differ from DefaultBindings; Bindings
 * rebuilds the full table from them and KeepBindings reduces it again.
 */
#include "state/PlayerSettings.h"

#include <algorithm>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/KeyNames.h"
#include "platform/storage/Preferences.h"

namespace {

using platform::Log;
using platform::Preferences;

// Passed to getInt as its fallback, so getting it back means that no integer could be read. No
// setting may use this number as a real value.
constexpr int32_t kUnreadable = std::numeric_limits<int32_t>::min();

void reportDamaged(Log& log, const char* key) {
  log.info(std::string("Setting \"") + key + "\" is damaged or unknown; its default is used");
}

// An integer setting, kept only when `valid` accepts it.
template <class Valid>
int readInt(const Preferences& prefs, Log& log, const char* key, int fallback, Valid valid) {
  // A missing key is normal, as on a first run, and falls back without a log line; only a value
  // that is present but unusable is reported.
  if (!prefs.hasKey(key)) return fallback;
  int32_t v = prefs.getInt(key, kUnreadable);
  if (v == kUnreadable || !valid(v)) {
    reportDamaged(log, key);
    return fallback;
  }
  return v;
}

// Only 0 and 1 count as a switch; a stored 2 is reported and gives the fallback.
bool readSwitch(const Preferences& prefs, Log& log, const char* key, bool fallback) {
  return readInt(prefs, log, key, fallback ? 1 : 0, [](int v) { return v == 0 || v == 1; }) == 1;
}

// A string setting with two named values; `second` is chosen by its name.
template <class E>
E readChoice(const Preferences& prefs, Log& log, const char* key, E fallback, const char* firstName,
             E first, const char* secondName, E second) {
  // The names must match exactly what Save writes, or a saved choice would come back as the
  // default.
  if (!prefs.hasKey(key)) return fallback;
  std::string v = prefs.getString(key, "");
  if (v == firstName) return first;
  if (v == secondName) return second;
  reportDamaged(log, key);
  return fallback;
}

// A key or button saved by name: a name that is no key (or button) falls back with a line.
template <class T, class Parse>
void readBindings(const Preferences& prefs, Log& log, const char* prefix, Parse parse, std::map<std::string, T>& out) {
  // Goes through the known actions, not the stored keys, so entries for an action that no longer
  // exists are ignored. An action without a readable entry gets none in `out`, which leaves it on
  // its default.
  const platform::KeyBindings defaults = PlayerSettings::DefaultBindings();
  for (const auto& action : defaults.actions()) {
    const std::string key = prefix + action.id;
    if (!prefs.hasKey(key)) continue;
    if (auto parsed = parse(prefs.getString(key, ""))) out[action.id] = *parsed;
    else reportDamaged(log, key.c_str());
  }
}

}  // namespace

PlayerSettings::Values PlayerSettings::current;

// The ids are part of the preference keys and of the maps in Values, so renaming one loses the
// player's binding for it. The label may change freely. An action with std::nullopt has no gamepad
// button by default.
platform::KeyBindings PlayerSettings::DefaultBindings() {
  using platform::GamepadButton;
  using platform::Key;
  return platform::KeyBindings({
      {"drive", "Drive", Key::W, std::nullopt},
      {"reverse", "Brake / reverse", Key::S, std::nullopt},
      {"steer-left", "Steer left", Key::A, std::nullopt},
      {"steer-right", "Steer right", Key::D, std::nullopt},
      {"get-in-out", "Get in / out", Key::F, GamepadButton::North},
      {"handbrake", "Handbrake", Key::Space, GamepadButton::East},
      {"camera", "Change view", Key::C, GamepadButton::RightShoulder},
      {"pause", "Pause", Key::Escape, GamepadButton::Start, true},
  });
}

// Starts from the defaults and lays the player's choices over them, skipping ids the table does
// not know. The choices are applied in the order of the maps, by id, not in the order of the
// table.
platform::KeyBindings PlayerSettings::Bindings(const Values& values) {
  platform::KeyBindings b = DefaultBindings();
  for (const auto& [id, key] : values.keys)
    if (auto i = b.find(id)) b.bindKey(*i, key);
  for (const auto& [id, button] : values.buttons)
    if (auto i = b.find(id)) b.bindButton(*i, button);
  return b;
}

// Keeps only what differs: "drive" moved from W to E leaves one entry, and moved back to W leaves
// none. The maps are emptied first, so `bindings` must already hold the choices they contained, as
// it does in Load, where Bindings(v) is built before this runs.
void PlayerSettings::KeepBindings(const platform::KeyBindings& bindings, Values& values) {
  values.keys.clear();
  values.buttons.clear();
  const auto& actions = bindings.actions();
  for (size_t i = 0; i < actions.size(); ++i) {
    if (bindings.key(i) != actions[i].key) values.keys[actions[i].id] = bindings.key(i);
    if (bindings.button(i) && bindings.button(i) != actions[i].button) values.buttons[actions[i].id] = *bindings.button(i);
  }
}

// Pushes every engine-side setting at once, so it can be called again after any change.
// `resumeCountdown` and `routeGuidance` are not passed on here; they stay in Values for whoever
// reads them.
void PlayerSettings::Apply(const Values& values, platform::Engine& engine) {
  engine.screen().textScale = TextScale(values);
  engine.screen().safeMarkers = values.safeMarkers;
  engine.screen().reducedMotion = values.reducedMotion;
  Bindings(values).applyTo(engine.input());
  engine.input().setLatched(platform::Key::F, values.boarding == Boarding::Toggle);
  platform::TouchLayout touch;
  touch.leftHanded = values.touchHand == TouchHand::Left;
  // Percentages become factors: 125 turns into 1.25.
  touch.scale = float(values.touchSizePercent) / 100.0f;
  touch.opacity = float(values.touchOpacityPercent) / 100.0f;
  engine.input().setTouchLayout(touch);
  // Comes after setTouchLayout, so that the controls are placed with the new hand and size on the
  // present screen.
  engine.input().layoutTouchControls(engine.screen().width, engine.screen().height);
}

// `d` stays untouched as the source of defaults while `v` is filled. The ranges are checked here
// and not in Save, so a value edited in the store is caught on the next load.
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
  v.routeGuidance = readSwitch(prefs, log, kRouteGuidanceKey, d.routeGuidance);
  readBindings(prefs, log, kKeyPrefix, platform::keyFromName, v.keys);
  readBindings(prefs, log, kButtonPrefix, platform::buttonFromName, v.buttons);
  // Saved keys that clash are sorted out as the bindings would: what is kept is what plays.
  KeepBindings(Bindings(v), v);
  return v;
}

// Writes the same names and the same 0 or 1 that Load accepts; a change on one side needs the
// other.
void PlayerSettings::Save(const Values& v, Preferences& prefs) {
  prefs.setInt(kTextSizeKey, v.textSizePercent);
  prefs.setInt(kSafeMarkersKey, v.safeMarkers ? 1 : 0);
  prefs.setInt(kReducedMotionKey, v.reducedMotion ? 1 : 0);
  prefs.setString(kBoardingKey, v.boarding == Boarding::Toggle ? "toggle" : "hold");
  prefs.setString(kTouchHandKey, v.touchHand == TouchHand::Left ? "left" : "right");
  prefs.setInt(kTouchSizeKey, v.touchSizePercent);
  prefs.setInt(kTouchOpacityKey, v.touchOpacityPercent);
  prefs.setInt(kResumeCountdownKey, v.resumeCountdown ? 1 : 0);
  prefs.setInt(kRouteGuidanceKey, v.routeGuidance ? 1 : 0);
  // Every action's key and button, so that a later change of the defaults keeps the player's.
  const platform::KeyBindings b = Bindings(v);
  for (size_t i = 0; i < b.actions().size(); ++i) {
    prefs.setString(kKeyPrefix + b.actions()[i].id, platform::keyName(b.key(i)));
    // An action without a button writes nothing, so an entry stored earlier for it is left as it
    // was.
    if (b.button(i)) prefs.setString(kButtonPrefix + b.actions()[i].id, platform::buttonName(*b.button(i)));
  }
}
