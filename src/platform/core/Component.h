#pragma once
#include <string>

#include "platform/core/Sequence.h"

namespace platform {

class GameObject;
class Scene;
class Collider;
class Time;
class Log;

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
  Scene& scene() const;
  Time& time() const;
  Log& log() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  /// Runs the sequence on this component at once, up to its first wait.
  /// A sequence cannot start on an inactive object; that is logged and dropped.
  void startSequence(Sequence sequence);
  void stopAllSequences();

  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}

 protected:
  Component() = default;

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onPhysicsStep() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;

  // Lifecycle bookkeeping, driven by GameObject and Scene.
  void activate();    // object became active in a live scene
  void deactivate();  // object stopped being active
  void runStart();
  bool destroyNow();  // false when it already was

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable has run without a matching onDisable
  bool destroyed_ = false;
};

}  // namespace platform
