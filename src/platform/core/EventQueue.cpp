/*
 * Guards one vector with a mutex and empties it by a swap, so posting threads do not wait while
 * events run.
 */
#include "platform/core/EventQueue.h"

namespace platform {

void EventQueue::post(std::function<void()> event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

int EventQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(events_);
  }
  // The lock is released by now, so an event may itself call post().
  for (auto& e : batch) e();
  return int(batch.size());
}

size_t EventQueue::pending() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

}  // namespace platform
