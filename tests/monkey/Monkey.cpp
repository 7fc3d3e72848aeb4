/*
 * Plays a game session at random and stops at the first frame after which an invariant no longer
 * holds. A run builds a headless session over in-memory preferences, loads a random scene, then
 * repeats act, step and check: act feeds input and session calls, step advances one frame, and
 * check returns an empty string or the failure text. The choices come from one generator seeded by
 * the run, so the order of the draws is part of what a seed means: adding, removing or moving a
 * draw changes the play of existing seeds. The last actions are kept in a bounded queue and go
 * into the outcome, which describe turns into a report.
 */
#include "monkey/Monkey.h"

#include <unistd.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "gameplay/GameOverScript.h"
#include "gameplay/LoadingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/PreferencesBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"

namespace monkey {

namespace {

/// The loading overlay covers a scene change of 2 s; far longer is a scene stuck in loading.
constexpr double kMaxLoadingSeconds = 10.0;
constexpr size_t kActionsKept = 40;
// Separate pointer ids let a tap and a drag be down at the same time.
constexpr int kTapPointer = 1, kDragPointer = 2;

/// The test double: spends the saved cash past nothing, as a broken purchase would.
class InvariantBreaker : public platform::Component {
 protected:
  // Writes in each frame it lives, so check sees -1 after the very step that follows addBreaker:
  // with 400 frames, frame 200.
  void onFrame() override { scene().prefs().setInt(PrefKeys::kCash, -1); }
};

/// A fresh data folder for the run's analytics file, removed afterwards.
class DataFolder {
 public:
  DataFolder() {
    // mkdtemp replaces the X's in place, so it needs this writable string. If it fails, path_
    // stays empty and the destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "motorcade-monkey-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~DataFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class Monkey {
 public:
  explicit Monkey(const Run& run) : run_(run), random_(run.seed) {}

  Outcome play() {
    // These constants are static and outlive a session, so they are reset before the run and again
    // after it; otherwise one run's level would leak into the next and a seed would not repeat.
    GameConstants::ResetForTests();
    app::Options options;
    options.headless = true;
    options.dataDir = data_.path();
    // The first draws of the run; the level and the first scene come after them.
    options.ads = adSettings();
    session_ = std::make_unique<app::GameSession>(options, std::make_unique<platform::MemoryPreferencesBackend>());
    listenToRewards();
    // A reloaded scene may stand where the last one stood, with as many objects.
    engine().log().addSink([this](const platform::LogLine& line) {
      // Searching backwards from position 0 can match at the start alone, so this is a test for a
      // prefix. Clearing the list makes the next findWatched differ from it and look the
      // components up again.
      if (line.text.rfind("Scene loaded: ", 0) == 0) watchedScenes_.clear();
    });
    const auto scenes = engine().scenes().sceneNames();
    GameConstants::levelNo = pick(1, 10);
    const std::string first = scenes[size_t(pick(0, int(scenes.size()) - 1))];
    note("start in " + first + " at level " + std::to_string(GameConstants::levelNo) + " with ads " + options.ads);
    engine().scenes().loadNow(first);

    Outcome outcome;
    for (int64_t frame = 1; frame <= run_.frames && outcome.passed; ++frame) {
      // Frames count from 1 and the division rounds down: 400 frames give frame 200. A run needs
      // at least 2 frames for the breaker to be added.
      if (run_.breakAnInvariant && frame == run_.frames / 2) addBreaker();
      act();
      step();
      if (const std::string broken = check(); !broken.empty()) {
        outcome.passed = false;
        outcome.frame = frame;
        outcome.failure = broken;
      }
    }
    // Read while the session still exists, since it owns the engine and its scenes.
    const platform::Scene* scene = engine().scenes().activeScene();
    outcome.scene = scene ? scene->name() : "(none)";
    outcome.lastActions.assign(actions_.begin(), actions_.end());
    // The session goes before the constants are reset, so that whatever its teardown writes there
    // is wiped too.
    session_.reset();
    GameConstants::ResetForTests();
    return outcome;
  }

 private:
  platform::Engine& engine() { return session_->engine(); }
  platform::Input& input() { return engine().input(); }

  // Both ends are included, so callers pass size - 1, and hi must not be below lo. The standard
  // fixes the generator's sequence but not that of the distributions, so a seed is sure to repeat
  // only with the same standard library.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  float between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  void note(std::string action) {
    if (actions_.size() == kActionsKept) actions_.pop_front();
    actions_.push_back("frame " + std::to_string(engine().time().frameCount()) + ": " + std::move(action));
  }

  /// Ad settings drawn from the seed: none at all, or a network that fills, fails and closes
  /// in its own way, with short ads so that many come and go.
  std::string adSettings() {
    if (chance(0.1)) return "off";
    static const char* kFill[] = {"0", "0.5", "1"};
    static const char* kFailure[] = {"0", "0.3", "1"};
    std::ostringstream s;
    // The operands of << are evaluated from left to right, so these draws have a fixed order. The
    // delay comes out as 0, 0.5 or 1.
    s << "seed=" << run_.seed << ",init_delay=" << pick(0, 2) * 0.5 << ",load_latency_min=0.1,load_latency_max=2"
      << ",fill_rate=" << kFill[pick(0, 2)] << ",display_failure_rate=" << kFailure[pick(0, 2)]
      << ",interstitial_seconds=" << pick(1, 4) << ",rewarded_seconds=" << pick(1, 6)
      << ",reward_order=" << (chance(0.5) ? "reward_first" : "close_first") << ",auto_close=" << (chance(0.7) ? 1 : 0);
    return s.str();
  }

  // Counts both events over the whole run for check to compare. With no ad service both counters
  // stay 0 and the comparison holds.
  void listenToRewards() {
    platform::AdService* ads = engine().services().ads;
    if (!ads) return;
    ads->events().rewardedReceivedReward.subscribe([this](auto&&...) { ++rewards_; });
    ads->events().rewardedRevenuePaid.subscribe([this](auto&&...) { ++rewardedShown_; });
  }

  void addBreaker() {
    if (platform::Scene* scene = engine().scenes().activeScene()) {
      scene->createObject("InvariantBreaker").addComponent<InvariantBreaker>();
      note("add the invariant breaker");
    }
  }

  // --- What the monkey does ---------------------------------------------------------------

  void act() {
    // Releasing comes first so that a tap is held for whole frames: tapHeld_ 3 set in frame 10
    // falls to 2, 1 and 0 in frames 11 to 13, and three steps have seen the pointer down.
    releaseTap();
    if (dragFrames_ > 0) continueDrag();
    // The two kinds of tap share one pointer id, so neither may start while the other is held. The
    // chance is not drawn at all when the first test fails.
    if (tapHeld_ == 0 && chance(0.08)) tapButton();
    if (tapHeld_ == 0 && chance(0.04)) tapAdClose();
    if (chance(0.03)) toggleKey();
    if (chance(0.03)) moveSticks();
    // Comes after continueDrag, so a new drag spends one step at its starting point before it
    // moves.
    if (dragFrames_ == 0 && chance(0.02)) startDrag();
    if (chance(0.004)) pauseLevel();
    if (chance(0.003)) loseFocus();
    if (chance(0.003)) hidePage();
    if (pageHidden_ && chance(0.05)) showPage();
    if (chance(0.002)) changeScene();
  }

  /// Frames of 1/60 s as the headless runner steps them, now and then a long one of many steps.
  void step() {
    if (chance(0.03))
      session_->frame(between(0.02f, float(app::GameSession::kMaxFrameSeconds)));
    else
      session_->fixedFrame();
  }

  /// A tap on a button that shows and that a press at its centre reaches, found on the screen
  /// as it is, so that every scene's buttons take part as they come.
  void tapButton() {
    std::vector<std::pair<const platform::Button*, glm::vec2>> visible;
    for (const platform::UiElement& e : session_->ui().layout()) {
      if (!e.button || !e.button->clickable()) continue;
      const glm::vec2 centre = e.rect.center();
      // A button covered by something else fails this comparison, as the hit at its centre belongs
      // to what lies on top.
      if (session_->ui().hitTest(centre) == e.button) visible.push_back({e.button, centre});
    }
    if (visible.empty()) return;
    const auto& [button, at] = visible[size_t(pick(0, int(visible.size()) - 1))];
    tapAt_ = at;
    input().pointerDown(kTapPointer, tapAt_);
    tapHeld_ = pick(1, 3);
    note("tap " + button->gameObject().name());
  }

  void releaseTap() {
    if (tapHeld_ == 0 || --tapHeld_ > 0) return;
    input().pointerUp(kTapPointer, tapAt_);
  }

  void tapAdClose() {
    auto* network = engine().system<platform::SimulatedAdNetwork>();
    if (!network) return;
    const platform::AdOverlay overlay = network->overlay();
    if (!overlay.fullScreen && !overlay.debuggerOpen) return;
    // When both are open, the full-screen ad's close control is taken before the debugger's.
    const platform::AdRect r = overlay.fullScreen ? overlay.fullScreen->closeRect : overlay.debuggerCloseRect;
    const auto& screen = engine().screen();
    // The rectangle is in fractions of the screen and its y is flipped for the pointer: y 0.1 and
    // height 0.1 on a screen 1000 high give (1 - 0.1 - 0.05) * 1000 = 850.
    tapAt_ = {(r.x + r.width / 2) * float(screen.width), (1.0f - r.y - r.height / 2) * float(screen.height)};
    input().pointerDown(kTapPointer, tapAt_);
    tapHeld_ = 1;
    note("tap the ad's close control");
  }

  void toggleKey() {
    using platform::Key;
    static constexpr Key kKeys[] = {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right,
                                    Key::F, Key::Space, Key::Enter, Key::Escape, Key::Tab, Key::LeftShift};
    const Key key = kKeys[pick(0, int(std::size(kKeys)) - 1)];
    // Flips the key's present state, so a key stays held over many frames until it is drawn again.
    const bool down = !input().keyHeld(key);
    input().setKey(key, down);
    note(std::string(down ? "hold" : "release") + " key " + std::to_string(int(key)));
  }

  void moveSticks() {
    using platform::GamepadAxis;
    const GamepadAxis axis = GamepadAxis(pick(0, 3));
    // An exact 0 is drawn on purpose: the continuous range would hardly ever let a stick return to
    // rest.
    const float value = chance(0.3) ? 0.0f : between(-1.0f, 1.0f);
    input().setGamepadAxis(axis, value);
    note("stick " + std::to_string(int(axis)) + " at " + std::to_string(value));
  }

  void startDrag() {
    const auto& screen = engine().screen();
    dragAt_ = {between(0.0f, float(screen.width)), between(0.0f, float(screen.height))};
    dragStep_ = {between(-30.0f, 30.0f), between(-30.0f, 30.0f)};
    // At least 2, so that one move comes before the release. The position is not clamped: 60
    // frames of 30 add up to 1800, which may end off the screen.
    dragFrames_ = pick(2, 60);
    input().pointerDown(kDragPointer, dragAt_);
    note("touch down for a drag of " + std::to_string(dragFrames_) + " frames");
  }

  void continueDrag() {
    dragAt_ += dragStep_;
    if (--dragFrames_ > 0)
      input().pointerMove(kDragPointer, dragAt_);
    else
      input().pointerUp(kDragPointer, dragAt_);
  }

  void pauseLevel() {
    session_->pauseLevel();
    note("pause");
  }

  void loseFocus() {
    // As the desktop window does when it loses the focus.
    session_->pauseLevel();
    note("lose the focus");
  }

  void hidePage() {
    // As the web page does when it is hidden.
    session_->pauseLevel();
    session_->setSoundPaused(true);
    engine().prefs().flush();
    pageHidden_ = true;
    note("hide the page");
  }

  void showPage() {
    // Gives back the sound alone; nothing here undoes the pauseLevel call of hidePage.
    session_->setSoundPaused(false);
    pageHidden_ = false;
    note("show the page");
  }

  void changeScene() {
    const auto scenes = engine().scenes().sceneNames();
    const std::string name = scenes[size_t(pick(0, int(scenes.size()) - 1))];
    engine().scenes().loadScene(name);
    note("load scene " + name);
  }

  // --- What must hold after every frame -------------------------------------------------------

  std::string check() {
    auto& prefs = engine().prefs();
    const int32_t cash = prefs.getInt(PrefKeys::kCash);
    // MonkeyTest compares this text in full, so a change of wording must be made there too.
    if (cash < 0) return "\"cash\" is " + std::to_string(cash) + ", below nothing or wrapped round";
    if (GameConstants::levelNo < 0 || GameConstants::levelNo > 11)
      return "levelNo is " + std::to_string(GameConstants::levelNo) + ", outside 0..11";
    // A missing key is no failure; the range applies once a value has been saved.
    if (prefs.hasKey(PrefKeys::kUnlockLevel)) {
      const int32_t unlock = prefs.getInt(PrefKeys::kUnlockLevel);
      if (unlock < 1 || unlock > 11) return "\"unlocklevel\" is " + std::to_string(unlock) + ", outside 1..11";
    }
    // Runs after the whole step, so the order of the two events within a frame does not matter.
    // Fewer rewards than videos is allowed.
    if (rewards_ > rewardedShown_)
      return std::to_string(rewards_) + " rewards granted for " + std::to_string(rewardedShown_) + " rewarded videos shown";
    const float scale = engine().time().timeScale();
    if (scale != 0.0f && scale != 1.0f) return "the time scale is " + std::to_string(scale) + ", neither 0 nor 1";
    if (std::string stuck = checkLoading(); !stuck.empty()) return stuck;
    return checkLevelEndPanels();
  }

  /// The live scenes' loading overlays and level ends, looked up again only when a scene loads
  /// or its objects come or go: the city has thousands of objects.
  void findWatched() {
    std::vector<std::pair<const platform::Scene*, size_t>> scenes;
    engine().scenes().forEachLive([&](platform::Scene& scene) { scenes.push_back({&scene, scene.objects().size()}); });
    // Scene addresses paired with object counts stand for the scenes' contents; while they are
    // equal the cached component pointers are used again.
    if (scenes == watchedScenes_) return;
    watchedScenes_ = scenes;
    overlays_.clear();
    levelEnds_.clear();
    engine().scenes().forEachLive([&](platform::Scene& scene) {
      for (const LoadingScript* loading : scene.findComponents<LoadingScript>()) overlays_.push_back(loading);
      for (const GameOverScript* end : scene.findComponents<GameOverScript>()) levelEnds_.push_back(end);
    });
  }

  std::string checkLoading() {
    // Refreshes levelEnds_ as well, so checkLoading has to run before checkLevelEndPanels, as
    // check does.
    findWatched();
    bool shown = false;
    for (const LoadingScript* loading : overlays_)
      shown = shown || (loading->loadingBg && loading->loadingBg->activeInHierarchy());
    // Unscaled time goes on while the time scale is 0, so an overlay stuck during a pause is
    // caught too.
    const double now = engine().time().unscaledTime();
    // Any frame without an overlay restarts the count. First shown at 12.0 s and still there at
    // 22.5 s makes 10.5 s, over the limit.
    if (!shown) loadingSince_ = -1.0;
    else if (loadingSince_ < 0.0) loadingSince_ = now;
    else if (now - loadingSince_ > kMaxLoadingSeconds)
      return "the loading overlay has been shown for " + std::to_string(now - loadingSince_) + " s: a scene stuck in loading";
    return {};
  }

  std::string checkLevelEndPanels() {
    // Counts over all live scenes together, so one panel in each of two scenes fails as well.
    int open = 0;
    for (const GameOverScript* end : levelEnds_)
      for (const platform::GameObject* panel : {end->gameOver_Dialog, end->revive_Dialog})
        open += panel && panel->activeInHierarchy();
    if (open > 1) return std::to_string(open) + " level-end panels are open at once";
    return {};
  }

  Run run_;
  std::mt19937 random_;
  // Declared before session_ so that it is destroyed after it: the folder must outlive the session
  // that was given its path.
  DataFolder data_;
  std::unique_ptr<app::GameSession> session_;
  std::deque<std::string> actions_;
  // Frames left until the tap is released; 0 means that its pointer is up.
  int tapHeld_ = 0;
  glm::vec2 tapAt_{0.0f};
  int dragFrames_ = 0;
  glm::vec2 dragAt_{0.0f}, dragStep_{0.0f};
  bool pageHidden_ = false;
  int64_t rewards_ = 0, rewardedShown_ = 0;
  // Unscaled time at which the overlay was first seen, or negative while none is shown.
  double loadingSince_ = -1.0;
  std::vector<std::pair<const platform::Scene*, size_t>> watchedScenes_;
  std::vector<const LoadingScript*> overlays_;
  std::vector<const GameOverScript*> levelEnds_;
};

}  // namespace

// A new Monkey for each run, so no counter, held key or cached pointer carries over.
Outcome play(const Run& run) { return Monkey(run).play(); }

std::string repeatCommand(uint32_t seed, int64_t frames) {
  // The seed is written twice because the command takes a range, here of one seed.
  return "./dev monkey " + std::to_string(seed) + "-" + std::to_string(seed) + " " + std::to_string(frames);
}

std::string describe(const Run& run, const Outcome& outcome) {
  std::ostringstream out;
  out << "monkey seed " << run.seed << " broke an invariant after frame " << outcome.frame << " in scene "
      << outcome.scene << ": " << outcome.failure << "\nwhat it did last:\n";
  for (const auto& action : outcome.lastActions) out << "  " << action << "\n";
  out << "repeat with: " << repeatCommand(run.seed, run.frames) << "\n";
  return out.str();
}

}  // namespace monkey
