#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace platform {

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
};

/// A recording analytics service for tests. The dependency check stays pending until the test
/// completes it (on the test's thread, or any thread it chooses) with the status it set.
class FakeAnalyticsService : public AnalyticsService {
 public:
  void setStatus(DependencyStatus status) { status_ = status; }
  /// Runs the pending continuations with the status; returns how many ran.
  int completeDependencyChecks();

  std::vector<AnalyticsEvent> events() const;
  void clear();
  int checksRequested() const;
  int defaultInstanceCalls() const;

  void checkAndFixDependenciesAsync(DependencyContinuation continuation) override;
  void defaultInstance() override;
  void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

 private:
  mutable std::mutex mutex_;
  DependencyStatus status_ = DependencyStatus::Available;
  std::vector<DependencyContinuation> pending_;
  std::vector<AnalyticsEvent> events_;
  int checks_ = 0;
  int defaultInstanceCalls_ = 0;
};

}  // namespace platform
