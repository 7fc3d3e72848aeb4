/*
 * Records logged events and counts start-up calls under one mutex, and holds dependency
 * continuations back until the test releases them. Nothing runs inside the request itself, so a
 * test can look at the state between the request and its answer.
 */
#include "platform/services/FakeAnalyticsService.h"

namespace platform {

int FakeAnalyticsService::completeDependencyChecks() {
  std::vector<DependencyContinuation> due;
  DependencyStatus status = DependencyStatus::Available;
  {
    std::lock_guard lock(mutex_);
    // Taking the list under the lock and running it after the lock is released lets a continuation
    // call back into this service without deadlock. A check requested from a continuation waits
    // for the next completion.
    due.swap(pending_);
    status = status_;
  }
  for (auto& c : due) c(status);
  return int(due.size());
}

std::vector<AnalyticsEvent> FakeAnalyticsService::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void FakeAnalyticsService::clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

int FakeAnalyticsService::checksRequested() const {
  std::lock_guard lock(mutex_);
  return checks_;
}

int FakeAnalyticsService::defaultInstanceCalls() const {
  std::lock_guard lock(mutex_);
  return defaultInstanceCalls_;
}

void FakeAnalyticsService::checkAndFixDependenciesAsync(DependencyContinuation continuation) {
  std::lock_guard lock(mutex_);
  ++checks_;
  pending_.push_back(std::move(continuation));
}

void FakeAnalyticsService::defaultInstance() {
  std::lock_guard lock(mutex_);
  ++defaultInstanceCalls_;
}

void FakeAnalyticsService::logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  std::lock_guard lock(mutex_);
  events_.push_back({name, parameters});
}

}  // namespace platform
