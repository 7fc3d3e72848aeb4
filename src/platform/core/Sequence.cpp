/*
 * Runs timed sequences from their start to their destruction. The scheduler takes over a
 * sequence's handle and resumes it at once; at a wait, the awaitable writes into the promise what
 * it waits for, and resumeDue reads that in later frames. Stopping or finishing sets a flag, and
 * sweep later destroys the coroutine.
 */
#include "platform/core/Sequence.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/core/Time.h"

namespace platform {

void Sequence::promise_type::unhandled_exception() noexcept {
  std::fputs("a timed sequence threw; the game's code does not throw\n", stderr);
  std::terminate();
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

// The frame number is kept as well, so that a wait of 0 seconds, already due by its ticks, still
// holds until a later frame.
void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  const Time& time = p.scheduler->time();
  p.waitsForTime = true;
  p.resumeAtTicks = Time::addTicks(time.scaledTicks(), Time::ticksFromSeconds(seconds));
  p.suspendedOnFrame = time.frameCount();
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitsForTime = false;
  p.suspendedOnFrame = p.scheduler->time().frameCount();
}

SequenceScheduler::~SequenceScheduler() {
  for (auto& e : entries_) e.handle.destroy();
}

void SequenceScheduler::start(Component& owner, Sequence sequence) {
  if (!sequence.valid()) return;
  Sequence::Handle h = sequence.release();
  h.promise().scheduler = this;
  entries_.push_back(Entry{h, &owner});
  resume(entries_.size() - 1);
  // Inside a running sequence the erase would shift the indices that outer resume calls still use,
  // so the sweep is left to them.
  if (depth_ == 0) sweep();
}

// Marks first and destroys later, since the caller may be one of these sequences, still on the
// call stack.
void SequenceScheduler::stopAll(const Component& owner) {
  for (auto& e : entries_)
    if (e.owner == &owner) e.cancelled = true;
  if (depth_ == 0) sweep();
}

bool SequenceScheduler::isDue(const Entry& e) const {
  const auto& p = e.handle.promise();
  if (p.suspendedOnFrame >= time_.frameCount()) return false;
  if (!p.waitsForTime) return true;
  // A time scale of 0 holds every timed wait at once, even one that came due this frame.
  return time_.timeScale() > 0.0f && time_.scaledTicks() >= p.resumeAtTicks;
}

void SequenceScheduler::resume(size_t index) {
  entries_[index].executing = true;
  Sequence::Handle h = entries_[index].handle;
  ++depth_;
  h.resume();
  --depth_;
  // entries_ may have grown while it ran; look it up again by index.
  entries_[index].executing = false;
  // A finished coroutine must not be resumed again; it rests at its final suspend point until
  // sweep destroys it.
  if (h.done()) entries_[index].cancelled = true;
}

void SequenceScheduler::resumeDue() {
  // Sequences started during this pass wait for the next one.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    // The flag is read at each turn because a sequence resumed earlier in this pass may have
    // stopped this one.
    if (!entries_[i].cancelled && isDue(entries_[i])) resume(i);
  }
  sweep();
}

void SequenceScheduler::sweep() {
  std::erase_if(entries_, [](Entry& e) {
    // Destroying a coroutine that is not suspended is undefined behaviour.
    if (!e.cancelled || e.executing) return false;
    e.handle.destroy();
    return true;
  });
}

int SequenceScheduler::running() const {
  return int(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; }));
}

}  // namespace platform
