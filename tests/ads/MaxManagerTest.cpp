/*
 * Checks the static ad facade against a fake service that records each call. A scene has to hold a
 * MaxManager component before the static operations reach the service; the units and key are
 * static strings, which the fixture sets before a scene is loaded. Most tests load such a scene,
 * clear the calls made by its start and compare what the operations then send. The last two tests
 * cover the facade's lifetime, when one of two components goes and when none is left.
 */
#include <gtest/gtest.h>

#include "ads/MaxManager.h"
#include "common/EngineFixture.h"
#include "platform/services/FakeAdService.h"

using platform::AdCallKind;

namespace {

class MaxManagerTest : public testing_support::EngineFixture {
 protected:
  MaxManagerTest() {
    MaxManager::MaxSdkKey = "test-sdk-key";
    MaxManager::InterstitialAdUnitId = "inter-unit";
    MaxManager::RewardedAdUnitId = "rewarded-unit";
    MaxManager::BannerAdUnitId = "banner-unit";
    engine->services().ads = &ads;
  }
  // Unloads while the fake still exists: as a member of this class it is destroyed before the base
  // fixture, and the components should not outlive it.
  ~MaxManagerTest() override { engine->scenes().unloadAll(); }

  void loadAdsScene() {
    loadScene("Ads", [](platform::Scene& scene) { scene.createObject("MaxManager").addComponent<MaxManager>(); });
  }

  platform::FakeAdService ads{engine->events()};
};

TEST_F(MaxManagerTest, CreationStartsTheServiceOnlyWhileItIsNotInitialised) {
  loadAdsScene();
  EXPECT_EQ(ads.callNames(), (std::vector<std::string>{"SetSdkKey(test-sdk-key)", "InitializeSdk()"}));
  ads.clearCalls();
  // Set by hand, as the fake's state decides whether the next component sends the key and starts
  // the service.
  ads.setInitialized(true);
  loadAdsScene();
  EXPECT_TRUE(ads.calls().empty());
}

TEST_F(MaxManagerTest, LoadsAskOnlyForUnitsThatAreNotReady) {
  loadAdsScene();
  ads.clearCalls();
  ads.setReady("inter-unit", true);
  ads.setReady("rewarded-unit", true);
  MaxManager::LoadInstersitial();
  MaxManager::LoadRewardedAd();
  // A ready unit is left alone, so repeated load requests cost no call until its ad is gone.
  EXPECT_TRUE(ads.calls().empty());
  ads.setReady("inter-unit", false);
  ads.setReady("rewarded-unit", false);
  MaxManager::LoadInstersitial();
  MaxManager::LoadRewardedAd();
  EXPECT_EQ(ads.callNames(), (std::vector<std::string>{"LoadInterstitial(inter-unit)", "LoadRewardedAd(rewarded-unit)"}));
}

TEST_F(MaxManagerTest, ShowsWithoutAReadyAdDoNothingAtAll) {
  loadAdsScene();
  ads.clearCalls();
  MaxManager::ShowInterstitial();
  MaxManager::ShowRewardedAd();
  // Not even a load is sent: showing without an ad does not ask for one.
  EXPECT_TRUE(ads.calls().empty());
  ads.setReady("inter-unit", true);
  ads.setReady("rewarded-unit", true);
  MaxManager::ShowInterstitial();
  MaxManager::ShowRewardedAd();
  EXPECT_EQ(ads.callNames(), (std::vector<std::string>{"ShowInterstitial(inter-unit)", "ShowRewardedAd(rewarded-unit)"}));
  EXPECT_EQ(ads.calls()[0].placement, "");
  EXPECT_EQ(ads.calls()[0].customData, "");
}

TEST_F(MaxManagerTest, VideoReadinessIsAskedAnewEachTime) {
  loadAdsScene();
  EXPECT_FALSE(MaxManager::IsVideoLoaded());
  // Changed between two questions with no frame or event in between, so an answer remembered from
  // the first would fail.
  ads.setReady("rewarded-unit", true);
  EXPECT_TRUE(MaxManager::IsVideoLoaded());
}

TEST_F(MaxManagerTest, BannerGoesTopCentreOnBlackAndIsShownHiddenAndDestroyedByItsUnit) {
  loadAdsScene();
  ads.clearCalls();
  MaxManager::CreateBanner();
  MaxManager::ShowBannerNow();
  MaxManager::HideBannerNow();
  MaxManager::DestroyBanner();
  MaxManager::ShowNetworkDebugger();
  EXPECT_TRUE(logs->contains("Creating Banner......."));
  // Five operations make six calls, because creating the banner also sets its background colour.
  ASSERT_EQ(ads.calls().size(), 6u);
  EXPECT_EQ(ads.calls()[0].kind, AdCallKind::CreateBanner);
  EXPECT_EQ(ads.calls()[0].position, platform::BannerPosition::TopCenter);
  EXPECT_EQ(ads.calls()[1].kind, AdCallKind::SetBannerBackgroundColor);
  EXPECT_EQ(ads.calls()[1].color, (platform::AdColor{0, 0, 0, 1}));
  // The first five calls name the banner's unit; the sixth opens the debugger and belongs to no
  // unit, so it is checked by kind alone.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ads.calls()[i].adUnitId, "banner-unit") << i;
  EXPECT_EQ(ads.calls()[5].kind, AdCallKind::ShowMediationDebugger);
}

TEST_F(MaxManagerTest, AFacadeInThePersistentSceneKeepsTheServiceWhenAScenesOneGoes) {
  loadScene("Start", [](platform::Scene& scene) { scene.createObject("AdServices").addComponent<MaxManager>(); });
  // Has to happen before the next load, which would otherwise take this component away with its
  // scene.
  engine->scenes().markPersistent(*engine->scenes().activeScene()->find("AdServices"));
  loadAdsScene();
  // Removes the second component while the persistent one stays. The one that leaves must not take
  // the shared service with it, or the show below would send nothing.
  loadScene("Empty", [](platform::Scene&) {});
  ads.clearCalls();
  ads.setReady("inter-unit", true);
  MaxManager::ShowInterstitial();
  EXPECT_EQ(ads.callNames(), (std::vector<std::string>{"ShowInterstitial(inter-unit)"}));
}

TEST_F(MaxManagerTest, WithoutAScenesServiceTheOperationsDoNothing) {
  loadAdsScene();
  engine->scenes().unloadAll();
  ads.clearCalls();
  // The ad is ready, so the silence that follows comes from there being no component and not from
  // there being no ad.
  ads.setReady("inter-unit", true);
  MaxManager::ShowInterstitial();
  MaxManager::CreateBanner();
  EXPECT_FALSE(MaxManager::IsVideoLoaded());
  EXPECT_TRUE(ads.calls().empty());
}

}  // namespace
