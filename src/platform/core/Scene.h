#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace platform {

class Engine;
class Time;
class Log;
class SceneManager;
class Preferences;
class Input;
struct Services;
struct Screen;

/// A scene owns its objects. It is built by a builder (no hooks run while it is built) and then
/// goes live: objects are visited in creation order, so a headless run repeats exactly.
///
/// Per hook (physics step, frame, late frame) the scene keeps the started components that have
/// it, in the order of their objects' creation and then of their place on the object, so a
/// frame walks only the components with work to do; a component whose hook turns out to be
/// the empty default leaves that hook's list after its first call, and one with nothing to do
/// for a while leaves it until woken (Component::idleHooks), coming back at its own place.
class Scene {
 public:
  Scene(std::string name, Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// Never the same for two scenes of the program, not even for one made where another was freed.
  uint64_t serial() const { return serial_; }
  Engine& engine() const { return engine_; }
  Time& time() const;
  Log& log() const;
  SceneManager& scenes() const;
  Preferences& prefs() const;
  Input& input() const;
  Services& services() const;
  Screen& screen() const;

  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  /// The first object with this name in creation order, active or not (one being destroyed
  /// counts until the end of the frame); nullptr when none.
  GameObject* find(std::string_view name) const;
  /// Changes whenever find() may answer differently: an object made, renamed, taken in or
  /// removed. Never the same for two scenes or two states of one scene.
  uint64_t namesVersion() const { return namesVersion_; }
  std::vector<GameObject*> findWithTag(std::string_view tag) const;
  template <class T>
  T* findComponent() const {
    for (auto& o : objects_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents() const {
    std::vector<T*> out;
    for (auto& o : objects_)
      for (auto* t : o->getComponents<T>()) out.push_back(t);
    return out;
  }

  /// Destroys the object and its children at the end of the frame.
  void destroy(GameObject& object);

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  bool live() const { return live_; }

  // Driven by the engine and the scene manager.
  void goLive();
  /// Runs the pending starts in order. With a time `until`, stops once it has passed (read every
  /// few starts) and returns false; the next call goes on from there.
  bool runPendingStarts(std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());
  /// Each hook's walk of its listed components. With a time `until`, a walk stops once it has
  /// passed (read after each component that had work, and every few that had none) and returns
  /// false; the next call goes on from there, as if the walk had not stopped.
  bool physicsStep(std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());
  bool frame(std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());
  bool lateFrame(std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());
  /// Live and not yet through a whole physics step: its first is still to come, which calls
  /// every started component (most of them to find they have no such hook).
  bool firstStepDue() const { return live_ && !stepped_; }
  void applyDestroys();
  void unload();
  /// Takes a root object and its descendants out of this scene, in creation order.
  std::vector<std::unique_ptr<GameObject>> releaseSubtree(GameObject& root);
  /// Takes in what releaseSubtree gave out; from a scene not live yet, it wakes here.
  void adopt(std::vector<std::unique_ptr<GameObject>> subtree);
  void queueStart(Component& component) { pendingStarts_.push_back(&component); }
  // Driven by a component taking its hooks out of the walk and putting them back.
  void unlistIdleHooks(Component& component, uint8_t hooks);
  void relistWokenHooks(Component& component, uint8_t hooks);

 private:
  /// The started components of one hook, ordered by (object order, component index). Entries
  /// taken out while the list is walked are left empty and swept afterwards.
  struct HookList {
    /// Object order and component index in one key (16 bytes an entry, so that the walk
    /// steps through a plain array).
    static constexpr int kIndexBits = 24;
    struct Entry {
      uint64_t place;  // object order << kIndexBits | component index
      Component* component;
    };
    std::vector<Entry> entries;
    /// The first entry at `place` or after it.
    std::vector<Entry>::iterator from(uint64_t place) {
      return std::lower_bound(entries.begin(), entries.end(), place, [](const Entry& e, uint64_t p) { return e.place < p; });
    }
    /// Adds the component at its place; a walk under way goes on from the same entry.
    void insert(uint64_t place, Component& component);
    /// Empties the component's entry at `place`, if it has one.
    void remove(uint64_t place, const Component& component);
    size_t walking = kNotWalking;  // index being called, while walked
    bool holes = false;
    static constexpr size_t kNotWalking = ~size_t(0);
  };
  static constexpr uint8_t kAllHooks = 0xff;
  /// The lists of those of the hooks given as bits.
  template <class Each>
  void forEachHookList(uint8_t hooks, Each each);
  template <class Hook>
  bool visit(HookList& list, uint8_t hookBit, Hook hook, std::chrono::steady_clock::time_point until);
  static uint64_t placeOf(const Component& component);
  void listHooks(Component& component);
  /// Lists every listed component afresh (no list is walked meanwhile), `added` of them
  /// marked listed since the lists were last filled.
  void relistAll(size_t added);
  static constexpr size_t kStartsListedTogether = 64;
  void unlistHooks(Component& component);
  static void sweep(HookList& list);
  void numberObject(GameObject& object) { object.order_ = nextObjectOrder_++; }
  void collectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  /// onDisable and onDestroy of the doomed objects (every object when `everything`).
  void runDestroyHooks(bool everything);
  template <class Pred>
  void dropPendingStarts(Pred dropped);

  friend class GameObject;  // its renames change the names
  void namesChanged() { namesVersion_ = ++lastNamesVersion_; }

  static inline std::atomic<uint64_t> lastSerial_{0};
  static inline std::atomic<uint64_t> lastNamesVersion_{0};
  const uint64_t serial_ = ++lastSerial_;
  uint64_t namesVersion_ = ++lastNamesVersion_;
  std::string name_;
  Engine& engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> pendingStarts_;
  size_t startsRun_ = 0;  // of pendingStarts_, those already run in a pass stopped on time
  HookList physicsStepHooks_, frameHooks_, lateFrameHooks_;
  uint64_t nextObjectOrder_ = 1;
  bool live_ = false;
  bool stepped_ = false;  // a whole physics step has run since it went live
  bool destroyPending_ = false;
};

/// Scene::find of one name, kept until the scene's names change (Scene::namesVersion): for a
/// name asked for every frame, as find walks every object of the scene.
class NamedObject {
 public:
  explicit NamedObject(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  GameObject* in(const Scene& scene) const {
    if (version_ != scene.namesVersion()) {
      found_ = scene.find(name_);
      version_ = scene.namesVersion();
    }
    return found_;
  }

 private:
  std::string name_;
  mutable uint64_t version_ = 0;  // 0 is never a scene's
  mutable GameObject* found_ = nullptr;
};

}  // namespace platform
