#pragma once
#include <cstddef>

/// Heap-allocation counting for tests and benchmarks (never linked into the game).
///
/// Linking the `motorcade_alloc_counter` library replaces the global `operator new` and
/// `operator delete` (every form: plain, array, nothrow, aligned) of the whole program with ones
/// that count, per thread, each allocation made through them. Allocations by `malloc` itself
/// (C libraries, the GL driver) are not seen.
///
/// Typical use, "no allocation in a steady frame":
///
///     step(120);                                     // warm up: first frames may fill caches
///     testing_support::AllocationCounter counter;     // counts this thread from here
///     step(300);
///     EXPECT_EQ(counter.count(), 0u) << counter.bytes() << " bytes";
///
/// Only the calling thread is counted, so a worker thread (the ad network's, the test runner's)
/// does not disturb a frame's figure.
///
/// To find where a watched span allocates, run the program under gdb with
/// `break motorcade_counted_allocation`: it is called for every allocation made on a thread
/// while an AllocationCounter of that thread is alive, and the backtrace shows the caller.
namespace testing_support {

/// Counts the heap allocations of the calling thread from its construction on. Counters nest.
/// Use it on the thread that made it; it is not to be shared between threads.
class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  /// Allocations made by this thread since construction (or the last restart()).
  std::size_t count() const;
  /// Bytes asked for by those allocations.
  std::size_t bytes() const;
  /// Starts counting from zero again.
  void restart();

 private:
  std::size_t startCount_;
  std::size_t startBytes_;
};

/// Allocations made by the calling thread since it started (0 if the counting hook is not linked).
std::size_t allocationsOnThisThread();

}  // namespace testing_support

extern "C" {
/// Called for each allocation made while a counter of the allocating thread is alive; a place
/// for a debugger's breakpoint. Does nothing.
void motorcade_counted_allocation(std::size_t bytes);
}
