/*
 * Runs the simulated ad network frame by frame and checks what it raises, and when. The fixture's
 * start() builds the network on the engine's events and time and subscribes to its events, and
 * each handler adds a line to a log that the tests compare as text. Loads, start-up and ads on
 * screen take engine time, so a test asks for something, lets runFor() pass just short of or
 * beyond the delay, and then reads the log, the ready flags or overlay(). Events must arrive on
 * the test's thread although the network has a worker, and offThread counts those that don't.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/services/SimulatedAdNetwork.h"

using platform::AdEventKind;
using platform::AdNetworkSettings;
using platform::SimulatedAdNetwork;

namespace {

const std::string kInter = "1111111111111111";
const std::string kReward = "2222222222222222";
const std::string kBanner = "3333333333333333";

// Settings without chance: both latency limits are equal, loads always fill and shows never fail.
// Tests change single fields and rely on these lengths, for example when they wait 0.3 s for a
// load of 0.2 s.
AdNetworkSettings quickSettings() {
  AdNetworkSettings s;
  s.initDelay = 0.5;
  s.loadLatencyMin = 0.2;
  s.loadLatencyMax = 0.2;
  s.fillRate = 1.0;
  s.displayFailureRate = 0.0;
  s.interstitialSeconds = 1.0;
  s.rewardedSeconds = 2.0;
  return s;
}

/// A network driven by the engine's frames, with every event it raises written down as
/// "<frame> <event> <unit>" by a subscriber that also checks it runs on the test's thread.
class SimulatedAdNetworkTest : public testing_support::EngineFixture {
 public:
  // Expects that no network is in place; restart() is the way to replace one. The subscriptions
  // belong to the new network's events, so they have to be made again each time.
  void start(AdNetworkSettings settings) {
    net = std::make_unique<SimulatedAdNetwork>(engine->events(), engine->time(), settings);
    engine->addSystem(*net);
    subscribeAll();
  }
  /// A fresh engine and network, with nothing written down yet.
  void restart(AdNetworkSettings settings) {
    // The network was built on the old engine's events and time, so it must go before that engine
    // does. offThread is not reset, so a stray call from an earlier round still counts.
    drop();
    resetEngine();
    events.clear();
    revenues.clear();
    start(settings);
  }
  // Takes the network out of the engine before destroying it, so the engine isn't left with a
  // system that no longer exists. A second call does nothing, which lets the destructor follow an
  // explicit drop().
  void drop() {
    if (!net) return;
    engine->removeSystem(*net);
    net.reset();
  }
  // Runs before the base class is destroyed, while the engine is still there to remove the system
  // from.
  ~SimulatedAdNetworkTest() override { drop(); }

  int count(const std::string& event) const {
    int n = 0;
    // The spaces on both sides make this match the whole event field, so "InterstitialLoadFailed"
    // does not count a line that says "InterstitialLoadFailed:NoFill".
    for (const auto& e : events) n += e.find(" " + event + " ") != std::string::npos;
    return n;
  }
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    // Takes the text between the first and the last space. In "18 InterstitialLoaded
    // 1111111111111111" these are at 2 and 21, so 21 - 2 - 1 = 18 characters are copied from
    // position 3.
    for (const auto& e : events) out.push_back(e.substr(e.find(' ') + 1, e.rfind(' ') - e.find(' ') - 1));
    return out;
  }

  std::unique_ptr<SimulatedAdNetwork> net;
  std::vector<std::string> events;
  std::vector<double> revenues;
  int offThread = 0;

 private:
  void note(const char* kind, const std::string& unit) {
    // Only counted here; a test that cares compares offThread with zero.
    if (std::this_thread::get_id() != mainThread_) ++offThread;
    events.push_back(std::to_string(engine->time().frameCount()) + " " + kind + " " + unit);
  }
  void subscribeAll() {
    auto& e = net->events();
    using platform::AdErrorInfo;
    using platform::AdInfo;
    // This event has no ad unit, and the dash keeps the three-part form that kinds() relies on.
    e.sdkInitialized.subscribe([this](auto&) { note("SdkInitialized", "-"); });
    e.interstitialLoaded.subscribe([this](auto& id, auto&) { note("InterstitialLoaded", id); });
    e.interstitialLoadFailed.subscribe([this](auto& id, const AdErrorInfo& err) {
      // The temporary string lives until the end of the full statement, so the pointer is valid
      // throughout note().
      note(("InterstitialLoadFailed:" + platform::adErrorCodeName(err.code)).c_str(), id);
    });
    e.interstitialDisplayFailed.subscribe([this](auto& id, auto&, auto&) { note("InterstitialDisplayFailed", id); });
    e.interstitialHidden.subscribe([this](auto& id, auto&) { note("InterstitialHidden", id); });
    e.interstitialRevenuePaid.subscribe([this](auto& id, const AdInfo& i) { revenue("InterstitialRevenuePaid", id, i); });
    e.rewardedLoaded.subscribe([this](auto& id, auto&) { note("RewardedLoaded", id); });
    e.rewardedLoadFailed.subscribe([this](auto& id, auto&) { note("RewardedLoadFailed", id); });
    e.rewardedDisplayFailed.subscribe([this](auto& id, auto&, auto&) { note("RewardedDisplayFailed", id); });
    e.rewardedHidden.subscribe([this](auto& id, auto&) { note("RewardedHidden", id); });
    e.rewardedReceivedReward.subscribe([this](auto& id, auto&, auto&) { note("RewardedReceivedReward", id); });
    e.rewardedRevenuePaid.subscribe([this](auto& id, const AdInfo& i) { revenue("RewardedRevenuePaid", id, i); });
    e.bannerLoaded.subscribe([this](auto& id, auto&) { note("BannerLoaded", id); });
    e.bannerLoadFailed.subscribe([this](auto& id, auto&) { note("BannerLoadFailed", id); });
    e.bannerRevenuePaid.subscribe([this](auto& id, const AdInfo& i) { revenue("BannerRevenuePaid", id, i); });
  }
  // Every paid impression passes through here, so its unit and network name are checked in each
  // test that causes one.
  void revenue(const char* kind, const std::string& id, const platform::AdInfo& info) {
    EXPECT_EQ(info.adUnitIdentifier, id);
    EXPECT_FALSE(info.networkName.empty());
    revenues.push_back(info.revenue);
    note(kind, id);
  }
  std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(SimulatedAdNetworkTest, InitialisesAfterItsDelayOnce) {
  start(quickSettings());
  net->initializeSdk();
  // A second request while the first is pending must not lead to a second event.
  net->initializeSdk();
  runFor(0.4);
  EXPECT_FALSE(net->isInitialized());
  EXPECT_TRUE(events.empty());
  // 0.4 s was short of the 0.5 s delay, and 0.6 s in all is past it.
  runFor(0.2);
  EXPECT_TRUE(net->isInitialized());
  EXPECT_EQ(kinds(), (std::vector<std::string>{"SdkInitialized"}));
  EXPECT_EQ(offThread, 0);
}

TEST_F(SimulatedAdNetworkTest, LoadAnswersAfterItsLatencyByTheFillRate) {
  struct Case {
    double fill;
    const char* event;
    bool ready;
  };
  for (const Case c : {Case{1.0, "InterstitialLoaded", true}, Case{0.0, "InterstitialLoadFailed", false}}) {
    auto s = quickSettings();
    s.fillRate = c.fill;
    restart(s);
    net->loadInterstitial(kInter);
    net->loadInterstitial(kInter);  // already loading: ignored
    // The latency is 0.2 s: nothing may come by 0.15 s, and exactly one answer by 0.25 s.
    runFor(0.15);
    EXPECT_TRUE(events.empty());
    runFor(0.1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find(c.event), std::string::npos) << events[0];
    EXPECT_EQ(net->isInterstitialReady(kInter), c.ready);
  }
}

TEST_F(SimulatedAdNetworkTest, FailedLoadNamesItsErrorCode) {
  auto s = quickSettings();
  s.fillRate = 0.0;
  start(s);
  // Each round outlasts the 0.2 s latency, so a load is answered before the next is asked for. A
  // shorter wait would have requests ignored as already loading and give fewer than 20 events.
  for (int i = 0; i < 20; ++i) {
    net->loadInterstitial(kInter);
    runFor(0.25);
  }
  ASSERT_EQ(events.size(), 20u);
  for (const auto& e : events) EXPECT_TRUE(e.find("InterstitialLoadFailed:NoFill") != std::string::npos ||
                                           e.find("InterstitialLoadFailed:Network") != std::string::npos)
      << e;
}

TEST_F(SimulatedAdNetworkTest, InterstitialShowsWithCountdownAndClosesAtItsEnd) {
  start(quickSettings());
  net->loadInterstitial(kInter);
  runFor(0.3);
  net->showInterstitial(kInter, "", "");
  // The show uses up the loaded ad at once, before a frame has passed.
  EXPECT_FALSE(net->isInterstitialReady(kInter));
  step();
  auto overlay = net->overlay();
  ASSERT_TRUE(overlay.fullScreen);
  EXPECT_EQ(overlay.fullScreen->label, "Ad");
  // One frame of 1/60 s has gone from the 1 s ad, leaving about 0.983 s.
  EXPECT_NEAR(overlay.fullScreen->secondsLeft, 1.0 - 1.0 / 60, 1e-3);
  EXPECT_EQ(count("InterstitialRevenuePaid"), 1);
  runFor(1.0);
  EXPECT_FALSE(net->overlay().fullScreen);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"InterstitialLoaded", "InterstitialRevenuePaid", "InterstitialHidden"}));
}

TEST_F(SimulatedAdNetworkTest, ShowFailsWhenNotReadyOrAnotherAdIsOnScreenOrByTheFailureRate) {
  auto s = quickSettings();
  start(s);
  // The one InterstitialDisplayFailed counted below comes from this call, since the later show
  // finds a loaded ad.
  net->showInterstitial(kInter, "", "");  // nothing loaded
  net->loadInterstitial(kInter);
  net->loadRewardedAd(kReward);
  runFor(0.3);
  net->showInterstitial(kInter, "", "");
  net->showRewardedAd(kReward, "", "");  // the interstitial is on screen
  runFor(0.1);
  EXPECT_EQ(count("InterstitialDisplayFailed"), 1);
  EXPECT_EQ(count("RewardedDisplayFailed"), 1);
  // A show refused because the screen is taken keeps the loaded ad, unlike the failed display at
  // the end of this test, which uses it up.
  EXPECT_TRUE(net->isRewardedAdReady(kReward));  // still there for later

  s.displayFailureRate = 1.0;
  restart(s);
  net->loadRewardedAd(kReward);
  runFor(0.3);
  net->showRewardedAd(kReward, "", "");
  // Longer than the 2 s video, so a reward or a close that wrongly followed the failure would be
  // in the log.
  runFor(5.0);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"RewardedLoaded", "RewardedDisplayFailed"}));
  EXPECT_FALSE(net->overlay().fullScreen);
  EXPECT_FALSE(net->isRewardedAdReady(kReward));
}

/// Every way one rewarded video can end: watched or closed early, closed by itself or by the
/// player, with the reward raised before or after the close.
TEST_F(SimulatedAdNetworkTest, RewardComesOnceAndOnlyForAVideoWatchedToItsEnd) {
  struct Case {
    bool rewardFirst;
    bool autoClose;
    double closeAfter;  ///< seconds after the show at which the player presses close; < 0: never
    std::vector<std::string> expected;
  };
  const std::vector<std::string> rewardThenHidden = {"RewardedReceivedReward", "RewardedHidden"};
  const std::vector<std::string> hiddenThenReward = {"RewardedHidden", "RewardedReceivedReward"};
  const std::vector<std::string> hiddenOnly = {"RewardedHidden"};
  // The video lasts 2 s. A press at 1.0 s breaks it off, so no reward is due in either order. A
  // press at 3.0 s comes after the end: with auto close the ad has already gone, and without it
  // this press is what closes a video watched in full.
  const std::vector<Case> cases = {
      {true, true, -1, rewardThenHidden},  {false, true, -1, hiddenThenReward}, {true, true, 1.0, hiddenOnly},
      {false, true, 1.0, hiddenOnly},      {true, false, 1.0, hiddenOnly},      {false, false, 1.0, hiddenOnly},
      {true, false, 3.0, rewardThenHidden}, {false, false, 3.0, hiddenThenReward},
      {true, true, 3.0, rewardThenHidden},  {false, true, 3.0, hiddenThenReward},
  };
  for (const auto& c : cases) {
    auto s = quickSettings();
    s.rewardBeforeClose = c.rewardFirst;
    s.autoClose = c.autoClose;
    restart(s);
    net->loadRewardedAd(kReward);
    runFor(0.3);
    // Drops the load event, so the first entry left is the impression's revenue, which is removed
    // before comparing.
    events.clear();
    net->showRewardedAd(kReward, "", "");
    if (c.closeAfter >= 0) {
      runFor(c.closeAfter);
      net->pressClose();
      net->pressClose();  // a second press finds nothing to close
    }
    runFor(4.0);
    auto got = kinds();
    got.erase(got.begin());  // the revenue of the impression
    EXPECT_EQ(got, c.expected) << "reward first " << c.rewardFirst << ", auto close " << c.autoClose
                               << ", close after " << c.closeAfter;
    EXPECT_EQ(offThread, 0);
  }
}

TEST_F(SimulatedAdNetworkTest, CloseControlAnswersPressesInsideItsRectOnly) {
  start(quickSettings());
  net->loadInterstitial(kInter);
  runFor(0.3);
  net->showInterstitial(kInter, "", "");
  step();
  const auto rect = net->overlay().fullScreen->closeRect;
  // Positions are fractions of the screen, and its centre lies outside the close control, so the
  // press closes nothing.
  EXPECT_FALSE(net->pressAt(0.5f, 0.5f));
  EXPECT_TRUE(net->pressAt(rect.x + rect.width / 2, rect.y + rect.height / 2));
  step();
  EXPECT_FALSE(net->overlay().fullScreen);
  EXPECT_EQ(count("InterstitialHidden"), 1);
}

TEST_F(SimulatedAdNetworkTest, WhileAnAdIsOnScreenItTakesEveryPressAndItsCloseControlClosesIt) {
  start(quickSettings());
  net->loadInterstitial(kInter);
  runFor(0.3);
  auto& input = engine->input();
  const auto& screen = engine->screen();
  input.pointerDown(1, {10.0f, 10.0f});
  step();
  EXPECT_FALSE(input.pointerClaimed(1));  // no ad yet: the game's press
  net->showInterstitial(kInter, "", "");
  step();
  // The centre holds no control, yet the ad claims the press and stays open, which keeps it from
  // reaching the game.
  input.pointerDown(2, {screen.width * 0.5f, screen.height * 0.5f});
  step();
  EXPECT_TRUE(input.pointerClaimed(2));
  EXPECT_TRUE(net->overlay().fullScreen);
  // The press below has to turn the vertical axis over: a control centred at 0.05 from the top
  // lies at 0.95 of the height from the bottom.
  const auto r = net->overlay().fullScreen->closeRect;
  // Input counts pixels from the bottom-left; the overlay's rects from the top-left.
  input.pointerDown(3, {screen.width * (r.x + r.width / 2), screen.height * (1.0f - (r.y + r.height / 2))});
  step(2);
  EXPECT_TRUE(input.pointerClaimed(3));
  EXPECT_FALSE(net->overlay().fullScreen);
  EXPECT_EQ(count("InterstitialHidden"), 1);
}

TEST_F(SimulatedAdNetworkTest, BannerAtTopCentrePaysOneImpressionEachTimeItComesOnScreen) {
  start(quickSettings());
  net->createBanner(kBanner, platform::BannerPosition::TopCenter);
  net->setBannerBackgroundColor(kBanner, {0, 0, 0, 1});
  net->showBanner(kBanner);  // before it has loaded: it appears once it has
  runFor(0.3);
  auto overlay = net->overlay();
  ASSERT_TRUE(overlay.banner);
  // The banner's centre is halfway across, and y = 0 is the top edge.
  EXPECT_NEAR(overlay.banner->rect.x + overlay.banner->rect.width / 2, 0.5f, 1e-6);
  EXPECT_EQ(overlay.banner->rect.y, 0.0f);
  EXPECT_EQ(overlay.banner->color, (platform::AdColor{0, 0, 0, 1}));
  // Showing a visible banner pays nothing. Only the hide and show that follow bring the second
  // impression in the list below.
  net->showBanner(kBanner);  // already on screen
  step();
  net->hideBanner(kBanner);
  EXPECT_FALSE(net->overlay().banner);
  net->showBanner(kBanner);
  step();
  EXPECT_EQ(kinds(), (std::vector<std::string>{"BannerLoaded", "BannerRevenuePaid", "BannerRevenuePaid"}));
  // Showing a destroyed banner must neither bring it back nor pay, so the log stays at three
  // events.
  net->destroyBanner(kBanner);
  net->showBanner(kBanner);
  step();
  EXPECT_FALSE(net->overlay().banner);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(SimulatedAdNetworkTest, DebuggerListsUnitsWithTheirStates) {
  auto s = quickSettings();
  s.fillRate = 0.0;
  start(s);
  net->loadRewardedAd(kReward);
  runFor(0.3);
  // No frame follows this request, so the unit is still loading, while the rewarded one has
  // already failed at a fill rate of zero.
  net->loadInterstitial(kInter);
  net->showMediationDebugger();
  const auto o = net->overlay();
  ASSERT_TRUE(o.debuggerOpen);
  ASSERT_EQ(o.debuggerLines.size(), 2u);
  // The interstitial is listed first although it was asked for second.
  EXPECT_EQ(o.debuggerLines[0].adUnitId, kInter);
  EXPECT_EQ(o.debuggerLines[0].state, "loading");
  EXPECT_EQ(o.debuggerLines[1].format, "REWARDED");
  // Only the start is compared, leaving the reason after it open.
  EXPECT_EQ(o.debuggerLines[1].state.rfind("failed: ", 0), 0u);
  // The same close call that ends an ad also shuts the debugger, and reports that it closed
  // something.
  EXPECT_TRUE(net->pressClose());
  EXPECT_FALSE(net->overlay().debuggerOpen);
}

// Plays a fixed script on a fresh engine, so frame numbers start again in each run and two runs
// can be compared. The revenues are added to the log as text with six decimals, so the comparison
// covers amounts as well as events and frames.
std::vector<std::string> scriptedRun(SimulatedAdNetworkTest& t, AdNetworkSettings s) {
  t.restart(s);
  t.net->initializeSdk();
  t.net->createBanner(kBanner, platform::BannerPosition::TopCenter);
  t.net->showBanner(kBanner);
  // Twelve rounds of 5 s each. The shows are asked for whether or not a load succeeded, so refused
  // shows are part of the record too.
  for (int round = 0; round < 12; ++round) {
    t.net->loadInterstitial(kInter);
    t.net->loadRewardedAd(kReward);
    t.runFor(1.0);
    t.net->showInterstitial(kInter, "", "");
    t.runFor(1.5);
    t.net->showRewardedAd(kReward, "", "");
    t.runFor(2.5);
  }
  auto out = t.events;
  for (double r : t.revenues) out.push_back(std::to_string(r));
  t.drop();
  return out;
}

TEST_F(SimulatedAdNetworkTest, SameSeedRaisesTheSameEventsAtTheSameFrames) {
  AdNetworkSettings s;  // the defaults: random latencies, fills, failures and revenues
  s.interstitialSeconds = 1.0;
  s.rewardedSeconds = 2.0;
  s.displayFailureRate = 0.2;
  s.fillRate = 0.6;
  s.seed = 42;
  const auto first = scriptedRun(*this, s);
  const auto second = scriptedRun(*this, s);
  // Guards against two nearly empty logs passing as equal.
  EXPECT_GT(first.size(), 40u);
  EXPECT_EQ(first, second);
  s.seed = 43;
  // Another seed must change the outcome, or the seed would have no effect.
  EXPECT_NE(scriptedRun(*this, s), first);
}

TEST_F(SimulatedAdNetworkTest, RevenueStaysInItsRange) {
  auto s = quickSettings();
  s.revenueMin = 0.01;
  s.revenueMax = 0.03;
  start(s);
  // 0.3 s covers the 0.2 s load and 1.1 s the 1 s ad, so each round ends with a free screen and
  // pays exactly once.
  for (int i = 0; i < 20; ++i) {
    net->loadInterstitial(kInter);
    runFor(0.3);
    net->showInterstitial(kInter, "", "");
    runFor(1.1);
  }
  // Checked before the loop, which would pass without testing anything on an empty list.
  ASSERT_EQ(revenues.size(), 20u);
  for (double r : revenues) {
    EXPECT_GE(r, 0.01);
    EXPECT_LE(r, 0.03);
  }
}

// Frames with nothing due leave the worker asleep; each frame where something falls due wakes it
// once, however many answers fall due in it.
TEST_F(SimulatedAdNetworkTest, WakesItsWorkerOnlyInFramesWhereSomethingFallsDue) {
  start(quickSettings());
  runFor(2.0);
  EXPECT_EQ(net->workerPasses(), 0u);

  net->initializeSdk();  // due 0.5 s from now
  runFor(0.45);
  EXPECT_EQ(net->workerPasses(), 0u);
  // 0.45 s was just short of the 0.5 s delay and 0.55 s is past it, so the single pass falls in
  // this stretch.
  runFor(0.1);
  EXPECT_EQ(net->workerPasses(), 1u);
  EXPECT_EQ(count("SdkInitialized"), 1);

  net->loadInterstitial(kInter);  // both due 0.2 s from now, in the same frame
  net->loadRewardedAd(kReward);
  runFor(5.0);
  // The counter runs on from the earlier pass: one for the start-up and one shared by both loads.
  // Waking once for each answer would give 3.
  EXPECT_EQ(net->workerPasses(), 2u);
  EXPECT_EQ(count("InterstitialLoaded") + count("RewardedLoaded"), 2);
  EXPECT_EQ(offThread, 0);
}

}  // namespace
