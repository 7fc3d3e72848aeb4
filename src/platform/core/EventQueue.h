#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

/// Service events raised on any thread; the main thread runs them at the start of a frame,
/// in the order they were posted.
class EventQueue {
 public:
  void post(std::function<void()> event);
  /// Runs what was posted before the call; events posted meanwhile wait for the next drain.
  int drain();
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> events_;
};

}  // namespace platform
