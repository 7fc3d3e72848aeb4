/*
 * Checks that player settings survive the preferences store, that bad stored values fall back to
 * their defaults and that applied settings reach the engine's text scale and key input. Most tests
 * make a fresh in-memory Store, write raw keys or Save a Values, then Load and compare the whole
 * Values. The captured log lines and the dirty flag show whether loading complained or wrote
 * anything. One test uses a real folder and two Preferences in turn to play a restart, and the
 * last two follow key choices through Bindings and Apply.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/FilePreferencesBackend.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/StorageTestSupport.h"
#include "state/PlayerSettings.h"
#include "state/PrefKeys.h"

using platform::Log;
using platform::LogCapture;
using platform::MemoryPreferencesBackend;
using platform::Preferences;
using Values = PlayerSettings::Values;

namespace {

// The log comes first because the capture and the preferences are both built from it; members are
// destroyed in reverse order, so it also outlives them.
struct Store {
  Log log;
  LogCapture logs{log};
  Preferences prefs{std::make_unique<MemoryPreferencesBackend>(), log};
};

// A round trip proves something just for fields that are off their default and still within the
// accepted range, so a new setting needs a line here with such a value.
Values changedEverywhere() {
  Values v;
  v.textSizePercent = 150;
  v.safeMarkers = true;
  v.reducedMotion = true;
  v.boarding = PlayerSettings::Boarding::Toggle;
  v.touchHand = PlayerSettings::TouchHand::Left;
  v.touchSizePercent = 130;
  v.touchOpacityPercent = 40;
  v.resumeCountdown = true;
  v.routeGuidance = false;
  v.keys["drive"] = platform::Key::I;
  v.buttons["get-in-out"] = platform::GamepadButton::West;
  return v;
}

// An absent key is not damage, so it earns no log line. The dirty flag would turn true if Load
// wrote the defaults back.
TEST(PlayerSettings, AnEmptyStoreGivesTheDefaultsWithoutAWordOrAWrite) {
  Store s;
  EXPECT_EQ(PlayerSettings::Load(s.prefs, s.log), Values{});
  EXPECT_TRUE(s.logs.lines().empty());
  EXPECT_FALSE(s.prefs.dirty());
}

TEST(PlayerSettings, TheKeysCannotClashWithTheProgressKeys) {
  const std::vector<std::string> progress = {PrefKeys::kInitialValue, PrefKeys::kXpLevel, PrefKeys::kCash,
                                             PrefKeys::kUnlockLevel, PrefKeys::kSteeringMode, PrefKeys::kRateUs,
                                             PrefKeys::kCarPrefix};
  Store s;
  PlayerSettings::Save(changedEverywhere(), s.prefs);
  for (const auto& key : progress) EXPECT_FALSE(s.prefs.hasKey(key)) << key;
  // Car keys are built from a number, so the keys for cars 0 to 4 are tried one by one besides the
  // bare prefix above.
  for (int car = 0; car < 5; ++car) EXPECT_FALSE(s.prefs.hasKey(PrefKeys::carKey(car)));
  // With a start position of 0, rfind can match at index 0 or not at all, which makes this a plain
  // "starts with" test.
  for (const char* key : {PlayerSettings::kTextSizeKey, PlayerSettings::kBoardingKey, PlayerSettings::kTouchHandKey})
    EXPECT_EQ(std::string(key).rfind("opt.", 0), 0u) << key;
}

TEST(PlayerSettings, EverySettingLastsAcrossAStartUpOnTheSameDataFolder) {
  storage_test::TempFolder folder;
  const Values saved = changedEverywhere();
  {
    // The block destroys the first Preferences before the second one opens the folder, so what is
    // loaded can come from the flushed file alone.
    Log log;
    Preferences prefs(std::make_unique<platform::FilePreferencesBackend>(folder.path()), log);
    PlayerSettings::Save(saved, prefs);
    // If the flush failed, the comparison below would say nothing about loading, so the test stops
    // here.
    ASSERT_TRUE(prefs.flush());
  }
  Log log;
  LogCapture logs(log);
  Preferences prefs(std::make_unique<platform::FilePreferencesBackend>(folder.path()), log);
  EXPECT_EQ(PlayerSettings::Load(prefs, log), saved);
}

// One bad stored value: what names the case in a failure, store writes the value, and key is the
// name the log line has to quote.
struct DamagedCase {
  const char* what;
  std::function<void(Preferences&)> store;
  const char* key;
};

TEST(PlayerSettings, ADamagedOrUnknownValueFallsBackToItsDefaultWithALineAndIsNotOverwritten) {
  const std::vector<DamagedCase> cases = {
      {"text size not offered", [](Preferences& p) { p.setInt(PlayerSettings::kTextSizeKey, 110); }, PlayerSettings::kTextSizeKey},
      {"text size as a string", [](Preferences& p) { p.setString(PlayerSettings::kTextSizeKey, "150"); }, PlayerSettings::kTextSizeKey},
      {"switch of 2", [](Preferences& p) { p.setInt(PlayerSettings::kSafeMarkersKey, 2); }, PlayerSettings::kSafeMarkersKey},
      {"negative switch", [](Preferences& p) { p.setInt(PlayerSettings::kReducedMotionKey, -1); }, PlayerSettings::kReducedMotionKey},
      {"switch at the lowest int", [](Preferences& p) { p.setInt(PlayerSettings::kResumeCountdownKey, INT32_MIN); }, PlayerSettings::kResumeCountdownKey},
      {"unknown boarding", [](Preferences& p) { p.setString(PlayerSettings::kBoardingKey, "tap"); }, PlayerSettings::kBoardingKey},
      {"boarding as a number", [](Preferences& p) { p.setInt(PlayerSettings::kBoardingKey, 1); }, PlayerSettings::kBoardingKey},
      {"hand in capitals", [](Preferences& p) { p.setString(PlayerSettings::kTouchHandKey, "LEFT"); }, PlayerSettings::kTouchHandKey},
      {"touch size below range", [](Preferences& p) { p.setInt(PlayerSettings::kTouchSizeKey, 74); }, PlayerSettings::kTouchSizeKey},
      {"touch size above range", [](Preferences& p) { p.setInt(PlayerSettings::kTouchSizeKey, 151); }, PlayerSettings::kTouchSizeKey},
      {"opacity below range", [](Preferences& p) { p.setInt(PlayerSettings::kTouchOpacityKey, 29); }, PlayerSettings::kTouchOpacityKey},
      {"no such key", [](Preferences& p) { p.setString("opt.key.drive", "Hyper"); }, "opt.key.drive"},
      {"key as a number", [](Preferences& p) { p.setInt("opt.key.pause", 27); }, "opt.key.pause"},
      {"no such button", [](Preferences& p) { p.setString("opt.pad.pause", "Select"); }, "opt.pad.pause"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Store s;
    c.store(s.prefs);
    // Storing the bad value makes the preferences dirty. Flushing clears that, so the dirty check
    // after Load reports Load's own writes and nothing earlier.
    s.prefs.flush();
    EXPECT_EQ(PlayerSettings::Load(s.prefs, s.log), Values{});
    // Exactly one line must name the damaged key. Since the whole Values equals the defaults as
    // well, one bad entry may not upset its neighbours.
    EXPECT_EQ(s.logs.count(std::string("Setting \"") + c.key + "\" is damaged or unknown; its default is used"), 1);
    EXPECT_FALSE(s.prefs.dirty());
  }
}

// The smallest size is saved with the largest opacity, then the other way round, so both ends of
// both ranges are loaded as valid. The damaged values 74, 151 and 29 above cover the far side of
// three of these limits.
TEST(PlayerSettings, TheLimitsOfEveryRangeAreKept) {
  Store s;
  Values v;
  v.textSizePercent = 125;
  v.touchSizePercent = PlayerSettings::kMinTouchSize;
  v.touchOpacityPercent = PlayerSettings::kMaxTouchOpacity;
  PlayerSettings::Save(v, s.prefs);
  EXPECT_EQ(PlayerSettings::Load(s.prefs, s.log), v);
  v.touchSizePercent = PlayerSettings::kMaxTouchSize;
  v.touchOpacityPercent = PlayerSettings::kMinTouchOpacity;
  PlayerSettings::Save(v, s.prefs);
  EXPECT_EQ(PlayerSettings::Load(s.prefs, s.log), v);
  EXPECT_TRUE(s.logs.lines().empty());
}

}  // namespace

namespace {

// Drive takes F, which belongs to get-in-out, so get-in-out receives W, the key that drive gave
// up. The swap shows in the Bindings result, while the stored entry for the unknown action "fly"
// stays in the preferences.
TEST(PlayerSettings, SavedKeysThatClashPlayAsSwappedAndUnknownActionsAreLeftAlone) {
  Store s;
  s.prefs.setString("opt.key.drive", "F");  // get in/out's own key
  s.prefs.setString("opt.key.fly", "G");
  const Values v = PlayerSettings::Load(s.prefs, s.log);
  const platform::KeyBindings b = PlayerSettings::Bindings(v);
  EXPECT_EQ(b.key(*b.find("drive")), platform::Key::F);
  EXPECT_EQ(b.key(*b.find("get-in-out")), platform::Key::W);
  EXPECT_TRUE(s.prefs.hasKey("opt.key.fly"));
}

TEST(PlayerSettings, AppliedSettingsDriveTheEngineAndTheDefaultsChangeNothing) {
  platform::Engine engine;
  auto& in = engine.input();
  PlayerSettings::Apply(Values{}, engine);
  EXPECT_FLOAT_EQ(engine.screen().textScale, 1.0f);
  in.setKey(platform::Key::W, true);
  in.setKey(platform::Key::F, true);
  // Key changes are read after a beginFrame, so the presses and the releases here are followed by
  // one before keyHeld is asked.
  in.beginFrame();
  EXPECT_TRUE(in.keyHeld(platform::Key::W));
  in.setKey(platform::Key::F, false);
  in.beginFrame();
  EXPECT_FALSE(in.keyHeld(platform::Key::F)) << "held, not latched, by default";

  Values v;
  v.textSizePercent = 125;
  v.keys["drive"] = platform::Key::I;
  v.boarding = PlayerSettings::Boarding::Toggle;
  PlayerSettings::Apply(v, engine);
  // The percentage becomes a factor: 125 / 100 = 1.25.
  EXPECT_FLOAT_EQ(engine.screen().textScale, 1.25f);
  in.setKey(platform::Key::I, true);
  in.setKey(platform::Key::F, true);
  in.beginFrame();
  in.setKey(platform::Key::F, false);
  in.beginFrame();
  EXPECT_TRUE(in.keyHeld(platform::Key::W));
  EXPECT_TRUE(in.keyHeld(platform::Key::F)) << "a tap latches get in / out";
}

}  // namespace
