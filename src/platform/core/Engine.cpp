#include "platform/core/Engine.h"

#include <chrono>
#include <cmath>

namespace platform {

Engine::Engine(std::unique_ptr<PreferencesBackend> prefsBackend) {
  log_.setClock([this] { return time_.unscaledTime(); });
  if (!prefsBackend) prefsBackend = std::make_unique<MemoryPreferencesBackend>();
  prefs_ = std::make_unique<Preferences>(std::move(prefsBackend), log_);
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() { shutdown(); }

void Engine::removeSystem(EngineSystem& system) {
  std::erase(systems_, &system);
  foundSystems_.clear();
}

void Engine::frame(int64_t unscaledTicks) {
  if (carryOn()) return;
  time_.beginFrame(unscaledTicks);
  input_.beginFrame();
  // Index loops over the systems: what they run may add one (a first collider makes the physics world).
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame(*this);
  events_.drain();
  if (runStarts()) finishFrame();
  else waiting_ = Waiting::Starts;
}

bool Engine::carryOn() {
  if (scenes_->continueBuild()) return true;
  switch (waiting_) {
    case Waiting::Nothing:
      return false;
    case Waiting::Starts:
      if (runStarts()) waiting_ = Waiting::RestOfFrame;
      return true;
    case Waiting::RestOfFrame:
      waiting_ = Waiting::Nothing;
      finishFrame();
      return true;
  }
  return false;
}

bool Engine::runStarts() {
  const auto budget = scenes_->buildBudget();
  const auto until = budget.count() > 0 ? std::chrono::steady_clock::now() + budget
                                        : std::chrono::steady_clock::time_point::max();
  bool done = true;
  scenes_->forEachLive([&](Scene& s) { done = done && s.runPendingStarts(until); });
  return done;
}

void Engine::finishFrame() {
  physicsSteps();
  scenes_->forEachLive([](Scene& s) { s.runPendingStarts(); });
  scenes_->forEachLive([](Scene& s) { s.frame(); });
  sequences_.resumeDue();
  scenes_->forEachLive([](Scene& s) { s.lateFrame(); });
  scenes_->forEachLive([](Scene& s) { s.applyDestroys(); });
  scenes_->applyPendingLoad();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);
  prefs_->flushIfDirty();
}

void Engine::physicsSteps() {
  const int steps = time_.takeDuePhysicsSteps();
  for (int i = 0; i < steps && time_.timeScale() > 0.0f; ++i) {
    time_.setInPhysicsStep(true);
    scenes_->forEachLive([](Scene& s) { s.physicsStep(); });
    for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->physicsStep(*this);
    time_.setInPhysicsStep(false);
  }
}

int64_t Engine::fixedFrameTicks(int64_t n) {
  // Frame n runs from n/60 s to (n+1)/60 s, rounded to ticks; whole seconds drop out, so that
  // no frame number is too large.
  const int64_t k = (n % 60 + 60) % 60;
  return (k + 1) * Time::kTicksPerSecond / 60 - k * Time::kTicksPerSecond / 60;
}

int64_t Engine::fixedFramesIn(double seconds) {
  if (!(seconds > 0.0)) return 0;
  return int64_t(std::fmin(seconds, 1e12) * 60.0 + 0.5);
}

void Engine::runFor(double seconds) {
  for (int64_t i = fixedFramesIn(seconds); i > 0; --i) fixedFrame();
}

void Engine::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  waiting_ = Waiting::Nothing;
  scenes_->unloadAll();
  prefs_->flush();
}

}  // namespace platform
