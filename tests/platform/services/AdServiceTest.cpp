/*
 * Exercises the route of an ad event from a service to its subscribers. fire() on the fake puts an
 * event on the engine's queue, and step() runs the frame in which the queue drains and the
 * handlers are called, so the tests fire first, step next and look at the recorded results last.
 * One test needs no queue and checks only how error codes are turned into text. The final test
 * makes the same kind of subscriptions on a service that is switched off and expects silence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/services/FakeAdService.h"

using platform::AdErrorCode;
using platform::AdEventKind;
using platform::FakeAdService;

namespace {

class AdServiceTest : public testing_support::EngineFixture {
 public:
  // The base fixture is constructed first, so engine already exists when this initialiser runs,
  // and the fake is destroyed before the base is.
  FakeAdService ads{engine->events()};
};

TEST_F(AdServiceTest, EventsReachSubscribersOnlyWhenTheQueueDrains) {
  std::vector<std::string> seen;
  ads.events().interstitialLoaded.subscribe(
      [&](const std::string& id, const platform::AdInfo& info) { seen.push_back(id + "/" + info.adUnitIdentifier); });
  ads.fire(AdEventKind::InterstitialLoaded, "unit-a");
  ads.fire(AdEventKind::RewardedLoaded, "unit-b");  // nobody listens
  // fire() must not call a handler directly: the subscriber stays untouched until the frame below.
  EXPECT_TRUE(seen.empty());
  step();
  // The fake gives the unit id both as the first argument and inside the AdInfo, hence the doubled
  // name.
  EXPECT_EQ(seen, (std::vector<std::string>{"unit-a/unit-a"}));
}

TEST_F(AdServiceTest, EachKindRaisesItsOwnEventOnly) {
  auto& e = ads.events();
  std::vector<int> hits(platform::kAdEventKindCount, 0);
  // k is captured by value because the returned handler outlives this call, while hits is shared
  // by reference. The generic parameter pack lets one handler fit events with different argument
  // lists.
  auto counter = [&](AdEventKind k) { return [&hits, k](auto&&...) { ++hits[int(k)]; }; };
  e.sdkInitialized.subscribe(counter(AdEventKind::SdkInitialized));
  e.interstitialLoaded.subscribe(counter(AdEventKind::InterstitialLoaded));
  e.interstitialLoadFailed.subscribe(counter(AdEventKind::InterstitialLoadFailed));
  e.interstitialDisplayFailed.subscribe(counter(AdEventKind::InterstitialDisplayFailed));
  e.interstitialHidden.subscribe(counter(AdEventKind::InterstitialHidden));
  e.interstitialRevenuePaid.subscribe(counter(AdEventKind::InterstitialRevenuePaid));
  e.rewardedLoaded.subscribe(counter(AdEventKind::RewardedLoaded));
  e.rewardedLoadFailed.subscribe(counter(AdEventKind::RewardedLoadFailed));
  e.rewardedDisplayFailed.subscribe(counter(AdEventKind::RewardedDisplayFailed));
  e.rewardedHidden.subscribe(counter(AdEventKind::RewardedHidden));
  e.rewardedReceivedReward.subscribe(counter(AdEventKind::RewardedReceivedReward));
  e.rewardedRevenuePaid.subscribe(counter(AdEventKind::RewardedRevenuePaid));
  e.bannerLoaded.subscribe(counter(AdEventKind::BannerLoaded));
  e.bannerLoadFailed.subscribe(counter(AdEventKind::BannerLoadFailed));
  e.bannerRevenuePaid.subscribe(counter(AdEventKind::BannerRevenuePaid));
  for (int k = 0; k < platform::kAdEventKindCount; ++k) {
    ads.fire(AdEventKind(k), "u");
    step();
    // After kind k has been fired, kinds 0 to k stand at one and the later ones at zero. With k =
    // 2 the counts start 1, 1, 1, 0, so a wrong or repeated event shows up in the round that
    // caused it.
    for (int j = 0; j < platform::kAdEventKindCount; ++j)
      EXPECT_EQ(hits[j], j <= k ? 1 : 0) << platform::adEventKindName(AdEventKind(k));
  }
}

TEST_F(AdServiceTest, HandlerUnsubscribedDuringARaiseIsNotCalled) {
  int second = 0;
  int secondId = 0;
  auto& hidden = ads.events().interstitialHidden;
  // secondId is captured by reference since it gets its value only on the next line. The first
  // handler removes the second while the same raise is still going on.
  hidden.subscribe([&](auto&&...) { hidden.unsubscribe(secondId); });
  secondId = hidden.subscribe([&](auto&&...) { ++second; });
  ads.fire(AdEventKind::InterstitialHidden, "u");
  step();
  EXPECT_EQ(second, 0);
  // Only the handler that did the unsubscribing is left.
  EXPECT_EQ(hidden.subscriberCount(), 1u);
}

TEST_F(AdServiceTest, ErrorCodesPrintTheirNameOrTheirNumber) {
  EXPECT_EQ(platform::adErrorCodeName(AdErrorCode::NoFill), "NoFill");
  // A value with no enumerator of its own is printed as its decimal number.
  EXPECT_EQ(platform::adErrorCodeName(AdErrorCode(-7777)), "-7777");
}

// "--ads off": whatever the game asks, the service has no ad and raises nothing.
TEST_F(AdServiceTest, AServiceSwitchedOffNeverHasAnAdNorRaisesAnEvent) {
  platform::NullAdService off;
  int raised = 0;
  auto count = [&](auto&&...) { ++raised; };
  off.events().sdkInitialized.subscribe(count);
  off.events().interstitialLoaded.subscribe(count);
  off.events().interstitialDisplayFailed.subscribe(count);
  off.events().rewardedLoaded.subscribe(count);
  off.events().rewardedReceivedReward.subscribe(count);
  off.events().bannerLoaded.subscribe(count);
  platform::AdService& service = off;
  service.setSdkKey("key");
  service.initializeSdk();
  service.loadInterstitial("inter");
  service.loadRewardedAd("reward");
  service.createBanner("banner", platform::BannerPosition::TopCenter);
  service.showBanner("banner");
  // Time passes both before and after the show calls, so an answer that came late would still be
  // counted.
  runFor(5.0);
  service.showInterstitial("inter", "", "");
  service.showRewardedAd("reward", "", "");
  runFor(5.0);
  EXPECT_FALSE(service.isInitialized());
  EXPECT_FALSE(service.isInterstitialReady("inter"));
  EXPECT_FALSE(service.isRewardedAdReady("reward"));
  EXPECT_EQ(raised, 0);
}

}  // namespace
