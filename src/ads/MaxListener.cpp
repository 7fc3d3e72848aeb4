/*
 * Connects the ad service's events to the game. Enabling the component stores the scene's service
 * and one subscription per handler; disabling undoes both, and without a service neither does
 * anything. The handlers log, call MaxManager's class-level operations or start a delay sequence
 * that calls them later. A failed interstitial or rewarded load leads through its delay to a new
 * load, so the requests go round until an ad arrives. Rewards go to the running GameOverScript and
 * paid impressions to the scene's analytics service, each checked for null first.
 */
#include "ads/MaxListener.h"

#include "ads/MaxManager.h"
#include "gameplay/GameOverScript.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/services/AnalyticsService.h"

namespace {
constexpr float kReloadDelay = 2.5f;  // seconds of scaled game time
}

// The lambdas capture this, so the subscriptions must not outlive the component: onDisable has to
// run before it is destroyed. With no ad service in the scene, service_ is null and onDisable then
// has nothing to undo.
void MaxListener::onEnable() {
  service_ = scene().services().ads;
  if (!service_) return;
  auto& e = service_->events();
  // The index moves on by one per subscription. A handler inserted here but not at the same place
  // in onDisable would shift the ones after it, and ids would be handed back to the wrong events.
  int i = 0;
  subscriptions_[i++] = e.sdkInitialized.subscribe([this](auto& c) { OnSdkInitialization(c); });
  subscriptions_[i++] = e.interstitialLoaded.subscribe([this](auto& id, auto& info) { OnInterstitialLoadedEvent(id, info); });
  subscriptions_[i++] = e.interstitialLoadFailed.subscribe([this](auto& id, auto& err) { OnInterstitialFailedEvent(id, err); });
  subscriptions_[i++] = e.interstitialDisplayFailed.subscribe(
      [this](auto& id, auto& err, auto& info) { InterstitialFailedToDisplayEvent(id, err, info); });
  subscriptions_[i++] = e.interstitialHidden.subscribe([this](auto& id, auto& info) { OnInterstitialDismissedEvent(id, info); });
  // Interstitial, rewarded and banner revenue go to one handler, since the report takes the ad's
  // format from the impression itself.
  subscriptions_[i++] = e.interstitialRevenuePaid.subscribe([this](auto& id, auto& info) { OnAdRevenuePaidEvent(id, info); });
  subscriptions_[i++] = e.rewardedLoaded.subscribe([this](auto& id, auto& info) { OnRewardedAdLoadedEvent(id, info); });
  subscriptions_[i++] = e.rewardedLoadFailed.subscribe([this](auto& id, auto& err) { OnRewardedAdFailedEvent(id, err); });
  subscriptions_[i++] = e.rewardedDisplayFailed.subscribe(
      [this](auto& id, auto& err, auto& info) { OnRewardedAdFailedToDisplayEvent(id, err, info); });
  subscriptions_[i++] = e.rewardedHidden.subscribe([this](auto& id, auto& info) { OnRewardedAdDismissedEvent(id, info); });
  subscriptions_[i++] = e.rewardedReceivedReward.subscribe(
      [this](auto& id, auto& reward, auto& info) { OnRewardedAdReceivedRewardEvent(id, reward, info); });
  subscriptions_[i++] = e.rewardedRevenuePaid.subscribe([this](auto& id, auto& info) { OnAdRevenuePaidEvent(id, info); });
  subscriptions_[i++] = e.bannerLoaded.subscribe([this](auto& id, auto& info) { OnBannerAdLoadedEvent(id, info); });
  subscriptions_[i++] = e.bannerLoadFailed.subscribe([this](auto& id, auto& err) { OnBannerAdFailedEvent(id, err); });
  subscriptions_[i++] = e.bannerRevenuePaid.subscribe([this](auto& id, auto& info) { OnAdRevenuePaidEvent(id, info); });
}

void MaxListener::onDisable() {
  if (!service_) return;
  auto& e = service_->events();
  int i = 0;
  e.sdkInitialized.unsubscribe(subscriptions_[i++]);
  e.interstitialLoaded.unsubscribe(subscriptions_[i++]);
  e.interstitialLoadFailed.unsubscribe(subscriptions_[i++]);
  e.interstitialDisplayFailed.unsubscribe(subscriptions_[i++]);
  e.interstitialHidden.unsubscribe(subscriptions_[i++]);
  e.interstitialRevenuePaid.unsubscribe(subscriptions_[i++]);
  e.rewardedLoaded.unsubscribe(subscriptions_[i++]);
  e.rewardedLoadFailed.unsubscribe(subscriptions_[i++]);
  e.rewardedDisplayFailed.unsubscribe(subscriptions_[i++]);
  e.rewardedHidden.unsubscribe(subscriptions_[i++]);
  e.rewardedReceivedReward.unsubscribe(subscriptions_[i++]);
  e.rewardedRevenuePaid.unsubscribe(subscriptions_[i++]);
  e.bannerLoaded.unsubscribe(subscriptions_[i++]);
  e.bannerLoadFailed.unsubscribe(subscriptions_[i++]);
  e.bannerRevenuePaid.unsubscribe(subscriptions_[i++]);
  service_ = nullptr;
}

void MaxListener::OnSdkInitialization(const platform::SdkConfiguration&) {
  log().info("************* SDK Initialzed ************");
  // The age restriction comes before the first banner, interstitial and rewarded requests below,
  // so that it is already set when they are made.
  if (service_) service_->setIsAgeRestrictedUser(true);
  MaxManager::CreateBanner();
  MaxManager::LoadInstersitial();
  MaxManager::LoadRewardedAd();
}

void MaxListener::OnInterstitialLoadedEvent(const std::string&, const platform::AdInfo&) {
  log().info("Interstitial loaded");
}

void MaxListener::OnInterstitialFailedEvent(const std::string&, const platform::AdErrorInfo& errorInfo) {
  log().info("Interstitial failed to load with error code: " + platform::adErrorCodeName(errorInfo.code));
  // The pause keeps a load that fails at once from being asked for again in the same moment. The
  // retries have no limit and keep the same spacing.
  startSequence(InterstitialLoadDelay());
}

void MaxListener::InterstitialFailedToDisplayEvent(const std::string&, const platform::AdErrorInfo& errorInfo,
                                                   const platform::AdInfo&) {
  log().info("Interstitial failed to display with error code: " + platform::adErrorCodeName(errorInfo.code));
  startSequence(InterstitialLoadDelay());
}

void MaxListener::OnInterstitialDismissedEvent(const std::string&, const platform::AdInfo&) {
  log().info("Interstitial dismissed");
  startSequence(InterstitialLoadDelay());
}

void MaxListener::OnRewardedAdLoadedEvent(const std::string&, const platform::AdInfo&) {
  log().info("Rewarded ad loaded");
}

void MaxListener::OnRewardedAdFailedEvent(const std::string&, const platform::AdErrorInfo& errorInfo) {
  log().info("Rewarded ad failed to load with error code: " + platform::adErrorCodeName(errorInfo.code));
  startSequence(RewardedLoadDelay());
}

void MaxListener::OnRewardedAdFailedToDisplayEvent(const std::string&, const platform::AdErrorInfo& errorInfo,
                                                   const platform::AdInfo&) {
  log().info("Rewarded ad failed to display with error code: " + platform::adErrorCodeName(errorInfo.code));
  startSequence(RewardedLoadDelay());
}

void MaxListener::OnRewardedAdDismissedEvent(const std::string&, const platform::AdInfo&) {
  log().info("Rewarded ad dismissed");
  // Runs whether or not a reward was given. The reward handler starts no load of its own, so one
  // showing leads to one reload, from here.
  startSequence(RewardedLoadDelay());
}

void MaxListener::OnRewardedAdReceivedRewardEvent(const std::string&, const platform::AdReward&,
                                                  const platform::AdInfo&) {
  log().info("Rewarded ad received reward");
  // The video is shown only from the revive offer, but a late reward may find no level running.
  if (!GameOverScript::Instance) {
    log().info("Reward dropped: no level is running");
    return;
  }
  // The reward's contents are not looked at: each reward counts as one call of GetMoreTime.
  GameOverScript::Instance->GetMoreTime();
}

void MaxListener::OnBannerAdLoadedEvent(const std::string&, const platform::AdInfo&) {
  log().info("Banner ad loaded");
  // No hidden state is kept here, so a load event that arrives after HideBannerNow asks for the
  // banner to be shown again.
  MaxManager::ShowBannerNow();
}

void MaxListener::OnBannerAdFailedEvent(const std::string&, const platform::AdErrorInfo& errorInfo) {
  log().info("Banner ad failed to load with error code: " + platform::adErrorCodeName(errorInfo.code));
}

void MaxListener::OnAdRevenuePaidEvent(const std::string&, const platform::AdInfo& impressionData) {
  platform::AnalyticsService* analytics = scene().services().analytics;
  if (!analytics) return;
  analytics->logEvent("ad_impression", {
                                           {"ad_platform", std::string("AppLovin")},
                                           {"ad_source", impressionData.networkName},
                                           {"ad_unit_name", impressionData.adUnitIdentifier},
                                           {"ad_format", impressionData.adFormat},
                                           {"value", impressionData.revenue},
                                           {"currency", std::string("USD")},
                                       });
}

platform::Sequence MaxListener::InterstitialLoadDelay() {
  // The coroutine suspends here, and the handler that started it returns without waiting.
  // Afterwards no member of the listener is used, only MaxManager's class-level operation, which
  // asks about readiness at that moment and loads nothing if an ad is there.
  co_await platform::wait(kReloadDelay);
  MaxManager::LoadInstersitial();
}

platform::Sequence MaxListener::RewardedLoadDelay() {
  // A sequence of its own lets the rewarded video reload independently of the interstitial. Two
  // rewarded events within 2.5 s leave two sequences running, each ending in its own call.
  co_await platform::wait(kReloadDelay);
  MaxManager::LoadRewardedAd();
}
