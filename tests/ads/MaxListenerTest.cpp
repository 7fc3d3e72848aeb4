/*
 * Drives the ad listener with scripted service events and checks its answers: log lines, ad loads,
 * impressions and extra play time. Firing an event only queues it on the engine; the next frame
 * delivers it to the listener on the main thread, which is why nearly every fire is followed by a
 * step. Failures and closes start a delayed run that loads again through the facade, so those
 * tests count frames or game time. The fixture owns the fakes, and loadListenerScene must run
 * before a test uses the listener or countdown pointers, which belong to the loaded scene.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/MaxListener.h"
#include "ads/MaxManager.h"
#include "common/EngineFixture.h"
#include "gameplay/Countdown.h"
#include "gameplay/GameOverScript.h"
#include "platform/services/FakeAdService.h"
#include "platform/services/FakeAnalyticsService.h"
#include "state/GameConstants.h"

using platform::AdCallKind;
using platform::AdEventData;
using platform::AdEventKind;
using platform::AnalyticsParameter;

namespace {

const std::string kInter = "inter-unit";
const std::string kReward = "rewarded-unit";
const std::string kBanner = "banner-unit";
// 86 characters that no ordinary log line contains, so a search for the key cannot match by
// chance.
const std::string kKey = "Key-" + std::string(82, 'q');

/// A scene with the listener and the facade on one object, and a level-end controller whose
/// GetMoreTime the reward reaches; the services are the scriptable ones.
class MaxListenerTest : public testing_support::EngineFixture {
 public:
  MaxListenerTest() {
    MaxManager::MaxSdkKey = kKey;
    MaxManager::InterstitialAdUnitId = kInter;
    MaxManager::RewardedAdUnitId = kReward;
    MaxManager::BannerAdUnitId = kBanner;
    useServices();
  }
  // The fakes are members of this class and are destroyed before the base fixture. Unloading here,
  // while they still exist, keeps components from reaching them during their own teardown.
  ~MaxListenerTest() override { engine->scenes().unloadAll(); }

  void useServices() {
    engine->services().ads = &ads;
    engine->services().analytics = &analytics;
  }
  void loadListenerScene(bool withLevelEnd = true) {
    loadScene("Ads", [this, withLevelEnd](platform::Scene& scene) {
      auto& o = scene.createObject("Ads");
      listener = &o.addComponent<MaxListener>();
      o.addComponent<MaxManager>();
      if (!withLevelEnd) return;
      auto& level = scene.createObject("GameOver");
      countdown = &level.addComponent<Countdown>();
      gameOver = &level.addComponent<GameOverScript>();
      gameOver->timer = countdown;
      countdown->gameOverScript = gameOver;
    });
    step();  // the starts run
    // Set only after the facade has been created, so that the first load goes through the
    // service's start. Later loads in the same test then find it initialised and send no start
    // calls. The two clears drop what start-up produced, so tests can count and index from zero.
    ads.setInitialized(true);
    ads.clearCalls();
    logs->clear();
  }
  /// Fires one event and runs the frame that delivers it; true when the event restarted the
  /// countdown at 60 seconds, the trace of GetMoreTime.
  bool fireAndSeeMoreTime(AdEventKind kind, const std::string& unit) {
    // 1000 is far enough above 60 that a frame of normal counting cannot be taken for a restart.
    // The test below is "at most 60" because the same frame may already have counted a little off
    // the new time. Without a level end there is no countdown and the answer is false.
    if (countdown) countdown->timeLeft = 1000.0f;
    fire(kind, unit);
    step();
    return countdown && countdown->timeLeft <= 60.0f;
  }
  void fire(AdEventKind kind, const std::string& unit) { ads.fire(kind, unit); }

  platform::FakeAdService ads{engine->events()};
  platform::FakeAnalyticsService analytics;
  MaxListener* listener = nullptr;
  Countdown* countdown = nullptr;
  GameOverScript* gameOver = nullptr;

};

// Adds up the subscribers of all fifteen ad events, so one listener with one handler per event
// gives 15. A handler left behind on disabling, or added twice on enabling, changes the sum.
int subscribers(platform::AdEvents& e) {
  return int(e.sdkInitialized.subscriberCount() + e.interstitialLoaded.subscriberCount() +
             e.interstitialLoadFailed.subscriberCount() + e.interstitialDisplayFailed.subscriberCount() +
             e.interstitialHidden.subscriberCount() + e.interstitialRevenuePaid.subscriberCount() +
             e.rewardedLoaded.subscriberCount() + e.rewardedLoadFailed.subscriberCount() +
             e.rewardedDisplayFailed.subscriberCount() + e.rewardedHidden.subscriberCount() +
             e.rewardedReceivedReward.subscriberCount() + e.rewardedRevenuePaid.subscriberCount() +
             e.bannerLoaded.subscriberCount() + e.bannerLoadFailed.subscriberCount() +
             e.bannerRevenuePaid.subscriberCount());
}

TEST_F(MaxListenerTest, AnswersEveryEventWhileEnabledAndNoneWhileDisabled) {
  loadListenerScene();
  EXPECT_EQ(subscribers(ads.events()), 15);
  listener->setEnabled(false);
  EXPECT_EQ(subscribers(ads.events()), 0);
  for (int k = 0; k < platform::kAdEventKindCount; ++k) EXPECT_FALSE(fireAndSeeMoreTime(AdEventKind(k), kReward));
  // Longer than the 2.5 s reload delay, so a reload started by one of these events would show up
  // in the calls.
  runFor(3.0);
  EXPECT_TRUE(logs->lines().empty());
  EXPECT_TRUE(ads.calls().empty());
  EXPECT_TRUE(analytics.events().empty());
  listener->setEnabled(true);
  EXPECT_EQ(subscribers(ads.events()), 15);
}

TEST_F(MaxListenerTest, DisabledWhileEventsWaitInTheQueueAnswersNone) {
  loadListenerScene();
  countdown->timeLeft = 1000.0f;
  fire(AdEventKind::RewardedReceivedReward, kReward);  // of an ad already showing
  fire(AdEventKind::InterstitialHidden, kInter);
  // Both events are still queued here, since no frame has run after the fires. The listener must
  // therefore be judged at delivery and not at the time of posting.
  listener->setEnabled(false);
  runFor(3.0);
  EXPECT_TRUE(logs->lines().empty());
  // Three seconds of counting leave about 997; a granted reward would have put it at 60 or less.
  EXPECT_GT(countdown->timeLeft, 60.0f);
}

TEST_F(MaxListenerTest, InitialisationRestrictsAgeCreatesTheBannerAndLoadsBothUnits) {
  loadListenerScene();
  fire(AdEventKind::SdkInitialized, "");
  step();
  EXPECT_EQ(logs->texts(), (std::vector<std::string>{"************* SDK Initialzed ************", "Creating Banner......."}));
  // The order matters: the age restriction is set before the first ad is requested. The indexes
  // used below follow this list, 1 being the banner's creation and 2 its background colour.
  EXPECT_EQ(ads.callNames(), (std::vector<std::string>{"SetIsAgeRestrictedUser()", "CreateBanner(" + kBanner + ")",
                                                       "SetBannerBackgroundColor(" + kBanner + ")",
                                                       "LoadInterstitial(" + kInter + ")",
                                                       "LoadRewardedAd(" + kReward + ")"}));
  EXPECT_TRUE(ads.ageRestrictedUser());
  EXPECT_EQ(ads.calls()[1].position, platform::BannerPosition::TopCenter);
  EXPECT_EQ(ads.calls()[2].color, (platform::AdColor{0, 0, 0, 1}));
}

TEST_F(MaxListenerTest, EachEventWritesItsLogLine) {
  struct Case {
    AdEventKind kind;
    platform::AdErrorCode code;
    const char* line;
  };
  using C = platform::AdErrorCode;
  // A code with a name is written by that name, and one without, such as -4242, as its number.
  // Failures are expected at Info level like the rest.
  const Case cases[] = {
      {AdEventKind::InterstitialLoaded, C::Unspecified, "Interstitial loaded"},
      {AdEventKind::InterstitialLoadFailed, C::NoFill, "Interstitial failed to load with error code: NoFill"},
      {AdEventKind::InterstitialDisplayFailed, C(-4242), "Interstitial failed to display with error code: -4242"},
      {AdEventKind::InterstitialHidden, C::Unspecified, "Interstitial dismissed"},
      {AdEventKind::RewardedLoaded, C::Unspecified, "Rewarded ad loaded"},
      {AdEventKind::RewardedLoadFailed, C::NetworkTimeout,
       "Rewarded ad failed to load with error code: NetworkTimeout"},
      {AdEventKind::RewardedDisplayFailed, C::AdDisplayFailed,
       "Rewarded ad failed to display with error code: AdDisplayFailed"},
      {AdEventKind::RewardedHidden, C::Unspecified, "Rewarded ad dismissed"},
      {AdEventKind::RewardedReceivedReward, C::Unspecified, "Rewarded ad received reward"},
      {AdEventKind::BannerLoaded, C::Unspecified, "Banner ad loaded"},
      {AdEventKind::BannerLoadFailed, C::NoNetwork, "Banner ad failed to load with error code: NoNetwork"},
  };
  loadListenerScene();
  for (const auto& c : cases) {
    logs->clear();
    AdEventData data;
    // The same unit serves for rewarded and banner events too, because the line depends on the
    // kind of event alone.
    data.adUnitId = kInter;
    data.error.code = c.code;
    ads.fire(c.kind, data);
    step();
    // Only the first line is compared, since a handler may cause further lines after its own.
    ASSERT_FALSE(logs->lines().empty()) << c.line;
    EXPECT_EQ(logs->lines()[0].text, c.line);
    EXPECT_EQ(logs->lines()[0].level, platform::LogLevel::Info);
  }
  // Revenue events are answered through analytics and must leave the log empty.
  logs->clear();
  for (auto k : {AdEventKind::InterstitialRevenuePaid, AdEventKind::RewardedRevenuePaid, AdEventKind::BannerRevenuePaid})
    fire(k, kInter);
  step();
  EXPECT_TRUE(logs->lines().empty());
}

TEST_F(MaxListenerTest, BannerLoadedShowsItAndAFailureAsksForNothing) {
  loadListenerScene();
  fire(AdEventKind::BannerLoaded, kBanner);
  fire(AdEventKind::BannerLoadFailed, kBanner);
  // Twice the delay after which a full-screen unit would load again, so a late banner request
  // would be seen as well.
  runFor(5.0);
  EXPECT_EQ(ads.callNames(), (std::vector<std::string>{"ShowBanner(" + kBanner + ")"}));
}

/// Failures and closes of both full-screen units reload 2.5 s of game time later, once per event.
TEST_F(MaxListenerTest, EveryFailureOrCloseReloadsItsUnitAfterTwoAndAHalfSeconds) {
  struct Case {
    AdEventKind kind;
    AdCallKind load;
    std::string unit;
  };
  const Case cases[] = {
      {AdEventKind::InterstitialLoadFailed, AdCallKind::LoadInterstitial, kInter},
      {AdEventKind::InterstitialDisplayFailed, AdCallKind::LoadInterstitial, kInter},
      {AdEventKind::InterstitialHidden, AdCallKind::LoadInterstitial, kInter},
      {AdEventKind::RewardedLoadFailed, AdCallKind::LoadRewardedAd, kReward},
      {AdEventKind::RewardedDisplayFailed, AdCallKind::LoadRewardedAd, kReward},
      {AdEventKind::RewardedHidden, AdCallKind::LoadRewardedAd, kReward},
  };
  for (const auto& c : cases) {
    loadListenerScene();  // a fresh scene: the previous one's runs ended with it
    fire(c.kind, c.unit);
    step();  // delivered: the run starts now
    // At 60 frames a second the delay is 150 frames. This runs 149 of them and must see no call;
    // the single step after it is the 150th and must bring exactly one.
    runFor(2.5 - 1.0 / 60);
    EXPECT_TRUE(ads.calls().empty()) << platform::adEventKindName(c.kind);
    step();
    EXPECT_EQ(ads.count(c.load, c.unit), 1) << platform::adEventKindName(c.kind);
    EXPECT_EQ(ads.calls().size(), 1u);
  }
}

TEST_F(MaxListenerTest, TwoFailuresInARowStartTwoRunsAndARunAfterASuccessSendsNothing) {
  loadListenerScene();
  fire(AdEventKind::InterstitialLoadFailed, kInter);
  step();
  runFor(1.0);
  fire(AdEventKind::InterstitialLoadFailed, kInter);
  step();
  // The first run has now had its 2.5 s (1.0 + 1.5 and the frame between), the second only 1.5 s.
  // A second failure neither restarts nor replaces the run already waiting, so the next second
  // brings the second load.
  runFor(1.5);
  EXPECT_EQ(ads.count(AdCallKind::LoadInterstitial), 1);  // the first run, 2.5 s after the first failure
  runFor(1.0);
  EXPECT_EQ(ads.count(AdCallKind::LoadInterstitial), 2);  // the second, 2.5 s after the second

  fire(AdEventKind::RewardedLoadFailed, kReward);
  step();
  // The run still waits out its delay, but the facade asks only for units that are not ready, so
  // no call results.
  ads.setReady(kReward, true);  // another load succeeded meanwhile
  runFor(3.0);
  EXPECT_EQ(ads.count(AdCallKind::LoadRewardedAd), 0);
}

TEST_F(MaxListenerTest, AFailureWhilePausedReloadsOnlyTwoAndAHalfSecondsOfGameTimeAfterPlayResumes) {
  loadListenerScene();
  engine->time().setTimeScale(0.0f);
  fire(AdEventKind::RewardedLoadFailed, kReward);
  // The event is delivered even at time scale 0, and the run starts, but these 30 s add nothing to
  // its wait. After play resumes it is still waiting at 2.45 s and has loaded by 2.55 s.
  runFor(30.0);
  EXPECT_EQ(ads.count(AdCallKind::LoadRewardedAd), 0);
  engine->time().setTimeScale(1.0f);
  runFor(2.45);
  EXPECT_EQ(ads.count(AdCallKind::LoadRewardedAd), 0);
  runFor(0.1);
  EXPECT_EQ(ads.count(AdCallKind::LoadRewardedAd), 1);
}

TEST_F(MaxListenerTest, WhileNoAdCanBeFoundALoadIsRequestedEveryTwoAndAHalfSeconds) {
  loadListenerScene();
  std::vector<int64_t> requestFrames;
  // The service answers every load with a failure in the next frame.
  for (int frame = 0; frame < 60 * 12; ++frame) {
    // Taken before the step, so a larger count afterwards means that a load was requested in this
    // very frame. Frame 0 makes the first request through the facade; the later ones must come
    // from the listener's own runs.
    const size_t before = ads.calls().size();
    if (frame == 0) MaxManager::LoadInstersitial();
    step();
    if (ads.calls().size() > before || frame == 0) {
      requestFrames.push_back(engine->time().frameCount());
      fire(AdEventKind::InterstitialLoadFailed, kInter);
    }
  }
  ASSERT_GE(requestFrames.size(), 4u);
  // A failure fired after frame n is delivered in frame n + 1, and the run then waits 150 frames,
  // which puts the next request at n + 151. Twelve seconds are 720 frames, room for requests at
  // offsets 0, 151, 302, 453 and 604.
  for (size_t i = 1; i < requestFrames.size(); ++i) EXPECT_EQ(requestFrames[i] - requestFrames[i - 1], 151);
}

struct RevenueCase {
  const char* name;
  AdEventKind kind;
  std::string format;
  double revenue;
};

TEST_F(MaxListenerTest, RevenueLogsSixParametersInOrderWithTheirTypes) {
  // The last case has a revenue of zero, which must still be reported as an impression.
  const RevenueCase cases[] = {
      {"interstitial", AdEventKind::InterstitialRevenuePaid, "INTER", 0.0123},
      {"rewarded", AdEventKind::RewardedRevenuePaid, "REWARDED", 0.05},
      {"banner", AdEventKind::BannerRevenuePaid, "BANNER", 0.0004},
      {"banner, no revenue", AdEventKind::BannerRevenuePaid, "BANNER", 0.0},
  };
  loadListenerScene();
  for (const auto& c : cases) {
    AdEventData data;
    // The two unit names differ on purpose: the impression has to carry the one from the ad's
    // info, not the one passed to the handler.
    data.adUnitId = "handler-argument";
    data.info.adUnitIdentifier = "impression-unit";
    data.info.adFormat = c.format;
    data.info.networkName = "SomeNetwork";
    data.info.revenue = c.revenue;
    ads.fire(c.kind, data);
    step();
    const auto events = analytics.events();
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0].name, "ad_impression");
    const std::vector<AnalyticsParameter> expected = {
        {"ad_platform", std::string("AppLovin")}, {"ad_source", std::string("SomeNetwork")},
        {"ad_unit_name", std::string("impression-unit")}, {"ad_format", c.format},
        {"value", c.revenue}, {"currency", std::string("USD")},
    };
    EXPECT_EQ(events[0].parameters, expected) << c.name;
    ASSERT_EQ(events[0].parameters.size(), 6u);
    // The value has to stay a number, not text, for zero revenue too.
    EXPECT_TRUE(std::holds_alternative<double>(events[0].parameters[4].value)) << c.name;
    analytics.clear();
  }
}

TEST_F(MaxListenerTest, OnlyTheRewardEventGivesMoreTimeAndAnyRewardGivesTheSame) {
  loadListenerScene();
  // Closing the ad is no reward, whatever order the two events come in.
  EXPECT_FALSE(fireAndSeeMoreTime(AdEventKind::RewardedHidden, kReward));
  for (int amount : {0, 1, 500}) {
    AdEventData data;
    data.adUnitId = kReward;
    data.reward = {"gold", amount};
    countdown->timeLeft = 1000.0f;
    // A game that is stopped and paused, so that the checks below can show the reward setting it
    // going again as well as restarting the countdown. The amount in the reward plays no part: 0
    // and 500 both give 60 seconds.
    GameConstants::isGameStarted = false;
    engine->time().setTimeScale(0.0f);
    ads.fire(AdEventKind::RewardedReceivedReward, data);
    step();
    // The tolerance covers the time counted off in the delivering frame, about 0.017 s.
    EXPECT_NEAR(countdown->timeLeft, 60.0f, 0.1f) << amount;
    EXPECT_TRUE(GameConstants::isGameStarted);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
  }
}

TEST_F(MaxListenerTest, ARewardWithNoLevelRunningIsLoggedAndDropped) {
  loadListenerScene(/*withLevelEnd=*/false);
  // The precondition of the test: a level end still registered from elsewhere would receive the
  // reward.
  ASSERT_EQ(GameOverScript::Instance, nullptr);
  fire(AdEventKind::RewardedReceivedReward, kReward);
  step();
  EXPECT_EQ(logs->texts(), (std::vector<std::string>{"Rewarded ad received reward", "Reward dropped: no level is running"}));
}

/// Every short sequence of the events one rewarded ad can raise, in every order: each reward
/// gives more time exactly once, each revenue event one impression, each failure or close one
/// reload, and every handler runs on the main thread.
TEST_F(MaxListenerTest, EveryShortOrderOfOneAdsEventsIsAnsweredExactlyOnceEach) {
  const AdEventKind kinds[] = {AdEventKind::RewardedLoaded,        AdEventKind::RewardedLoadFailed,
                               AdEventKind::RewardedDisplayFailed, AdEventKind::RewardedHidden,
                               AdEventKind::RewardedReceivedReward, AdEventKind::RewardedRevenuePaid};
  constexpr int kKinds = 6, kMaxLength = 4;
  loadListenerScene();
  const auto mainThread = std::this_thread::get_id();
  int offThread = 0;
  // These extra subscribers stand beside the listener's handlers and record which thread delivers
  // the event.
  ads.events().rewardedReceivedReward.subscribe([&](auto&&...) { offThread += std::this_thread::get_id() != mainThread; });
  ads.events().rewardedHidden.subscribe([&](auto&&...) { offThread += std::this_thread::get_id() != mainThread; });
  int sequences = 0;
  for (int length = 1; length <= kMaxLength; ++length) {
    int total = 1;
    for (int i = 0; i < length; ++i) total *= kKinds;
    for (int code = 0; code < total; ++code) {
      int rewards = 0, revenues = 0, reloads = 0, granted = 0;
      std::string order;
      // Reads code as a number in base 6, lowest digit first, one digit per event. With length 2,
      // code 8 gives 8 % 6 = 2 and then 8 / 6 = 1: RewardedDisplayFailed followed by
      // RewardedLoadFailed. Counting code from 0 to 6^length - 1 thus produces each sequence once.
      for (int i = 0, c = code; i < length; ++i, c /= kKinds) {
        const AdEventKind k = kinds[c % kKinds];
        order += std::string(platform::adEventKindName(k)) + " ";
        rewards += k == AdEventKind::RewardedReceivedReward;
        revenues += k == AdEventKind::RewardedRevenuePaid;
        reloads += k == AdEventKind::RewardedLoadFailed || k == AdEventKind::RewardedDisplayFailed ||
                   k == AdEventKind::RewardedHidden;
        granted += fireAndSeeMoreTime(k, kReward);
      }
      engine->time().setTimeScale(50.0f);  // the reloads' 2.5 s of game time in a few frames
      // Each frame now passes 50/60 s, so four make about 3.3 s, enough for the runs started by
      // this sequence. They must end here, or their loads would be counted in the next one.
      step(4);
      engine->time().setTimeScale(1.0f);
      ASSERT_EQ(granted, rewards) << order;
      ASSERT_EQ(int(analytics.events().size()), revenues) << order;
      ASSERT_EQ(ads.count(AdCallKind::LoadRewardedAd), reloads) << order;
      ++sequences;
      // The scene is kept for all 1554 sequences, so the counts have to start again from zero.
      ads.clearCalls();
      analytics.clear();
    }
  }
  EXPECT_EQ(sequences, 6 + 36 + 216 + 1296);
  EXPECT_EQ(offThread, 0);
}

/// Events posted from many threads at once while the main thread runs frames: none is lost,
/// none is answered twice, and every handler runs on the main thread.
TEST_F(MaxListenerTest, ManyThreadsPostingAtOnceReachTheMainThreadExactlyOnce) {
  constexpr int kThreads = 8, kEach = 250;
  loadListenerScene();
  const auto mainThread = std::this_thread::get_id();
  // Atomic because a wrongly delivered handler would run on a posting thread; rewards can be a
  // plain int as long as the handlers stay on the main thread, which the check of this counter
  // confirms.
  std::atomic<int> offThread{0};
  int rewards = 0;
  ads.events().rewardedReceivedReward.subscribe([&](auto&&...) {
    offThread += std::this_thread::get_id() != mainThread;
    ++rewards;
  });
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        ads.fire(AdEventKind::RewardedReceivedReward, kReward);
        ads.fire(AdEventKind::RewardedRevenuePaid, kReward);
      }
      ++finished;
    });
  while (finished < kThreads) step();
  for (auto& t : threads) t.join();
  // Events posted after the last frame of the loop took its share are still queued. With the
  // threads joined nothing more can arrive, so one further frame empties the queue.
  step();
  EXPECT_EQ(rewards, kThreads * kEach);
  // One impression per revenue event, 8 * 250 = 2000, counted apart from the equal number of
  // rewards.
  EXPECT_EQ(int(analytics.events().size()), kThreads * kEach);
  EXPECT_EQ(offThread, 0);
  EXPECT_EQ(engine->events().pending(), 0u);
}

TEST_F(MaxListenerTest, TheKeyIsNeverLogged) {
  // A capture of its own, opened before the scene loads, so the lines written while the key is
  // handed over are included. loadListenerScene would not do here, as it clears the fixture's log
  // after start-up.
  platform::LogCapture all(engine->log());
  loadScene("Ads", [](platform::Scene& scene) {
    auto& o = scene.createObject("Ads");
    o.addComponent<MaxListener>();
    o.addComponent<MaxManager>();
  });
  // Shows that the key really went to the service; otherwise its absence from the log would prove
  // nothing.
  EXPECT_EQ(ads.count(AdCallKind::SetSdkKey, kKey), 1);
  for (int k = 0; k < platform::kAdEventKindCount; ++k) fire(AdEventKind(k), kReward);
  runFor(3.0);
  // Guards the loop below against passing on an empty or nearly empty log.
  ASSERT_GT(all.lines().size(), 10u);
  for (const auto& line : all.texts()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

}  // namespace
