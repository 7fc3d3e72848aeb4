#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"

namespace platform {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>("Persistent", engine)) {
  persistent_->goLive();
}

SceneManager::~SceneManager() { unloadAll(); }

void SceneManager::registerScene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

std::vector<std::string> SceneManager::sceneNames() const {
  std::vector<std::string> names;
  for (const auto& entry : builders_) names.push_back(entry.first);
  return names;
}

void SceneManager::loadScene(std::string name) {
  pendingName_ = std::move(name);
  pendingFrames_ = 0;
}

void SceneManager::loadSceneAsync(std::string name) {
  pendingName_ = std::move(name);
  pendingFrames_ = 1;
}

void SceneManager::applyPendingLoad() {
  if (pendingName_.empty()) return;
  if (pendingFrames_ > 0) {
    --pendingFrames_;
    return;
  }
  std::string name = std::move(pendingName_);
  pendingName_.clear();
  loadNow(name);
}

bool SceneManager::loadNow(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    engine_.log().error("no scene named \"" + name + "\" is registered");
    return false;
  }
  active_.reset();  // the old scene's components get onDisable and onDestroy first
  active_ = std::make_unique<Scene>(name, engine_);
  it->second(*active_);
  active_->goLive();
  engine_.log().info("Scene loaded: " + name);
  return true;
}

void SceneManager::markPersistent(GameObject& root) {
  Scene& from = root.scene();
  if (&from == persistent_.get()) return;
  persistent_->adopt(from.releaseSubtree(root.root()));
}

GameObject* SceneManager::find(std::string_view name) const {
  if (active_)
    if (auto* o = active_->find(name)) return o;
  return persistent_->find(name);
}

void SceneManager::unloadAll() {
  active_.reset();
  if (persistent_) {
    persistent_->unload();
    persistent_->goLive();  // empty, and ready for what a later load marks persistent
  }
  pendingName_.clear();
}

}  // namespace platform
