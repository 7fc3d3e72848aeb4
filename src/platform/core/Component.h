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

 private:
  friend class GameObject;
  friend class Scene;

  static constexpr uint8_t kPhysicsStepHook = 1, kFrameHook = 2, kLateFrameHook = 4, kTriggerStayHook = 8;

  // Lifecycle bookkeeping, driven by GameObject and Scene.
  void activate();    // object became active in a live scene
  void deactivate();  // object stopped being active
  void runStart();
  bool destroyNow();  // false when it already was
  void reportUnwired(const char* field) const;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable has run without a matching onDisable
  bool destroyed_ = false;
  bool listed_ = false;       // in its scene's hook lists (from its start on)
  uint8_t missingHooks_ = 0;  // hooks found not overridden
  uint32_t index_ = 0;        // place among its object's components
  mutable std::vector<const char*> reportedUnwired_;  // fields whose skip a debug build logged
};

}  // namespace platform

// Component's inline accessors that need the whole GameObject are defined there.
#include "platform/core/GameObject.h"
