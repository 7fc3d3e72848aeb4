#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

/// How long each step of the start took, for `--timings`: marked as each step ends, told as
/// one log line once the first frame is shown.
class StartTimings {
 public:
  using Clock = std::chrono::steady_clock;

  explicit StartTimings(Clock::time_point origin = Clock::now()) : origin_(origin), last_(origin) {}
  /// The step that has just ended, timed from the end of the one before.
  void mark(std::string_view step, Clock::time_point now = Clock::now());
  /// Work done on another thread beside the steps, told after them.
  void aside(std::string_view what, double milliseconds);
  /// "Start-up: glfwInit 24.0 ms, window 402.1 ms, ...; beside them: game 30.2 ms; first frame
  /// shown 512.3 ms after start".
  std::string line() const;

 private:
  Clock::time_point origin_, last_;
  std::vector<std::pair<std::string, double>> steps_, asides_;  // name, milliseconds
};

}  // namespace app
