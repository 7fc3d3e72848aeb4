#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/services/AdNetworkSettings.h"
#include "platform/services/AdService.h"

namespace platform {

class Time;
class Input;
struct Screen;

enum class AdFormat { Interstitial, Rewarded, Banner };
/// "INTER", "REWARDED", "BANNER": the format names of impression records.
const char* adFormatName(AdFormat format);

/// A rectangle in screen fractions: x and y from the top-left corner, 0 to 1.
struct AdRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

/// What the network shows over the game, for the renderer to draw. Plain data, a snapshot.
struct AdOverlay {
  struct FullScreen {
    AdFormat format = AdFormat::Interstitial;
    std::string label = "Ad";
    std::string networkName;
    float secondsLeft = 0;  ///< unscaled seconds until the ad has run its length
    AdRect closeRect;       ///< the close control
  };
  struct Banner {
    AdRect rect;
    AdColor color;
    std::string label = "Ad";
  };
  struct DebuggerLine {
    std::string adUnitId;
    std::string format;
    std::string state;  ///< "loading", "ready", "showing", "failed: NoFill", ...
  };
  std::optional<FullScreen> fullScreen;
  std::optional<Banner> banner;  ///< set only while the banner is visible
  bool debuggerOpen = false;
  std::vector<DebuggerLine> debuggerLines;
  AdRect debuggerCloseRect;
  bool testIdentifiers = false;  ///< the game runs with the marked test identifiers
};

/// The embedded ad service: no network, every figure a setting, seeded so runs repeat.
///
/// Its clock is the engine's unscaled time: a request counts from the moment it is made, and
/// what falls due is raised in the next beginFrame that reaches it. Requests are answered
/// on a worker thread (inline on the web, which has no threads) that raises the events into
/// the EventQueue before the same frame drains it, so a run repeats at the same frames. The
/// worker is woken only in the frames where something falls due.
/// Call stop() (or destroy it) before the queue goes away.
class SimulatedAdNetwork : public AdService, public EngineSystem {
 public:
  SimulatedAdNetwork(EventQueue& queue, const Time& clock, AdNetworkSettings settings, bool testIdentifiers = false);
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  /// Ends the worker; afterwards nothing more is raised.
  void stop();

  /// Raises what fell due, then takes this frame's presses while a full-screen ad or the
  /// debugger is on screen (add the network before the UI system, so it sees them first).
  void beginFrame(Engine& engine) override;
  /// Moves the network's clock to `unscaledTicks` and raises what fell due, in order.
  void advance(int64_t unscaledTicks);

  AdOverlay overlay() const;
  /// The same, into `out`, whose strings and lines are reused: a frame that draws the overlay
  /// from one kept AdOverlay allocates nothing while the ad stays the same.
  void overlay(AdOverlay& out) const;
  /// Presses the close control of the full-screen ad, or else of the open debugger.
  bool pressClose();
  /// A press at a point in screen fractions; true when it hit a close control.
  bool pressAt(float x, float y);

  const AdNetworkSettings& settings() const { return settings_; }

  // AdService.
  bool isInitialized() const override;
  void setSdkKey(const std::string& key) override;
  void initializeSdk() override;
  void setIsAgeRestrictedUser(bool restricted) override;
  bool isInterstitialReady(const std::string& adUnitId) const override;
  void loadInterstitial(const std::string& adUnitId) override;
  void showInterstitial(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override;
  bool isRewardedAdReady(const std::string& adUnitId) const override;
  void loadRewardedAd(const std::string& adUnitId) override;
  void showRewardedAd(const std::string& adUnitId, const std::string& placement,
                      const std::string& customData) override;
  void createBanner(const std::string& adUnitId, BannerPosition position) override;
  void setBannerBackgroundColor(const std::string& adUnitId, AdColor color) override;
  void showBanner(const std::string& adUnitId) override;
  void hideBanner(const std::string& adUnitId) override;
  void destroyBanner(const std::string& adUnitId) override;
  void showMediationDebugger() override;

  bool ageRestrictedUser() const;
  /// How many frames the worker was woken to run what fell due; a frame with nothing due does
  /// not wake it.
  uint64_t workerPasses() const;

 private:
  enum class UnitState { Idle, Loading, Ready, Showing, Failed };
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    UnitState state = UnitState::Idle;
    AdErrorCode lastError = AdErrorCode::Unspecified;
    AdInfo info;          ///< of the ad that loaded
    uint64_t token = 0;   ///< changes with every load, so stale answers are dropped
  };
  struct Showing {
    uint64_t id = 0;
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    AdInfo info;
    int64_t startTicks = 0;
    int64_t lengthTicks = 0;
    bool ended = false;
    bool rewardRaised = false;
  };
  struct Banner {
    std::string adUnitId;
    BannerPosition position = BannerPosition::TopCenter;
    AdColor color;
    bool loaded = false;
    bool failed = false;
    bool wanted = false;   ///< asked to be shown
    bool visible = false;  ///< on screen: loaded and wanted
    AdInfo info;
    uint64_t token = 0;
  };
  using Job = std::function<void()>;

  // All below run with mutex_ held.
  void schedule(double delaySeconds, Job job);
  void runDue(int64_t untilTicks);
  void load(const std::string& adUnitId, AdFormat format);
  void show(const std::string& adUnitId, AdFormat format, const std::string& placement);
  void endShowing(uint64_t id);
  void closeShowing(uint64_t id);
  void showBannerIfReady();
  void raise(AdEventKind kind, const std::string& adUnitId, AdInfo info = {}, AdErrorInfo error = {});
  AdInfo drawImpression(const std::string& adUnitId, AdFormat format);
  double uniform();
  double between(double min, double max);  ///< uniform, from min to max
  AdRect bannerRect() const;
  void workerLoop();
  void takePresses(Input& input, const Screen& screen);

  EventQueue& queue_;
  const Time& clock_;  ///< read on the main thread only
  const AdNetworkSettings settings_;
  const bool testIdentifiers_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::mt19937 rng_;
  int64_t jobTicks_ = 0;        ///< the due time of the job that runs
  bool inJob_ = false;
  int64_t targetTicks_ = 0;     ///< what the worker has been asked to reach
  int64_t processedTicks_ = 0;  ///< what it has reached
  uint64_t workerPasses_ = 0;
  std::multimap<std::pair<int64_t, uint64_t>, Job> jobs_;  ///< by due time, then order made
  uint64_t nextSeq_ = 1;
  uint64_t nextShowingId_ = 1;
  bool stopped_ = false;
  bool initialized_ = false;
  bool initializing_ = false;
  bool ageRestricted_ = false;
  bool debuggerOpen_ = false;
  std::map<std::string, Unit> units_;
  std::optional<Showing> showing_;
  std::optional<Banner> banner_;
  std::thread worker_;
};

}  // namespace platform
