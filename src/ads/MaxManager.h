#pragma once
#include <string>

#include "platform/core/Component.h"

namespace platform {
class AdService;
class Log;
}

/// The game's only door to the ad mediation service. Everything but the creation handler is
/// class-level, so any scene calls it without a reference. Whether an ad is ready is always
/// asked of the service, never remembered here.
class MaxManager : public platform::Component {
 public:
  // Configuration from the app's settings, set before the first scene loads; never logged.
  static inline std::string MaxSdkKey;
  static inline std::string InterstitialAdUnitId;
  static inline std::string RewardedAdUnitId;
  static inline std::string BannerAdUnitId;

  static void LoadInstersitial();
  /// Shows only a ready interstitial; otherwise nothing, not even a load request.
  static void ShowInterstitial();
  static void LoadRewardedAd();
  static void ShowRewardedAd();
  static bool IsVideoLoaded();
  static void CreateBanner();
  static void ShowBannerNow();
  static void HideBannerNow();
  static void DestroyBanner();
  static void ShowNetworkDebugger();

  /// The service the class-level operations use: that of the MaxManager created last, for as
  /// long as any MaxManager lives (one may sit in the persistent scene, others in scenes).
  /// Null while none lives: the operations then do nothing.
  static platform::AdService* service() { return service_; }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  static inline platform::AdService* service_ = nullptr;
  static inline platform::Log* log_ = nullptr;  // of the same engine
  static inline int live_ = 0;
};
