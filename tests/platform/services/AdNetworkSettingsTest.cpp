/*
 * Feeds short texts to applyAdNetworkSettings and checks both the returned message and the
 * settings struct it fills in. An empty message means success; otherwise the message is compared
 * with the expected wording and the struct must keep its defaults. The texts cover comma-separated
 * and line-by-line forms, the single word "off", and bounds that depend on each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services/AdNetworkSettings.h"

using platform::AdNetworkSettings;
using platform::applyAdNetworkSettings;

namespace {

TEST(AdNetworkSettingsTest, CommandLineFormSetsEveryKey) {
  AdNetworkSettings s;
  const std::string error = applyAdNetworkSettings(
      "init_delay=0.1,load_latency_min=0.3,load_latency_max=0.4,fill_rate=0.25,display_failure_rate=1,"
      "interstitial_seconds=3,rewarded_seconds=9,revenue_min=0.002,revenue_max=0.004,seed=77,"
      "reward_order=close_first,auto_close=0",
      s);
  // Stops here on an error, since a rejected text leaves the defaults and the checks below would
  // only repeat that failure.
  ASSERT_EQ(error, "");
  EXPECT_DOUBLE_EQ(s.initDelay, 0.1);
  EXPECT_DOUBLE_EQ(s.loadLatencyMin, 0.3);
  EXPECT_DOUBLE_EQ(s.loadLatencyMax, 0.4);
  EXPECT_DOUBLE_EQ(s.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(s.displayFailureRate, 1.0);
  EXPECT_DOUBLE_EQ(s.interstitialSeconds, 3.0);
  EXPECT_DOUBLE_EQ(s.rewardedSeconds, 9.0);
  EXPECT_DOUBLE_EQ(s.revenueMin, 0.002);
  EXPECT_DOUBLE_EQ(s.revenueMax, 0.004);
  EXPECT_EQ(s.seed, 77u);
  EXPECT_FALSE(s.rewardBeforeClose);
  EXPECT_FALSE(s.autoClose);
  EXPECT_TRUE(s.enabled);
}

TEST(AdNetworkSettingsTest, FileFormTakesOneKeyPerLineWithComments) {
  AdNetworkSettings s;
  // A # starts a comment even after a value, and blank lines, indents and spaces around = are
  // accepted.
  ASSERT_EQ(applyAdNetworkSettings("# simulated network\nfill_rate = 0.5  # half\n\n  seed=9\n", s), "");
  EXPECT_DOUBLE_EQ(s.fillRate, 0.5);
  EXPECT_EQ(s.seed, 9u);
}

TEST(AdNetworkSettingsTest, OffTurnsAdsOff) {
  AdNetworkSettings s;
  ASSERT_EQ(applyAdNetworkSettings("off", s), "");
  EXPECT_FALSE(s.enabled);
}

TEST(AdNetworkSettingsTest, OneBoundGivenAloneMovesTheOther) {
  AdNetworkSettings s;
  ASSERT_EQ(applyAdNetworkSettings("load_latency_max=0", s), "");
  EXPECT_EQ(s.loadLatencyMin, 0.0);
  // Reuses s, so the maximum has to rise to 5 to keep minimum <= maximum.
  ASSERT_EQ(applyAdNetworkSettings("revenue_min=5", s), "");
  EXPECT_EQ(s.revenueMax, 5.0);
}

TEST(AdNetworkSettingsTest, BadInputNamesTheKeyAndKeepsTheSettings) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"fill_rate=1.5", "ad setting fill_rate takes a chance from 0 to 1, not \"1.5\""},
      {"seed=-1", "ad setting seed takes a whole number from 0 to 4294967295, not \"-1\""},
      {"seed=2.5", "ad setting seed takes a whole number from 0 to 4294967295, not \"2.5\""},
      {"init_delay=soon", "ad setting init_delay takes a number of seconds from 0 to 3600, not \"soon\""},
      {"reward_order=sometimes", "ad setting reward_order takes reward_first or close_first, not \"sometimes\""},
      {"fill_rate", "ad setting \"fill_rate\" needs the form key=value"},
      {"revenue_min=2,revenue_max=1", "ad setting revenue_min is above revenue_max"},
  };
  for (const auto& c : cases) {
    AdNetworkSettings s;
    // The valid seed=5 comes first, so a parser that applied entries as it read them would leave 5
    // behind.
    EXPECT_EQ(applyAdNetworkSettings(std::string("seed=5,") + c.text, s), c.message);
    EXPECT_EQ(s.seed, AdNetworkSettings{}.seed) << c.text;
  }
  AdNetworkSettings s;
  // rfind with position 0 matches only at the start, leaving the rest of the key list unchecked.
  EXPECT_EQ(applyAdNetworkSettings("fil_rate=1", s).rfind("unknown ad setting \"fil_rate\" (known: init_delay,", 0), 0u);
}

}  // namespace
