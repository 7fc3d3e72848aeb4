#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/services/AdService.h"

namespace platform {

/// What the game asked of an ad service.
enum class AdCallKind {
  SetSdkKey,
  InitializeSdk,
  SetIsAgeRestrictedUser,
  LoadInterstitial,
  ShowInterstitial,
  LoadRewardedAd,
  ShowRewardedAd,
  CreateBanner,
  SetBannerBackgroundColor,
  ShowBanner,
  HideBanner,
  DestroyBanner,
  ShowMediationDebugger,
};
const char* adCallKindName(AdCallKind kind);

struct AdCall {
  AdCallKind kind = AdCallKind::SetSdkKey;
  std::string adUnitId;  ///< empty for calls without a unit; the key for SetSdkKey
  std::string placement;
  std::string customData;
  BannerPosition position = BannerPosition::TopCenter;
  AdColor color;
  bool flag = false;  ///< SetIsAgeRestrictedUser's argument
};

/// A scriptable ad service for tests: it records every request, answers readiness from flags the
/// test sets, and raises only the events the test fires (through the queue, like a real one).
/// Subscribers unsubscribe when their scene unloads, so unload the scenes before it goes away.
class FakeAdService : public AdService {
 public:
  explicit FakeAdService(EventQueue& queue) : queue_(queue) {}

  // Script.
  void setInitialized(bool initialized) { initialized_ = initialized; }
  void setReady(const std::string& adUnitId, bool ready) { ready_[adUnitId] = ready; }
  /// Posts one event; it reaches the subscribers when the engine drains its queue.
  void fire(AdEventKind kind, AdEventData data = {});
  void fire(AdEventKind kind, const std::string& adUnitId);
  /// Marks the service initialised and fires sdkInitialized.
  void completeInitialization();

  // Records.
  const std::vector<AdCall>& calls() const { return calls_; }
  int count(AdCallKind kind) const;
  int count(AdCallKind kind, const std::string& adUnitId) const;
  /// "LoadInterstitial(unit)" per call, in order; for readable assertions.
  std::vector<std::string> callNames() const;
  void clearCalls() { calls_.clear(); }
  bool ageRestrictedUser() const { return ageRestricted_; }

  // AdService.
  bool isInitialized() const override { return initialized_; }
  void setSdkKey(const std::string& key) override;
  void initializeSdk() override;
  void setIsAgeRestrictedUser(bool restricted) override;
  bool isInterstitialReady(const std::string& adUnitId) const override { return ready(adUnitId); }
  void loadInterstitial(const std::string& adUnitId) override;
  void showInterstitial(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override;
  bool isRewardedAdReady(const std::string& adUnitId) const override { return ready(adUnitId); }
  void loadRewardedAd(const std::string& adUnitId) override;
  void showRewardedAd(const std::string& adUnitId, const std::string& placement,
                      const std::string& customData) override;
  void createBanner(const std::string& adUnitId, BannerPosition position) override;
  void setBannerBackgroundColor(const std::string& adUnitId, AdColor color) override;
  void showBanner(const std::string& adUnitId) override;
  void hideBanner(const std::string& adUnitId) override;
  void destroyBanner(const std::string& adUnitId) override;
  void showMediationDebugger() override;

 private:
  bool ready(const std::string& adUnitId) const;
  AdCall& record(AdCallKind kind, std::string adUnitId = {}, std::string placement = {},
                 std::string customData = {});

  EventQueue& queue_;
  bool initialized_ = false;
  bool ageRestricted_ = false;
  std::map<std::string, bool> ready_;
  std::vector<AdCall> calls_;
};

}  // namespace platform
