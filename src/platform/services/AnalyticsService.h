#pragma once
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

/// Outcome of the analytics service's dependency check; 0 means everything is available.
enum class DependencyStatus : int {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};

/// The status's name as the service spells it ("UnavailableMissing").
std::string dependencyStatusName(DependencyStatus status);
/// The status named `name`, if there is one; for settings.
bool parseDependencyStatus(const std::string& name, DependencyStatus& out);

/// One named parameter of an analytics event: a string or a double.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

/// The mobile analytics service. Safe to call from any thread.
class AnalyticsService {
 public:
  using DependencyContinuation = std::function<void(DependencyStatus)>;
  virtual ~AnalyticsService() = default;

  /// Checks (and where it can, repairs) what the service depends on, and returns at once. The
  /// continuation runs once when the check completes, on whatever thread completes it.
  virtual void checkAndFixDependenciesAsync(DependencyContinuation continuation) = 0;
  /// The default app instance: created on first use, which starts the service.
  virtual void defaultInstance() = 0;
  /// Parameters keep their order. Events logged before the service has started are kept for it.
  virtual void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace platform
