/*
 * Converts dependency statuses to names and back through one table.
 */
#include "platform/services/AnalyticsService.h"

#include <array>

namespace platform {

namespace {
// Entry i names the status of value i, so the order must follow DependencyStatus.
constexpr std::array<const char*, 8> kStatusNames = {
    "Available",             "UnavailableDisabled", "UnavailableInvalid",        "UnavailableMissing",
    "UnavailablePermission", "UnavailableUpdating", "UnavailableUpdaterequired", "UnavailableOther"};
}

std::string dependencyStatusName(DependencyStatus status) {
  // A negative status becomes a huge index here, fails the bound and is printed as its number.
  const auto i = size_t(status);
  return i < kStatusNames.size() ? kStatusNames[i] : std::to_string(int(status));
}

bool parseDependencyStatus(const std::string& name, DependencyStatus& out) {
  for (size_t i = 0; i < kStatusNames.size(); ++i)
    if (name == kStatusNames[i]) {
      out = DependencyStatus(i);
      return true;
    }
  return false;
}

}  // namespace platform
