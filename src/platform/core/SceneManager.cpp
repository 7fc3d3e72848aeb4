#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"

namespace platform {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>("Persistent", engine)) {
  persistent_->goLive();
}

SceneManager::~SceneManager() { unloadAll(); }

void SceneManager::registerScene(std::string name, SceneBuilder builder) {
  registerPiecedScene(std::move(name), [builder = std::move(builder)] { return ScenePieces{builder}; });
}

void SceneManager::registerPiecedScene(std::string name, ScenePiecesMaker pieces) {
  builders_[std::move(name)] = std::move(pieces);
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
  if (buildBudget_.count() > 0 && builders_.count(name)) beginBuild(name);
  else loadNow(name);
}

bool SceneManager::loadNow(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    engine_.log().error("no scene named \"" + name + "\" is registered");
    return false;
  }
  staged_.reset();
  pieces_.clear();
  const ScenePieces pieces = it->second();
  active_.reset();  // the old scene's components get onDisable and onDestroy first
  active_ = std::make_unique<Scene>(name, engine_);
  for (const SceneBuilder& piece : pieces) piece(*active_);
  startActive();
  return true;
}

// The new scene is built beside the old one; its builders touch only the scene they are given,
// and neither scene runs a hook meanwhile, so the result is the scene built at once.
void SceneManager::beginBuild(const std::string& name) {
  staged_ = std::make_unique<Scene>(name, engine_);
  pieces_ = builders_.at(name)();
  piecesBuilt_ = 0;
}

bool SceneManager::continueBuild() {
  if (!staged_) return false;
  if (piecesBuilt_ == pieces_.size()) {
    pieces_.clear();
    active_.reset();
    active_ = std::move(staged_);
    startActive();
    engine_.prefs().flushIfDirty();  // as the frame that loads at once does after its load
    return true;
  }
  const auto start = std::chrono::steady_clock::now();
  do pieces_[piecesBuilt_++](*staged_);
  while (piecesBuilt_ < pieces_.size() && std::chrono::steady_clock::now() - start < buildBudget_);
  return true;
}

float SceneManager::buildProgress() const {
  if (!staged_) return 1.0f;
  return float(piecesBuilt_) / float(pieces_.size() + 1);  // putting it in place is a step too
}

void SceneManager::startActive() {
  active_->goLive();
  engine_.log().info("Scene loaded: " + active_->name());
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
  staged_.reset();
  pieces_.clear();
  active_.reset();
  if (persistent_) {
    persistent_->unload();
    persistent_->goLive();  // empty, and ready for what a later load marks persistent
  }
  pendingName_.clear();
}

}  // namespace platform
