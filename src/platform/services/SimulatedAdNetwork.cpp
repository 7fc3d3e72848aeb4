/*
 * Plays a whole ad network on the engine's clock. Requests take the mutex, draw their outcome from
 * the seeded generator and put a job in jobs_. Each frame advance() sets a new target time, and
 * the worker (on the web, the calling thread) runs the due jobs, which change the unit, showing
 * and banner state and raise the events. The caller waits for that pass, so jobs and requests do
 * not interleave. overlay() copies the same state out for drawing, and presses come back through
 * pressAt().
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace platform {

namespace {

// The networks that fill the simulated ads; the report groups impressions by them.
constexpr std::array<const char*, 4> kNetworks = {"SimBid Exchange", "SimMedia", "SimVideo Network",
                                                  "SimDirect"};

// Covers 0.90 to 0.97 across and 0.03 to 0.10 down. overlay() hands out the same rectangle that
// pressAt() tests, so the control drawn and the control hit agree.
constexpr AdRect kCloseRect{0.90f, 0.03f, 0.07f, 0.07f};
constexpr AdRect kDebuggerCloseRect{0.88f, 0.05f, 0.08f, 0.06f};

const char* stateName(int state) {
  // Indexed by the integer value of UnitState, so the order must match that enum, and a state
  // added there needs a name here.
  static constexpr const char* kNames[] = {"not loaded", "loading", "ready", "showing", "failed"};
  return kNames[state];
}

}  // namespace

const char* adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::Banner: return "BANNER";
  }
  return "?";
}

SimulatedAdNetwork::SimulatedAdNetwork(EventQueue& queue, const Time& clock, AdNetworkSettings settings,
                                       bool testIdentifiers)
    : queue_(queue), clock_(clock), settings_(settings), testIdentifiers_(testIdentifiers), rng_(settings.seed) {
#ifndef __EMSCRIPTEN__
  // Started in the constructor body, when the mutex, the job map and the other members the loop
  // uses already exist.
  worker_ = std::thread([this] { workerLoop(); });
#endif
}

SimulatedAdNetwork::~SimulatedAdNetwork() { stop(); }

void SimulatedAdNetwork::stop() {
  {
    // Set under the mutex, so the worker cannot test its condition, miss the change and then sleep
    // through the wake-up.
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  wake_.notify_all();
  // Frees an advance() that still waits for a pass the worker will not run.
  done_.notify_all();
  // The mutex must be free by now, since the worker needs it to leave its wait. After the first
  // join the thread is no longer joinable, so the destructor may call stop() again.
  if (worker_.joinable()) worker_.join();
}

void SimulatedAdNetwork::beginFrame(Engine& engine) {
  // Due jobs run before the presses are read, so a press is tested against the ad that is on
  // screen after this frame's changes.
  advance(engine.time().unscaledTicks());
  takePresses(engine.input(), engine.screen());
}

void SimulatedAdNetwork::takePresses(Input& input, const Screen& screen) {
  for (const PointerEvent& e : input.pointerEvents()) {
    if (e.kind != PointerEvent::Kind::Down || input.pointerClaimed(e.id)) continue;
    {
      // Held only for this test, because pressAt() below locks the same non-recursive mutex. It is
      // repeated for each press, as an earlier one may have closed the debugger and left the rest
      // to the game.
      std::lock_guard lock(mutex_);
      if (!showing_ && !debuggerOpen_) return;
    }
    // A full-screen ad or the debugger covers the game: every press is theirs.
    input.claimPointer(e.id);
    // The lower bound of 1 avoids dividing by zero while the screen has no size. With a height of
    // 800, a press at y 760 gives 0.05 from the top, level with the close control.
    const float x = e.position.x / float(std::max(1, screen.width));
    const float y = 1.0f - e.position.y / float(std::max(1, screen.height));  // from the top
    pressAt(x, y);
  }
}

void SimulatedAdNetwork::advance(int64_t unscaledTicks) {
  std::unique_lock lock(mutex_);
  // Time only moves forward here: a call with the same or an earlier time does nothing, so a job
  // made for the current tick waits for a later one.
  if (stopped_ || unscaledTicks <= targetTicks_) return;
  targetTicks_ = unscaledTicks;
  // Most frames have nothing due: the clock moves on without waking the worker, so a quiet
  // frame costs no thread switch and no system call.
  if (jobs_.empty() || jobs_.begin()->first.first > targetTicks_) {
    // Keeps both times equal, so the worker's wait condition stays false even if it wakes by
    // chance.
    processedTicks_ = targetTicks_;
    return;
  }
  ++workerPasses_;
#ifdef __EMSCRIPTEN__
  runDue(targetTicks_);
  processedTicks_ = targetTicks_;
#else
  // The worker gets the mutex only when the wait below releases it, and by then the new target is
  // set.
  wake_.notify_one();
  // Wait, so that what fell due this frame is in the queue before the frame drains it.
  done_.wait(lock, [&] { return stopped_ || processedTicks_ >= targetTicks_; });
#endif
}

// Holds the mutex at all times except while waiting. Jobs therefore run locked and must use the
// private methods, as the public ones that lock would deadlock.
void SimulatedAdNetwork::workerLoop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopped_ || targetTicks_ > processedTicks_; });
    if (stopped_) return;
    const int64_t target = targetTicks_;
    runDue(target);
    processedTicks_ = target;
    done_.notify_all();
  }
}

void SimulatedAdNetwork::runDue(int64_t untilTicks) {
  // A job may schedule more jobs; those that fall due before `untilTicks` run in this pass.
  while (!jobs_.empty() && jobs_.begin()->first.first <= untilTicks) {
    // Taken out of the map before it runs, so the job can add others freely while the node keeps
    // its function alive.
    auto node = jobs_.extract(jobs_.begin());
    jobTicks_ = node.key().first;
    inJob_ = true;
    node.mapped()();
    inJob_ = false;
  }
}

// Needs the mutex. If a job due at tick 100 runs in a pass up to 130 and schedules 20 ticks ahead,
// the new job is due at 120, not 150, and still runs in that pass.
void SimulatedAdNetwork::schedule(double delaySeconds, Job job) {
  // A job's follow-ups count from its due time; a request (main thread) from the engine's now.
  const int64_t now = inJob_ ? jobTicks_ : clock_.unscaledTicks();
  const int64_t due = now + Time::ticksFromSeconds(delaySeconds);
  // The growing number breaks ties, so jobs due at the same tick run in the order they were made.
  jobs_.emplace(std::make_pair(due, nextSeq_++), std::move(job));
}

// Gives 0 up to but not including 1, so a test of the form uniform() < rate never passes at rate 0
// and always passes at rate 1.
double SimulatedAdNetwork::uniform() { return double(rng_()) / 4294967296.0; }

double SimulatedAdNetwork::between(double min, double max) { return min + uniform() * (max - min); }

// Reached only from jobs, so events enter the queue in due order. Each event carries the same
// reward, whatever its kind.
void SimulatedAdNetwork::raise(AdEventKind kind, const std::string& adUnitId, AdInfo info, AdErrorInfo error) {
  AdEventData data;
  data.adUnitId = adUnitId;
  data.info = std::move(info);
  data.error = std::move(error);
  data.reward = {"coins", 1};
  deliver(queue_, kind, std::move(data));
}

// Takes two draws, network first and then revenue. A network draw of 0.6 gives 2.4, so index 2,
// "SimVideo Network"; a revenue of 0.0123456 is rounded to 0.012346. The placement stays empty
// until show() fills it.
AdInfo SimulatedAdNetwork::drawImpression(const std::string& adUnitId, AdFormat format) {
  AdInfo info;
  info.adUnitIdentifier = adUnitId;
  info.adFormat = adFormatName(format);
  info.networkName = kNetworks[size_t(uniform() * kNetworks.size()) % kNetworks.size()];
  // Whole micro-dollars, so that the figures read back from a file add up exactly.
  info.revenue = std::round(between(settings_.revenueMin, settings_.revenueMax) * 1e6) / 1e6;
  return info;
}

// --- Initialisation -------------------------------------------------------------------------

bool SimulatedAdNetwork::isInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void SimulatedAdNetwork::setSdkKey(const std::string&) {
  // The simulated network accepts any key; it is never kept, so nothing can show it.
}

void SimulatedAdNetwork::initializeSdk() {
  std::lock_guard lock(mutex_);
  // Repeated calls do nothing, both while the start is pending and after it, so SdkInitialized is
  // raised once.
  if (initialized_ || initializing_) return;
  initializing_ = true;
  schedule(settings_.initDelay, [this] {
    initialized_ = true;
    initializing_ = false;
    AdEventData data;
    data.configuration.isSuccessfullyInitialized = true;
    data.configuration.countryCode = "ZZ";
    deliver(queue_, AdEventKind::SdkInitialized, std::move(data));
  });
}

void SimulatedAdNetwork::setIsAgeRestrictedUser(bool restricted) {
  std::lock_guard lock(mutex_);
  ageRestricted_ = restricted;
}

uint64_t SimulatedAdNetwork::workerPasses() const {
  std::lock_guard lock(mutex_);
  return workerPasses_;
}

bool SimulatedAdNetwork::ageRestrictedUser() const {
  std::lock_guard lock(mutex_);
  return ageRestricted_;
}

// --- Full-screen ads --------------------------------------------------------------------------

bool SimulatedAdNetwork::isInterstitialReady(const std::string& adUnitId) const {
  std::lock_guard lock(mutex_);
  // Looked up without inserting, so asking about an unknown unit answers false and adds no line to
  // the debugger.
  auto it = units_.find(adUnitId);
  return it != units_.end() && it->second.state == UnitState::Ready;
}

bool SimulatedAdNetwork::isRewardedAdReady(const std::string& adUnitId) const { return isInterstitialReady(adUnitId); }

void SimulatedAdNetwork::loadInterstitial(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  load(adUnitId, AdFormat::Interstitial);
}

void SimulatedAdNetwork::loadRewardedAd(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  load(adUnitId, AdFormat::Rewarded);
}

// The first request for an id creates its unit. The answer is settled here but applied by a job
// after the latency.
void SimulatedAdNetwork::load(const std::string& adUnitId, AdFormat format) {
  Unit& unit = units_[adUnitId];
  // A unit that is loading, loaded or on screen already has its ad; the request is ignored.
  if (unit.state == UnitState::Loading || unit.state == UnitState::Ready || unit.state == UnitState::Showing) return;
  unit.format = format;
  unit.state = UnitState::Loading;
  const uint64_t token = ++unit.token;
  // An accepted load takes five draws, filled or not, so its outcome does not shift the numbers
  // that the next request gets.
  const double latency = between(settings_.loadLatencyMin, settings_.loadLatencyMax);
  const bool filled = uniform() < settings_.fillRate;
  const double kind = uniform();
  // Drawn even when the ad fills. A value of 0.5 means NoFill, 0.8 NetworkTimeout and 0.9
  // NetworkError.
  const AdErrorCode code = kind < 0.7 ? AdErrorCode::NoFill
                           : kind < 0.85 ? AdErrorCode::NetworkTimeout
                                         : AdErrorCode::NetworkError;
  AdInfo info = drawImpression(adUnitId, format);
  // Captures copies, since the caller's strings may be gone when the job runs.
  schedule(latency, [this, adUnitId, format, token, filled, code, info] {
    Unit& u = units_[adUnitId];
    if (u.token != token || u.state != UnitState::Loading) return;
    const bool full = format == AdFormat::Interstitial;
    if (filled) {
      u.state = UnitState::Ready;
      u.info = info;
      raise(full ? AdEventKind::InterstitialLoaded : AdEventKind::RewardedLoaded, adUnitId, info);
    } else {
      // A failed unit can be requested again at once, because load() turns away only Loading,
      // Ready and Showing.
      u.state = UnitState::Failed;
      u.lastError = code;
      raise(full ? AdEventKind::InterstitialLoadFailed : AdEventKind::RewardedLoadFailed, adUnitId, {},
            {code, "No ad to show (simulated)"});
    }
  });
}

void SimulatedAdNetwork::showInterstitial(const std::string& adUnitId, const std::string& placement,
                                          const std::string&) {
  std::lock_guard lock(mutex_);
  show(adUnitId, AdFormat::Interstitial, placement);
}

void SimulatedAdNetwork::showRewardedAd(const std::string& adUnitId, const std::string& placement,
                                        const std::string&) {
  std::lock_guard lock(mutex_);
  show(adUnitId, AdFormat::Rewarded, placement);
}

// Puts a ready unit on screen, or schedules a display failure. Only one full-screen ad can show at
// a time, whatever its format.
void SimulatedAdNetwork::show(const std::string& adUnitId, AdFormat format, const std::string& placement) {
  const AdEventKind failed =
      format == AdFormat::Interstitial ? AdEventKind::InterstitialDisplayFailed : AdEventKind::RewardedDisplayFailed;
  auto it = units_.find(adUnitId);
  const bool ready = it != units_.end() && it->second.state == UnitState::Ready;
  if (showing_ || !ready) {
    // An ad already on screen decides the code, even when this unit is not ready either. A ready
    // unit turned away here stays Ready and can be shown later.
    const AdErrorCode code = showing_ ? AdErrorCode::FullscreenAdAlreadyShowing : AdErrorCode::FullscreenAdNotReady;
    AdInfo info = ready ? it->second.info : AdInfo{adUnitId, adFormatName(format), {}, placement, 0.0};
    schedule(0.0, [this, failed, adUnitId, info, code] { raise(failed, adUnitId, info, {code, "Cannot show (simulated)"}); });
    return;
  }
  Unit& unit = it->second;
  AdInfo info = unit.info;
  info.placement = placement;
  if (uniform() < settings_.displayFailureRate) {
    // The failed attempt uses up the ad, so the unit has to be loaded again.
    unit.state = UnitState::Idle;
    schedule(0.0, [this, failed, adUnitId, info] {
      raise(failed, adUnitId, info, {AdErrorCode::AdDisplayFailed, "The ad could not be displayed (simulated)"});
    });
    return;
  }
  unit.state = UnitState::Showing;
  Showing s;
  s.id = nextShowingId_++;
  s.adUnitId = adUnitId;
  s.format = format;
  s.info = info;
  // Taken from the same clock that schedule() reads below, so the countdown in overlay() reaches
  // zero when the end job falls due.
  s.startTicks = clock_.unscaledTicks();
  const double length = format == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
  s.lengthTicks = Time::ticksFromSeconds(length);
  showing_ = s;
  const uint64_t id = s.id;
  const AdEventKind revenue =
      format == AdFormat::Interstitial ? AdEventKind::InterstitialRevenuePaid : AdEventKind::RewardedRevenuePaid;
  // Made before the end job, so even with a length of 0 the revenue event comes before the hidden
  // one.
  schedule(0.0, [this, revenue, adUnitId, info] { raise(revenue, adUnitId, info); });
  // Holds the id and not the showing itself: if the ad is closed early, endShowing() finds no
  // match and does nothing, even when another ad has taken its place.
  schedule(length, [this, id] { endShowing(id); });
}

// Marks the ad as run to its length. Without autoClose it stays on screen until the close control
// is pressed.
void SimulatedAdNetwork::endShowing(uint64_t id) {
  if (!showing_ || showing_->id != id) return;
  showing_->ended = true;
  if (showing_->format == AdFormat::Rewarded && settings_.rewardBeforeClose) {
    // Keeps closeShowing() from raising the same reward again.
    showing_->rewardRaised = true;
    raise(AdEventKind::RewardedReceivedReward, showing_->adUnitId, showing_->info);
  }
  if (settings_.autoClose) closeShowing(id);
}

void SimulatedAdNetwork::closeShowing(uint64_t id) {
  if (!showing_ || showing_->id != id) return;
  // Copied because the reset below destroys the original, while the unit and the events still need
  // its data.
  const Showing s = *showing_;
  showing_.reset();
  units_[s.adUnitId].state = UnitState::Idle;
  const bool rewarded = s.format == AdFormat::Rewarded;
  // Unless rewardBeforeClose is set, the hidden event comes before the reward, so a listener must
  // not take hidden to mean that no reward follows.
  raise(rewarded ? AdEventKind::RewardedHidden : AdEventKind::InterstitialHidden, s.adUnitId, s.info);
  // Only a video watched to its end earns the reward, and only once.
  if (rewarded && s.ended && !s.rewardRaised) raise(AdEventKind::RewardedReceivedReward, s.adUnitId, s.info);
}

bool SimulatedAdNetwork::pressClose() {
  std::lock_guard lock(mutex_);
  if (showing_) {
    const uint64_t id = showing_->id;
    // Closing raises events, so it goes through a job. A second press before that job runs adds
    // another, which finds the showing gone and does nothing.
    schedule(0.0, [this, id] { closeShowing(id); });
    return true;
  }
  if (debuggerOpen_) {
    // Changed directly, as closing the debugger raises no event.
    debuggerOpen_ = false;
    return true;
  }
  return false;
}

bool SimulatedAdNetwork::pressAt(float x, float y) {
  bool hit = false;
  {
    std::lock_guard lock(mutex_);
    // While an ad shows, only its own close control counts, even with the debugger open. The lock
    // ends with this block because pressClose() takes it again.
    hit = showing_ ? kCloseRect.contains(x, y) : debuggerOpen_ && kDebuggerCloseRect.contains(x, y);
  }
  return hit && pressClose();
}

// --- Banner -----------------------------------------------------------------------------------

void SimulatedAdNetwork::createBanner(const std::string& adUnitId, BannerPosition position) {
  std::lock_guard lock(mutex_);
  Banner b;
  b.adUnitId = adUnitId;
  b.position = position;
  b.token = banner_ ? banner_->token + 1 : 1;
  // There is one banner at a time: a new one replaces the old, whatever its unit, and starts
  // hidden with the default colour.
  banner_ = b;
  const uint64_t token = b.token;
  const double latency = between(settings_.loadLatencyMin, settings_.loadLatencyMax);
  const bool filled = uniform() < settings_.fillRate;
  AdInfo info = drawImpression(adUnitId, AdFormat::Banner);
  schedule(latency, [this, adUnitId, token, filled, info] {
    if (!banner_ || banner_->token != token) return;
    if (!filled) {
      // Nothing retries a failed banner; it takes another createBanner().
      banner_->failed = true;
      raise(AdEventKind::BannerLoadFailed, adUnitId, {}, {AdErrorCode::NoFill, "No banner to show (simulated)"});
      return;
    }
    banner_->loaded = true;
    banner_->info = info;
    raise(AdEventKind::BannerLoaded, adUnitId, info);
    // Brings the banner up now if showBanner() was called while it was still loading.
    showBannerIfReady();
  });
}

void SimulatedAdNetwork::setBannerBackgroundColor(const std::string& adUnitId, AdColor color) {
  std::lock_guard lock(mutex_);
  if (banner_ && banner_->adUnitId == adUnitId) banner_->color = color;
}

void SimulatedAdNetwork::showBanner(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  // A repeated call while the banner is wanted is ignored and counts no second impression.
  if (!banner_ || banner_->adUnitId != adUnitId || banner_->wanted) return;
  banner_->wanted = true;
  const uint64_t token = banner_->token;
  schedule(0.0, [this, token] {
    if (banner_ && banner_->token == token) showBannerIfReady();
  });
}

// Called both when the banner loads and when it is asked for; whichever comes last makes it
// visible. The visible test stops a second impression for the same appearance.
void SimulatedAdNetwork::showBannerIfReady() {
  if (!banner_ || !banner_->loaded || !banner_->wanted || banner_->visible) return;
  banner_->visible = true;
  // Every time the banner comes on screen counts one impression.
  AdInfo info = drawImpression(banner_->adUnitId, AdFormat::Banner);
  // Only the revenue is drawn afresh; the network stays the one that filled the banner.
  info.networkName = banner_->info.networkName;
  raise(AdEventKind::BannerRevenuePaid, banner_->adUnitId, info);
}

void SimulatedAdNetwork::hideBanner(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  if (!banner_ || banner_->adUnitId != adUnitId) return;
  // The banner stays loaded, so a later showBanner() needs no new load but counts a new
  // impression. If the show job has not run yet, it finds wanted false and does nothing.
  banner_->wanted = false;
  banner_->visible = false;
}

void SimulatedAdNetwork::destroyBanner(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  if (banner_ && banner_->adUnitId == adUnitId) banner_.reset();
}

void SimulatedAdNetwork::showMediationDebugger() {
  std::lock_guard lock(mutex_);
  debuggerOpen_ = true;
}

AdRect SimulatedAdNetwork::bannerRect() const {
  constexpr float w = 0.5f, h = 0.08f;
  switch (banner_->position) {
    case BannerPosition::TopLeft: return {0.0f, 0.0f, w, h};
    case BannerPosition::TopRight: return {1.0f - w, 0.0f, w, h};
    case BannerPosition::Centered: return {0.5f - w / 2, 0.5f - h / 2, w, h};
    case BannerPosition::BottomCenter: return {0.5f - w / 2, 1.0f - h, w, h};
    case BannerPosition::BottomLeft: return {0.0f, 1.0f - h, w, h};
    case BannerPosition::BottomRight: return {1.0f - w, 1.0f - h, w, h};
    // Shares the return below, which also gives the function a result for a value outside the
    // enum.
    case BannerPosition::TopCenter: break;
  }
  return {0.5f - w / 2, 0.0f, w, h};
}

AdOverlay SimulatedAdNetwork::overlay() const {
  AdOverlay o;
  overlay(o);
  return o;
}

void SimulatedAdNetwork::overlay(AdOverlay& o) const {
  std::lock_guard lock(mutex_);
  o.testIdentifiers = testIdentifiers_;
  if (showing_) {
    // Reuses the object already there, so its strings keep their storage from frame to frame.
    AdOverlay::FullScreen& f = o.fullScreen ? *o.fullScreen : o.fullScreen.emplace();
    f.format = showing_->format;
    f.label = "Ad";
    f.networkName = showing_->info.networkName;
    // With start 1000 and length 500, tick 1200 leaves 300. Tick 1600 would give -100 and is held
    // at 0, since an ad can stay up past its length.
    const int64_t left = std::max<int64_t>(0, showing_->startTicks + showing_->lengthTicks - clock_.unscaledTicks());
    f.secondsLeft = float(Time::secondsFromTicks(left));
    f.closeRect = kCloseRect;
  } else {
    o.fullScreen.reset();
  }
  if (banner_ && banner_->visible) {
    AdOverlay::Banner& b = o.banner ? *o.banner : o.banner.emplace();
    b.rect = bannerRect();
    b.color = banner_->color;
    b.label = "Ad";
  } else {
    o.banner.reset();
  }
  o.debuggerOpen = debuggerOpen_;
  o.debuggerCloseRect = kDebuggerCloseRect;
  if (!debuggerOpen_) {
    o.debuggerLines.clear();
    return;
  }
  // Resized rather than cleared, so existing lines keep their strings. The units fill it in order
  // of id, and the banner, if there is one, takes the last line.
  o.debuggerLines.resize(units_.size() + (banner_ ? 1 : 0));
  size_t i = 0;
  for (const auto& [id, unit] : units_) {
    AdOverlay::DebuggerLine& line = o.debuggerLines[i++];
    line.adUnitId = id;
    line.format = adFormatName(unit.format);
    line.state = stateName(int(unit.state));
    if (unit.state == UnitState::Failed) {
      line.state += ": ";
      line.state += adErrorCodeName(unit.lastError);
    }
  }
  if (banner_) {
    AdOverlay::DebuggerLine& line = o.debuggerLines[i];
    line.adUnitId = banner_->adUnitId;
    line.format = "BANNER";
    // Visible is tested first because a visible banner is also loaded; one that is loaded but
    // hidden reads as "ready".
    line.state = banner_->visible  ? "showing"
                 : banner_->loaded ? "ready"
                 : banner_->failed ? "failed: NoFill"
                                   : "loading";
  }
}

}  // namespace platform
