#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace platform {

/// Builds a scene's objects and components: the code form of a scene file.
using SceneBuilder = std::function<void(Scene&)>;

/// Scenes registered by name. One scene is active at a time; objects marked persistent live in
/// a scene of their own that survives every load.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void registerScene(std::string name, SceneBuilder builder);
  bool hasScene(const std::string& name) const { return builders_.count(name) > 0; }
  /// The registered names, sorted.
  std::vector<std::string> sceneNames() const;

  /// Loads at the end of the current frame.
  void loadScene(std::string name);
  /// Loads over the following frame: the new scene replaces the old one at the end of the next frame.
  void loadSceneAsync(std::string name);
  bool loadPending() const { return !pendingName_.empty(); }

  /// Builds and starts a scene at once; for start-up and tests, not for game code.
  bool loadNow(const std::string& name);

  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  /// Moves a root object (with its children) out of the active scene so that loads keep it.
  void markPersistent(GameObject& root);
  /// Searches the active scene, then the persistent one.
  GameObject* find(std::string_view name) const;

  /// Scenes in the order the engine walks them: persistent first.
  template <class F>
  void forEachLive(F f) {
    if (persistent_->live()) f(*persistent_);
    if (active_ && active_->live()) f(*active_);
  }

  // Driven by the engine at the end of a frame.
  void applyPendingLoad();
  void unloadAll();

 private:
  Engine& engine_;
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::string pendingName_;
  int pendingFrames_ = 0;  // frames still to wait before the pending load happens
};

}  // namespace platform
