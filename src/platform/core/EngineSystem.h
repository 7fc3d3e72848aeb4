#pragma once

namespace platform {

class Engine;

/// An engine-wide pass that is not a component: input polling, the physics world, audio.
/// Systems are called in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void beginFrame(Engine&) {}
  /// After every component's onPhysicsStep of one step: motion, contacts, trigger events.
  virtual void physicsStep(Engine&) {}
  virtual void endFrame(Engine&) {}
};

}  // namespace platform
