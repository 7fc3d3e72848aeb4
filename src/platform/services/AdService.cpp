/*
 * Gives ad error codes and event kinds their names, and carries events from an ad service to its
 * subscribers. deliver() packs an event into a closure on the queue; when that runs, raiseAdEvent
 * picks the subscriber list for the kind and passes it the parts of the data it takes. Handlers
 * are therefore looked up when the queue drains, not when the event is posted.
 */
#include "platform/services/AdService.h"

#include "platform/core/EventQueue.h"

namespace platform {

std::string adErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::Unspecified: return "Unspecified";
    case AdErrorCode::NoFill: return "NoFill";
    case AdErrorCode::AdLoadFailed: return "AdLoadFailed";
    case AdErrorCode::AdDisplayFailed: return "AdDisplayFailed";
    case AdErrorCode::NetworkError: return "NetworkError";
    case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
    case AdErrorCode::NoNetwork: return "NoNetwork";
    case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
    case AdErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
  }
  // Reached by values cast from a number without an enumerator: 500 gives "500".
  return std::to_string(int(code));
}

const char* adEventKindName(AdEventKind kind) {
  // Indexed by the kind's value, so the order must follow AdEventKind. A missing entry would leave
  // a null pointer at the end.
  static constexpr const char* kNames[kAdEventKindCount] = {
      "SdkInitialized",         "InterstitialLoaded",     "InterstitialLoadFailed",
      "InterstitialDisplayFailed", "InterstitialHidden",  "InterstitialRevenuePaid",
      "RewardedLoaded",         "RewardedLoadFailed",     "RewardedDisplayFailed",
      "RewardedHidden",         "RewardedReceivedReward", "RewardedRevenuePaid",
      "BannerLoaded",           "BannerLoadFailed",       "BannerRevenuePaid"};
  // An enum can hold a value cast from any int, so both ends are checked before indexing.
  const int i = int(kind);
  return i >= 0 && i < kAdEventKindCount ? kNames[i] : "?";
}

// A kind outside the enumerators raises nothing. A new kind needs a case here as well as a name in
// the table above.
void raiseAdEvent(const AdEvents& e, AdEventKind kind, const AdEventData& d) {
  const std::string& id = d.adUnitId;
  switch (kind) {
    case AdEventKind::SdkInitialized: e.sdkInitialized.raise(d.configuration); break;
    case AdEventKind::InterstitialLoaded: e.interstitialLoaded.raise(id, d.info); break;
    case AdEventKind::InterstitialLoadFailed: e.interstitialLoadFailed.raise(id, d.error); break;
    case AdEventKind::InterstitialDisplayFailed: e.interstitialDisplayFailed.raise(id, d.error, d.info); break;
    case AdEventKind::InterstitialHidden: e.interstitialHidden.raise(id, d.info); break;
    case AdEventKind::InterstitialRevenuePaid: e.interstitialRevenuePaid.raise(id, d.info); break;
    case AdEventKind::RewardedLoaded: e.rewardedLoaded.raise(id, d.info); break;
    case AdEventKind::RewardedLoadFailed: e.rewardedLoadFailed.raise(id, d.error); break;
    case AdEventKind::RewardedDisplayFailed: e.rewardedDisplayFailed.raise(id, d.error, d.info); break;
    case AdEventKind::RewardedHidden: e.rewardedHidden.raise(id, d.info); break;
    case AdEventKind::RewardedReceivedReward: e.rewardedReceivedReward.raise(id, d.reward, d.info); break;
    case AdEventKind::RewardedRevenuePaid: e.rewardedRevenuePaid.raise(id, d.info); break;
    case AdEventKind::BannerLoaded: e.bannerLoaded.raise(id, d.info); break;
    case AdEventKind::BannerLoadFailed: e.bannerLoadFailed.raise(id, d.error); break;
    case AdEventKind::BannerRevenuePaid: e.bannerRevenuePaid.raise(id, d.info); break;
  }
}

// The closure owns its copy of the data, so the caller's strings may go at once. It holds a plain
// `this`, so the service must still exist when the queue runs it.
void AdService::deliver(EventQueue& queue, AdEventKind kind, AdEventData data) {
  queue.post([this, kind, data = std::move(data)] { raiseAdEvent(events_, kind, data); });
}

}  // namespace platform
