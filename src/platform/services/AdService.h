#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class EventQueue;

/// Error codes of the ad mediation service. Values without a name are printed as their number.
enum class AdErrorCode : int {
  Unspecified = -1,
  NoFill = 204,
  AdLoadFailed = -5001,
  AdDisplayFailed = -4205,
  NetworkError = -1000,
  NetworkTimeout = -1001,
  NoNetwork = -1009,
  FullscreenAdAlreadyShowing = -23,
  FullscreenAdNotReady = -24,
};

/// The code's name as the service spells it ("NoFill"), or its number for a value without one.
std::string adErrorCodeName(AdErrorCode code);

struct AdErrorInfo {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

/// What the service tells about one ad impression.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;     ///< "INTER", "REWARDED" or "BANNER"
  std::string networkName;  ///< the network that filled the ad
  std::string placement;
  double revenue = 0.0;  ///< US dollars; 0 when the network reports none
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct SdkConfiguration {
  bool isSuccessfullyInitialized = true;
  std::string countryCode;
};

enum class BannerPosition { TopCenter, TopLeft, TopRight, Centered, BottomCenter, BottomLeft, BottomRight };

/// An RGBA colour with components from 0 to 1.
struct AdColor {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const AdColor&, const AdColor&) = default;
};

/// One event of the service with its subscribers. Main thread only: subscribe, unsubscribe and
/// raise happen on the game's thread. A handler unsubscribed while the event is being raised is
/// not called any more, even in that same raise.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  /// Returns the id to unsubscribe with; handlers run in the order they subscribed.
  int subscribe(Handler handler) {
    handlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
  }
  void unsubscribe(int id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  void raise(Args... args) const {
    const auto snapshot = handlers_;
    for (const auto& [id, handler] : snapshot)
      if (subscribed(id)) handler(args...);
  }
  size_t subscriberCount() const { return handlers_.size(); }

 private:
  bool subscribed(int id) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [id](const auto& e) { return e.first == id; });
  }
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

/// The fifteen events of the service. The first argument of every ad event is the ad unit id.
struct AdEvents {
  AdEvent<const SdkConfiguration&> sdkInitialized;

  AdEvent<const std::string&, const AdInfo&> interstitialLoaded;
  AdEvent<const std::string&, const AdErrorInfo&> interstitialLoadFailed;
  AdEvent<const std::string&, const AdErrorInfo&, const AdInfo&> interstitialDisplayFailed;
  AdEvent<const std::string&, const AdInfo&> interstitialHidden;
  AdEvent<const std::string&, const AdInfo&> interstitialRevenuePaid;

  AdEvent<const std::string&, const AdInfo&> rewardedLoaded;
  AdEvent<const std::string&, const AdErrorInfo&> rewardedLoadFailed;
  AdEvent<const std::string&, const AdErrorInfo&, const AdInfo&> rewardedDisplayFailed;
  AdEvent<const std::string&, const AdInfo&> rewardedHidden;
  AdEvent<const std::string&, const AdReward&, const AdInfo&> rewardedReceivedReward;
  AdEvent<const std::string&, const AdInfo&> rewardedRevenuePaid;

  AdEvent<const std::string&, const AdInfo&> bannerLoaded;
  AdEvent<const std::string&, const AdErrorInfo&> bannerLoadFailed;
  AdEvent<const std::string&, const AdInfo&> bannerRevenuePaid;
};

/// The same fifteen events as values, for code that raises or records any of them.
enum class AdEventKind {
  SdkInitialized,
  InterstitialLoaded,
  InterstitialLoadFailed,
  InterstitialDisplayFailed,
  InterstitialHidden,
  InterstitialRevenuePaid,
  RewardedLoaded,
  RewardedLoadFailed,
  RewardedDisplayFailed,
  RewardedHidden,
  RewardedReceivedReward,
  RewardedRevenuePaid,
  BannerLoaded,
  BannerLoadFailed,
  BannerRevenuePaid,
};
inline constexpr int kAdEventKindCount = 15;
const char* adEventKindName(AdEventKind kind);

/// Everything an event may carry; each kind reads only its own part.
struct AdEventData {
  std::string adUnitId;
  AdInfo info;
  AdErrorInfo error;
  AdReward reward;
  SdkConfiguration configuration;
};

/// Raises one event of `kind` on `events` with the parts of `data` that the kind carries.
void raiseAdEvent(const AdEvents& events, AdEventKind kind, const AdEventData& data);

/// The ad mediation service. Every operation is called on the main thread and returns at once;
/// outcomes arrive as events. Implementations may work on other threads but deliver every event
/// through the engine's EventQueue, so subscribers run on the main thread when it is drained.
/// The service must outlive the subscribers' scenes; stop it before the queue goes away.
class AdService {
 public:
  virtual ~AdService() = default;

  AdEvents& events() { return events_; }

  virtual bool isInitialized() const = 0;
  virtual void setSdkKey(const std::string& key) = 0;
  /// Starts initialisation with no list of ad units; sdkInitialized follows.
  virtual void initializeSdk() = 0;
  virtual void setIsAgeRestrictedUser(bool restricted) = 0;

  virtual bool isInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void loadInterstitial(const std::string& adUnitId) = 0;
  virtual void showInterstitial(const std::string& adUnitId, const std::string& placement = {},
                                const std::string& customData = {}) = 0;

  virtual bool isRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void loadRewardedAd(const std::string& adUnitId) = 0;
  virtual void showRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                              const std::string& customData = {}) = 0;

  /// The banner loads by itself after creation; bannerLoaded tells when.
  virtual void createBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void setBannerBackgroundColor(const std::string& adUnitId, AdColor color) = 0;
  virtual void showBanner(const std::string& adUnitId) = 0;
  virtual void hideBanner(const std::string& adUnitId) = 0;
  virtual void destroyBanner(const std::string& adUnitId) = 0;

  virtual void showMediationDebugger() = 0;

 protected:
  /// Delivers one event on the main thread: posted to `queue`, raised when the queue drains.
  void deliver(EventQueue& queue, AdEventKind kind, AdEventData data);

 private:
  AdEvents events_;
};

/// A service that is switched off: never initialises, never has an ad, raises nothing.
class NullAdService : public AdService {
 public:
  bool isInitialized() const override { return false; }
  void setSdkKey(const std::string&) override {}
  void initializeSdk() override {}
  void setIsAgeRestrictedUser(bool) override {}
  bool isInterstitialReady(const std::string&) const override { return false; }
  void loadInterstitial(const std::string&) override {}
  void showInterstitial(const std::string&, const std::string&, const std::string&) override {}
  bool isRewardedAdReady(const std::string&) const override { return false; }
  void loadRewardedAd(const std::string&) override {}
  void showRewardedAd(const std::string&, const std::string&, const std::string&) override {}
  void createBanner(const std::string&, BannerPosition) override {}
  void setBannerBackgroundColor(const std::string&, AdColor) override {}
  void showBanner(const std::string&) override {}
  void hideBanner(const std::string&) override {}
  void destroyBanner(const std::string&) override {}
  void showMediationDebugger() override {}
};

}  // namespace platform
