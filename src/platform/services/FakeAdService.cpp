/*
 * Stands in for an ad SDK in tests: requests made through the service interface are appended to
 * one ordered list of calls, which the counting and naming methods read back. Nothing happens in
 * response to a request. Loading an ad does not make it ready, showing one does not use it up, and
 * asking for initialisation does not set the initialised flag. The test plays the SDK's part by
 * setting readiness flags and firing events, which travel through the queue given at construction,
 * so subscribers react when that queue is drained.
 */
#include "platform/services/FakeAdService.h"

#include <algorithm>

namespace platform {

const char* adCallKindName(AdCallKind kind) {
  switch (kind) {
    case AdCallKind::SetSdkKey: return "SetSdkKey";
    case AdCallKind::InitializeSdk: return "InitializeSdk";
    case AdCallKind::SetIsAgeRestrictedUser: return "SetIsAgeRestrictedUser";
    case AdCallKind::LoadInterstitial: return "LoadInterstitial";
    case AdCallKind::ShowInterstitial: return "ShowInterstitial";
    case AdCallKind::LoadRewardedAd: return "LoadRewardedAd";
    case AdCallKind::ShowRewardedAd: return "ShowRewardedAd";
    case AdCallKind::CreateBanner: return "CreateBanner";
    case AdCallKind::SetBannerBackgroundColor: return "SetBannerBackgroundColor";
    case AdCallKind::ShowBanner: return "ShowBanner";
    case AdCallKind::HideBanner: return "HideBanner";
    case AdCallKind::DestroyBanner: return "DestroyBanner";
    case AdCallKind::ShowMediationDebugger: return "ShowMediationDebugger";
  }
  // There is no default case, so compilers can warn when a new kind lacks a name; this line
  // answers for values outside the enumerators.
  return "?";
}

void FakeAdService::fire(AdEventKind kind, AdEventData data) { deliver(queue_, kind, std::move(data)); }

// The unit id goes both into the event itself and into its ad info, so a subscriber reading either
// one sees the same unit.
void FakeAdService::fire(AdEventKind kind, const std::string& adUnitId) {
  AdEventData data;
  data.adUnitId = adUnitId;
  data.info.adUnitIdentifier = adUnitId;
  fire(kind, std::move(data));
}

void FakeAdService::completeInitialization() {
  // The flag is set before the event is posted, so a handler that asks isInitialized() already
  // gets true.
  initialized_ = true;
  fire(AdEventKind::SdkInitialized);
}

int FakeAdService::count(AdCallKind kind) const {
  return int(std::count_if(calls_.begin(), calls_.end(), [&](const AdCall& c) { return c.kind == kind; }));
}

int FakeAdService::count(AdCallKind kind, const std::string& adUnitId) const {
  return int(std::count_if(calls_.begin(), calls_.end(),
                           [&](const AdCall& c) { return c.kind == kind && c.adUnitId == adUnitId; }));
}

std::vector<std::string> FakeAdService::callNames() const {
  std::vector<std::string> out;
  // A call without a unit keeps its empty brackets, as in "InitializeSdk()".
  for (const auto& c : calls_) out.push_back(std::string(adCallKindName(c.kind)) + "(" + c.adUnitId + ")");
  return out;
}

// Returns the stored entry so that callers can fill in the field special to their call, such as
// the flag, position or colour. The reference points into the vector, so use it at once: the next
// recorded call may move the entries.
AdCall& FakeAdService::record(AdCallKind kind, std::string adUnitId, std::string placement,
                              std::string customData) {
  AdCall call;
  call.kind = kind;
  call.adUnitId = std::move(adUnitId);
  call.placement = std::move(placement);
  call.customData = std::move(customData);
  calls_.push_back(std::move(call));
  return calls_.back();
}

// A unit the test never mentioned counts as not ready, and looking it up adds no entry.
// Interstitials and rewarded ads share this map, keyed by unit id alone.
bool FakeAdService::ready(const std::string& adUnitId) const {
  auto it = ready_.find(adUnitId);
  return it != ready_.end() && it->second;
}

void FakeAdService::setSdkKey(const std::string& key) { record(AdCallKind::SetSdkKey, key); }
void FakeAdService::initializeSdk() { record(AdCallKind::InitializeSdk); }

void FakeAdService::setIsAgeRestrictedUser(bool restricted) {
  ageRestricted_ = restricted;
  record(AdCallKind::SetIsAgeRestrictedUser).flag = restricted;
}

void FakeAdService::loadInterstitial(const std::string& id) { record(AdCallKind::LoadInterstitial, id); }

void FakeAdService::showInterstitial(const std::string& id, const std::string& placement,
                                     const std::string& customData) {
  record(AdCallKind::ShowInterstitial, id, placement, customData);
}

void FakeAdService::loadRewardedAd(const std::string& id) { record(AdCallKind::LoadRewardedAd, id); }

void FakeAdService::showRewardedAd(const std::string& id, const std::string& placement,
                                   const std::string& customData) {
  record(AdCallKind::ShowRewardedAd, id, placement, customData);
}

void FakeAdService::createBanner(const std::string& id, BannerPosition position) {
  record(AdCallKind::CreateBanner, id).position = position;
}

void FakeAdService::setBannerBackgroundColor(const std::string& id, AdColor color) {
  record(AdCallKind::SetBannerBackgroundColor, id).color = color;
}

void FakeAdService::showBanner(const std::string& id) { record(AdCallKind::ShowBanner, id); }
void FakeAdService::hideBanner(const std::string& id) { record(AdCallKind::HideBanner, id); }
void FakeAdService::destroyBanner(const std::string& id) { record(AdCallKind::DestroyBanner, id); }
void FakeAdService::showMediationDebugger() { record(AdCallKind::ShowMediationDebugger); }

}  // namespace platform
