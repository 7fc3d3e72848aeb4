/*
 * Runs a frame as a chain of parts that can stop on a time budget and go on in a later call.
 * frame() opens the frame and sets at_ to the first part; runOn() then works through starts,
 * physics steps and the frame and late walks, moving at_ on as each part ends. A part that runs
 * out of time leaves at_ in place, and carryOn() resumes from there. Destroys, scene loads and the
 * preference flush wait for the last walk.
 */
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
  at_ = {Part::Starts};
  runOn(callDeadline());
}

Engine::Clock::time_point Engine::callDeadline() const {
  const auto budget = scenes_->buildBudget();
  // Without a budget the deadline is time_point::max(), which the checks below read as no limit.
  return budget.count() > 0 ? Clock::now() + budget : Clock::time_point::max();
}

bool Engine::carryOn() {
  if (scenes_->continueBuild()) return true;
  if (at_.part == Part::None) return false;
  runOn(callDeadline());
  return true;
}

bool Engine::CallBudget::over() const {
  return used && until != Clock::time_point::max() && Clock::now() >= until;
}

template <class Walk>
bool Engine::walkScenes(Walk walk) {
  size_t i = 0;
  bool done = true;
  scenes_->forEachLive([&](Scene& s) {
    // Scenes already walked are skipped by count, and after a stop the rest pass untouched. With
    // at_.scene at 1, scene 0 is skipped and scene 1 runs; its success makes the count 2, which
    // lets scene 2 run.
    if (!done || i++ < at_.scene) return;
    if (walk(s)) ++at_.scene;
    else done = false;
  });
  if (done) at_.scene = 0;
  return done;
}

bool Engine::anyFirstStepDue() {
  bool due = false;
  scenes_->forEachLive([&](Scene& s) { due = due || s.firstStepDue(); });
  return due;
}

void Engine::runOn(Clock::time_point until) {
  const bool fromStarts = at_.part == Part::Starts;
  if (fromStarts) {
    if (!walkScenes([&](Scene& s) { return s.runPendingStarts(until); })) {
      at_.spread = true;
      return;
    }
    // Taken once per frame, when the starts are through, so a resumed call does not claim steps
    // again.
    at_.stepsDue = time_.takeDuePhysicsSteps();
    // A new scene's first step calls each of its components, the costliest step by far.
    if (until != Clock::time_point::max() && at_.stepsDue > 0 && anyFirstStepDue()) at_.spread = true;
    at_.part = Part::StepWalks;
  }
  // A call gets on by one part at least (a walk by one hook): the budget is only looked at
  // once it has.
  CallBudget budget{at_.spread ? until : Clock::time_point::max(), fromStarts};
  if (!runSteps(budget)) return;
  if (at_.part == Part::LaterStarts) {
    if (budget.over() || !walkScenes([&](Scene& s) { return s.runPendingStarts(budget.until); })) return;
    at_.part = Part::FrameWalks;
    budget.used = true;
  }
  if (at_.part == Part::FrameWalks) {
    if (budget.over() || !walkScenes([&](Scene& s) { return s.frame(budget.until); })) return;
    sequences_.resumeDue();
    at_.part = Part::LateWalks;
    budget.used = true;
  }
  if (budget.over() || !walkScenes([&](Scene& s) { return s.lateFrame(budget.until); })) return;
  // Cleared before the closing work, so standingStill() no longer counts this frame there.
  at_ = {};
  scenes_->forEachLive([](Scene& s) { s.applyDestroys(); });
  scenes_->applyPendingLoad();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);
  prefs_->flushIfDirty();
}

bool Engine::runSteps(CallBudget& budget) {
  if (at_.part != Part::StepWalks && at_.part != Part::StepSystems) return true;
  for (;;) {
    if (!at_.inStep) {
      // The time scale is read again before each step: if a hook sets it to zero during the first
      // of three, the other two are dropped, while a step already begun is still finished.
      if (at_.stepsDue == 0 || time_.timeScale() <= 0.0f) break;
      if (budget.over()) return false;
      at_.inStep = true;
    }
    // Set around each stretch of a step, so the flag is off between calls when a step is spread
    // over several.
    time_.setInPhysicsStep(true);
    const bool stepped = stepOn(budget);
    time_.setInPhysicsStep(false);
    if (!stepped) return false;
    at_.inStep = false;
    at_.part = Part::StepWalks;
    --at_.stepsDue;
  }
  at_.part = Part::LaterStarts;
  return true;
}

bool Engine::stepOn(CallBudget& budget) {
  if (at_.part == Part::StepWalks) {
    if (budget.over() || !walkScenes([&](Scene& s) { return s.physicsStep(budget.until); })) return false;
    at_.part = Part::StepSystems;
    at_.system = 0;
    budget.used = true;
  }
  for (; at_.system < systems_.size(); budget.used = true) {
    if (budget.over()) return false;
    systems_[at_.system++]->physicsStep(*this);
  }
  return true;
}

int64_t Engine::fixedFrameTicks(int64_t n) {
  // Frame n runs from n/60 s to (n+1)/60 s, rounded to ticks; whole seconds drop out, so that
  // no frame number is too large.
  const int64_t k = (n % 60 + 60) % 60;
  // Differences of rounded-down end points add up without drift: at 100 ticks a second the first
  // three frames would last 1, 2 and 2 ticks, 5 in all, exactly 3/60 s.
  return (k + 1) * Time::kTicksPerSecond / 60 - k * Time::kTicksPerSecond / 60;
}

int64_t Engine::fixedFramesIn(double seconds) {
  // The negated test makes NaN give no frames too.
  if (!(seconds > 0.0)) return 0;
  // The cap keeps the product within int64_t; the added half rounds, so 0.01 s gives 0.6 + 0.5 and
  // thus one frame.
  return int64_t(std::fmin(seconds, 1e12) * 60.0 + 0.5);
}

void Engine::runFor(double seconds) {
  for (int64_t i = fixedFramesIn(seconds); i > 0; --i) fixedFrame();
}

void Engine::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  at_ = {};
  // Scenes go before the flush, so preferences changed while they unload are still written.
  scenes_->unloadAll();
  prefs_->flush();
}

}  // namespace platform
