#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Sequence.h"

namespace platform {

class GameObject;
class Scene;
class Collider;
class Time;
class Log;
class RequiredReferences;

/// A behaviour attached to a GameObject. The engine calls its hooks:
///
/// | hook            | when                                                                 |
/// |-----------------|----------------------------------------------------------------------|
/// | onCreate        | once, when its object is first active in a loaded scene              |
/// | onEnable        | each time it becomes enabled and active in the hierarchy             |
/// | onStart         | once, before its first onPhysicsStep or onFrame                      |
/// | onPhysicsStep   | every physics step (0.02 s of scaled time)                           |
/// | onFrame         | every frame                                                          |
/// | onLateFrame     | every frame, after all onFrame and the due sequences                 |
/// | onTrigger*      | on a trigger volume's components, after the physics step             |
/// | onDisable       | each time it stops being enabled and active                          |
/// | onDestroy       | when its object is destroyed or its scene unloaded (if created)      |
class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *gameObject_; }
  inline Scene& scene() const;  // defined with GameObject
  Time& time() const;
  Log& log() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  /// Runs the sequence on this component at once, up to its first wait.
  /// A sequence cannot start on an inactive object; that is logged and dropped.
  void startSequence(Sequence sequence);
  void stopAllSequences();

  /// The scene references this component needs to do its work. A component with references
  /// lists them here, so that a content test can check that every scene sets them all (see
  /// tests/content/WiringTest.cpp); the default needs none.
  virtual void listRequiredReferences(RequiredReferences& /*out*/) const {}

  /// The component's class name, as reports name it ("GamePlayScript").
  std::string typeName() const;

  /// `reference`, as it is. A step that needs an unset one does not complete, as for any scene
  /// error; a debug build logs the first such skip of each field of this component:
  ///   if (auto* sound = wired(soundManager_Script, "soundManager_Script")) sound->PlayAudioClip(cue);
  template <class T>
  T* wired(T* reference, const char* field) const {
    if (!reference) reportUnwired(field);
    return reference;
  }

  /// The hooks that a component with nothing to do may take out of its scene's walk.
  enum Hook : uint8_t { kPhysicsStepHook = 1, kFrameHook = 2, kLateFrameHook = 4 };
  /// Puts idle hooks back into the walk at their place in creation order: called in this very
  /// walk when that place is still ahead of it, else from the next one, just as a hook that was
  /// never taken out and only now finds work. Anyone may wake a component; a hook that is not
  /// idle (or that the component does not have) stays as it is.
  void wakeHooks(uint8_t hooks) {
    if (idleHooks_ & hooks) wakeIdleHooks(hooks);
  }
  /// True while the hook is out of the walk by the component's own choice.
  bool hookIdle(Hook hook) const { return (idleHooks_ & hook) != 0; }

  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) { missingHooks_ |= kTriggerStayHook; }
  virtual void onTriggerExit(Collider& /*other*/) {}
  /// False once the default onTriggerStay has run: the component has none of its own, and the
  /// physics world calls it no more.
  bool mayHandleTriggerStay() const { return (missingHooks_ & kTriggerStayHook) == 0; }

 protected:
  Component() = default;

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  // The defaults note that the component has no such hook, so the scene stops calling it.
  virtual void onPhysicsStep() { missingHooks_ |= kPhysicsStepHook; }
  virtual void onFrame() { missingHooks_ |= kFrameHook; }
  virtual void onLateFrame() { missingHooks_ |= kLateFrameHook; }
  virtual void onDisable() {}
  virtual void onDestroy() {}

  /// Takes the hooks out of the scene's walk until wakeHooks: for a component that has nothing
  /// to do until whatever gives it work (a setter, a status change) wakes it. An idle hook
  /// costs the walk nothing; what it would have done on the frames it sleeps through must be
  /// nothing, so that a run is the same with or without it.
  void idleHooks(uint8_t hooks);
  /// As idleHooks, and also woken by the next change of this object's world transform (its
  /// own move, turn or scale, a new parent, or an ancestor's).
  void idleHooksUntilMoved(uint8_t hooks);

 private:
  friend class GameObject;
  friend class Scene;

  static constexpr uint8_t kTriggerStayHook = 8;

  // Lifecycle bookkeeping, driven by GameObject and Scene.
  void activate();    // object became active in a live scene
  void deactivate();  // object stopped being active
  void runStart();
  bool destroyNow();  // false when it already was
  void reportUnwired(const char* field) const;
  void wakeIdleHooks(uint8_t hooks);

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable has run without a matching onDisable
  bool destroyed_ = false;
  bool listed_ = false;       // in its scene's hook lists (from its start on)
  uint8_t missingHooks_ = 0;  // hooks found not overridden
  uint8_t idleHooks_ = 0;     // hooks out of the walk until woken
  uint8_t wakeOnMoveHooks_ = 0;  // of those, the ones its object's next move wakes
  bool inMoveList_ = false;      // in its object's list of components its next move wakes
  Component* nextWaitingForMove_ = nullptr;  // the next in that list
  uint32_t index_ = 0;        // place among its object's components
  mutable std::vector<const char*> reportedUnwired_;  // fields whose skip a debug build logged
};

}  // namespace platform

// Component's inline accessors that need the whole GameObject are defined there.
#include "platform/core/GameObject.h"
