#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Coroutine.h"

namespace platform {

class Component;
class SequenceScheduler;

/// A timed sequence: a coroutine that waits in scaled game time or for the next frame.
///
///   Sequence Door::openLater(float delay) { co_await wait(delay); open(); }
///   startSequence(openLater(2.0f));
///
/// It does nothing until a component starts it; it then runs at once up to its first wait,
/// and ends when it returns or when its component's object is deactivated or destroyed.
class Sequence {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    SequenceScheduler* scheduler = nullptr;
    int64_t resumeAtTicks = 0;     ///< scaled ticks; used when waitsForTime
    int64_t suspendedOnFrame = 0;  ///< a wait never ends in the frame that began it
    bool waitsForTime = false;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() noexcept;
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool valid() const { return bool(handle_); }
  /// Hands the coroutine over to the scheduler.
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_{};
};

/// Awaitable: resumes once `seconds` of scaled time have passed (never in the same frame).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Awaitable: resumes in the next frame, after its onFrame pass.
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }
inline WaitNextFrame nextFrame() { return WaitNextFrame{}; }

class Time;

/// Runs the sequences of every component; one per engine.
class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Time& time) : time_(time) {}
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  /// Runs `sequence` at once up to its first wait, then keeps it until it ends.
  void start(Component& owner, Sequence sequence);
  /// Ends every sequence of `owner`; safe from inside one of them.
  void stopAll(const Component& owner);
  /// Resumes the sequences whose wait is over, in the order they were started.
  void resumeDue();
  int running() const;

  const Time& time() const { return time_; }

 private:
  struct Entry {
    Sequence::Handle handle;
    const Component* owner;
    bool cancelled = false;
    bool executing = false;
  };
  bool isDue(const Entry& entry) const;
  void resume(size_t index);
  void sweep();

  const Time& time_;
  std::vector<Entry> entries_;
  int depth_ = 0;  // > 0 while a sequence runs
};

}  // namespace platform
