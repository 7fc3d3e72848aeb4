#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace platform {

/// Builds a scene's objects and components: the code form of a scene file.
using SceneBuilder = std::function<void(Scene&)>;
/// A scene's build cut into pieces that run in order; all of them run one after the other build
/// the same scene as in one go, so a load may spread them over several drawn frames.
using ScenePieces = std::vector<SceneBuilder>;
/// Makes the pieces of one load (pieces of one load may share what they build through it).
using ScenePiecesMaker = std::function<ScenePieces()>;

/// Scenes registered by name. One scene is active at a time; objects marked persistent live in
/// a scene of their own that survives every load.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void registerScene(std::string name, SceneBuilder builder);
  void registerPiecedScene(std::string name, ScenePiecesMaker pieces);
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

  /// With a budget above 0, a pending load builds its scene's pieces over the following calls
  /// of continueBuild, as many a call as fit in the budget (one at least), while the old scene
  /// stays active and is drawn; a call of its own then puts the new scene in its place. The
  /// engine runs no frame until then, so the game goes on exactly as if the load had happened at
  /// once. 0, the default, loads at once.
  void setBuildBudget(std::chrono::microseconds budget) { buildBudget_ = budget; }
  std::chrono::microseconds buildBudget() const { return buildBudget_; }
  /// A load is building its pieces; the engine's frames wait for it.
  bool building() const { return staged_ != nullptr; }
  /// Builds on; true while the build was still going on when called (that call was its frame).
  bool continueBuild();
  /// The share of the current build done, 0 to 1 (1 when none is going on).
  float buildProgress() const;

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
  void beginBuild(const std::string& name);
  void startActive();

  std::map<std::string, ScenePiecesMaker> builders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::string pendingName_;
  int pendingFrames_ = 0;  // frames still to wait before the pending load happens
  std::chrono::microseconds buildBudget_{0};
  std::unique_ptr<Scene> staged_;  // the scene being built in pieces, not live yet
  ScenePieces pieces_;
  size_t piecesBuilt_ = 0;
};

}  // namespace platform
