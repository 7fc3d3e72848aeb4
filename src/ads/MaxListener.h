#pragma once
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/AdService.h"

/// Answers the ad mediation service while enabled: finishes its start-up, reloads the
/// interstitial and the rewarded video 2.5 s of game time after each failure or close, shows
/// the banner whenever it has loaded, turns a reward into more playing time and reports every
/// paid impression to analytics as "ad_impression".
class MaxListener : public platform::Component {
 public:
  void OnSdkInitialization(const platform::SdkConfiguration& configuration);
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
  void OnInterstitialFailedEvent(const std::string& adUnitId, const platform::AdErrorInfo& errorInfo);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const platform::AdErrorInfo& errorInfo,
                                        const platform::AdInfo& adInfo);
  void OnInterstitialDismissedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, const platform::AdErrorInfo& errorInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const platform::AdErrorInfo& errorInfo,
                                        const platform::AdInfo& adInfo);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const platform::AdReward& reward,
                                       const platform::AdInfo& adInfo);
  void OnBannerAdLoadedEvent(const std::string& adUnitId, const platform::AdInfo& adInfo);
  void OnBannerAdFailedEvent(const std::string& adUnitId, const platform::AdErrorInfo& errorInfo);
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const platform::AdInfo& impressionData);

 protected:
  /// Subscribes the fifteen handlers, in order; onDisable unsubscribes them in the same order.
  void onEnable() override;
  void onDisable() override;

 private:
  platform::Sequence InterstitialLoadDelay();
  platform::Sequence RewardedLoadDelay();

  platform::AdService* service_ = nullptr;  ///< the one subscribed to, while enabled
  std::array<int, platform::kAdEventKindCount> subscriptions_{};
};
