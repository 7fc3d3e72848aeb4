#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Sequence.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/core/TypeKey.h"
#include "platform/input/Input.h"
#include "platform/storage/Preferences.h"

namespace platform {

/// Owns what every scene reaches: time, log, scenes, preferences, input, sequences and the
/// main-thread event queue. Not global: components reach it through their scene.
///
/// The engine composes the input state and the saved preferences, so core/ sits above input/
/// and storage/ (one "platform base" layer in tools/check_layers.py): those two use of core only
/// the log and the engine-system hook, and no other platform folder is below core.
class Engine {
 public:
  /// Without a backend the preferences live in memory only.
  explicit Engine(std::unique_ptr<PreferencesBackend> prefsBackend = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Log& log() { return log_; }
  Time& time() { return time_; }
  SceneManager& scenes() { return *scenes_; }
  Preferences& prefs() { return *prefs_; }
  Input& input() { return input_; }
  SequenceScheduler& sequences() { return sequences_; }
  EventQueue& events() { return events_; }
  Services& services() { return services_; }
  Screen& screen() { return screen_; }

  /// Systems run in the order added; the engine does not own them.
  void addSystem(EngineSystem& system) {
    systems_.push_back(&system);
    foundSystems_.clear();
  }
  /// The system of type T, made, owned and added on first use (the physics world, for one).
  /// Only owned systems are searched: components call this as they are torn down, when a
  /// system that someone else owns may already be gone. Owned systems are only ever added
  /// after the others, so the answer for a type, once found, stays the answer.
  template <class T>
  T& ensureSystem() {
    if (const KeptSystem* kept = findKept(ownedFound_, TypeKey::of<T>())) return *static_cast<T*>(kept->system);
    T* found = nullptr;
    for (auto& s : ownedSystems_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    if (!found) {
      auto owned = std::make_unique<T>();
      found = owned.get();
      ownedSystems_.push_back(std::move(owned));
      addSystem(*found);
    }
    keep(ownedFound_, TypeKey::of<T>(), found);
    return *found;
  }
  void removeSystem(EngineSystem& system);

  /// Changes whenever an object of its scenes changes parent or gains a component, or objects
  /// come or go (destroyed, unloaded, moved between scenes, their scene gone live), so that what
  /// is found by walking a hierarchy or the live scenes (a collider's rigid body, the components
  /// the renderer draws, the root canvases) can be kept until then. No version is given twice in the program, by this engine or another, so
  /// a kept answer is never taken for that of a scene made since at the same address.
  uint64_t structureVersion() const { return structureVersion_; }
  void structureChanged() { structureVersion_ = ++lastStructureVersion_; }
  /// The first added system of type T, or nullptr; the answer is kept per type until systems
  /// come or go, so that components may ask every frame.
  template <class T>
  T* system() const {
    if (const KeptSystem* kept = findKept(foundSystems_, TypeKey::of<T>())) return static_cast<T*>(kept->system);
    T* found = nullptr;
    for (auto* s : systems_)
      if ((found = dynamic_cast<T*>(s))) break;
    keep(foundSystems_, TypeKey::of<T>(), found);
    return found;
  }

  /// One frame, the same for every target: input, queued service events, the due physics steps,
  /// onFrame, due sequences, onLateFrame, destroys and scene loads, preference flush. While a
  /// scene builds in pieces (SceneManager::setBuildBudget) a call builds on instead, and no time
  /// passes for the game. With that budget set, the starts of a frame (a new scene's, most of
  /// all) take it too: when they outlast it, the frame waits where it stands and the next calls
  /// run it on, a budget each. Such a frame, and one that holds a scene's first physics step,
  /// keeps to the budget through its rest as well (the steps' walks and systems, onFrame,
  /// onLateFrame), so that a new scene's first calls of every hook are spread over calls too.
  void frame(int64_t unscaledTicks);
  void frameSeconds(double unscaledSeconds) { frame(Time::ticksFromSeconds(unscaledSeconds)); }
  /// One fixed 1/60 s frame; the engine counts them, so that every sixty add up to a second exactly.
  void fixedFrame() {
    if (!carryOn()) frame(fixedFrameTicks(fixedFrames_++));
  }
  /// A call of frame or fixedFrame now builds a scene on or runs a frame under way on, instead
  /// of beginning a frame: the game stands still, its time does not pass.
  bool standingStill() const { return scenes_->building() || at_.part != Part::None; }
  /// Steps fixed 1/60 s frames until `seconds` have passed.
  void runFor(double seconds);
  /// How many fixed frames make `seconds` (rounded; none for a count that is not positive).
  static int64_t fixedFramesIn(double seconds);
  /// 1/60 s frame `n` lasts this many ticks; sixty of them add up to one second exactly.
  static int64_t fixedFrameTicks(int64_t n);

  /// Unloads the scenes and flushes the preferences; also done by the destructor.
  void shutdown();

 private:
  using Clock = std::chrono::steady_clock;
  /// Builds on, or runs a frame under way on; false when neither was under way.
  bool carryOn();
  /// Runs the frame under way from where it stands: to its end, or until `until` has passed
  /// where a part of it keeps to the budget.
  void runOn(Clock::time_point until);
  /// Now plus the build budget; no limit without one.
  Clock::time_point callDeadline() const;
  /// What is left of a call's budget for the parts of a frame after its starts: once the call
  /// has run some of the frame (`used`), the next part waits for a later call when `until` has
  /// passed; no limit for a frame that runs in one call.
  struct CallBudget {
    Clock::time_point until;
    bool used = false;
    bool over() const;
  };
  /// The physics steps due, from the one under way on; false when they stopped on time.
  bool runSteps(CallBudget& budget);
  /// The step under way, from where it stands: the scenes' walks, then the systems.
  bool stepOn(CallBudget& budget);
  /// Calls `walk` on each live scene from the one the frame stands at on; false when a walk
  /// stopped on time (the next call goes on with that scene).
  template <class Walk>
  bool walkScenes(Walk walk);
  bool anyFirstStepDue();

  /// A system found for a type, or none found (nullptr), keyed by the type's tag.
  struct KeptSystem {
    const void* type;
    void* system;
  };
  static const KeptSystem* findKept(const std::vector<KeptSystem>& kept, const void* type) {
    for (const KeptSystem& k : kept)
      if (k.type == type) return &k;
    return nullptr;
  }
  static void keep(std::vector<KeptSystem>& kept, const void* type, void* system) {
    kept.push_back({type, system});
  }

  Log log_;
  Time time_;
  SequenceScheduler sequences_{time_};
  EventQueue events_;
  Input input_;
  Services services_;
  Screen screen_;
  std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;  // declared first: they outlive the scenes
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<EngineSystem*> systems_;
  mutable std::vector<KeptSystem> foundSystems_;  // system<T>() answers, until systems change
  std::vector<KeptSystem> ownedFound_;           // ensureSystem<T>() answers, for good
  int64_t fixedFrames_ = 0;
  static inline std::atomic<uint64_t> lastStructureVersion_{0};
  uint64_t structureVersion_ = ++lastStructureVersion_;  // 0 is never current: "not looked up yet"
  bool shutDown_ = false;
  /// Where a frame under way stands: the part to run next and, in it, the steps still due, the
  /// live scene (in walking order) and the system it is at. Part::None between frames.
  enum class Part : uint8_t { None, Starts, StepWalks, StepSystems, LaterStarts, FrameWalks, LateWalks };
  struct FramePlace {
    Part part = Part::None;
    int stepsDue = 0;
    size_t scene = 0;
    size_t system = 0;
    bool inStep = false;  // a step is under way, begun in an earlier call
    /// The parts after the starts keep to the budget too.
    bool spread = false;
  };
  FramePlace at_;
};

}  // namespace platform
