/*
 * Replaces the program's global operator new and delete with versions built on malloc and free
 * that add to two per-thread totals, and lets AllocationCounter objects read how far those totals
 * have grown. Every form of new ends in allocate or allocateAligned, which count the request
 * before making it, so a failed request counts too. A counter keeps the totals found at its start
 * and subtracts them, which is why counters can nest. It must stay on its own thread, since the
 * totals it subtracts from belong to whichever thread asks.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Plain zero-initialised thread-locals: reading them never allocates or runs a constructor.
constinit thread_local std::size_t tAllocations = 0;
// A sum of the sizes asked for; deleting memory does not lower it.
constinit thread_local std::size_t tBytes = 0;
// A count of live counters and not a flag, so the end of an inner counter leaves the outer one's
// breakpoint calls going.
constinit thread_local int tWatching = 0;

// Nothing in here may use operator new, or it would call itself without end.
void noteAllocation(std::size_t bytes) {
  ++tAllocations;
  tBytes += bytes;
  if (tWatching > 0) motorcade_counted_allocation(bytes);
}

void* allocate(std::size_t bytes) {
  noteAllocation(bytes);
  // malloc(0) may return null; operator new must return a unique pointer.
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void* allocateAligned(std::size_t bytes, std::align_val_t alignment) {
  noteAllocation(bytes);
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = (bytes + align - 1) / align * align;
  // For example, 70 bytes at alignment 64 become (70 + 63) / 64 * 64 = 128. A request for 0 bytes
  // rounds to 0, so one whole alignment unit is asked for instead.
  return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

// The throwing forms of new may not return null, so a null becomes bad_alloc here; the nothrow
// forms call allocate directly and pass the null on.
void* allocateOrThrow(std::size_t bytes) {
  void* p = allocate(bytes);
  if (!p) throw std::bad_alloc();
  return p;
}

void* allocateAlignedOrThrow(std::size_t bytes, std::align_val_t alignment) {
  void* p = allocateAligned(bytes, alignment);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

// C linkage keeps the name unmangled, so a debugger finds it as written.
extern "C" __attribute__((noinline)) void motorcade_counted_allocation(std::size_t bytes) {
  // Keeps the call from being optimised away, so a breakpoint on it always hits.
  asm volatile("" : : "r"(bytes) : "memory");
}

namespace testing_support {

AllocationCounter::AllocationCounter() : startCount_(tAllocations), startBytes_(tBytes) {
  ++tWatching;
}
AllocationCounter::~AllocationCounter() { --tWatching; }

std::size_t AllocationCounter::count() const { return tAllocations - startCount_; }
std::size_t AllocationCounter::bytes() const { return tBytes - startBytes_; }
// Moves this counter's start and leaves the totals alone, so outer counters and
// allocationsOnThisThread() are not disturbed.
void AllocationCounter::restart() {
  startCount_ = tAllocations;
  startBytes_ = tBytes;
}

std::size_t allocationsOnThisThread() { return tAllocations; }

}  // namespace testing_support

// The replaceable global allocation functions.
void* operator new(std::size_t bytes) { return allocateOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return allocateOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void* operator new(std::size_t bytes, std::align_val_t a) { return allocateAlignedOrThrow(bytes, a); }
void* operator new[](std::size_t bytes, std::align_val_t a) { return allocateAlignedOrThrow(bytes, a); }
void* operator new(std::size_t bytes, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateAligned(bytes, a);
}
void* operator new[](std::size_t bytes, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateAligned(bytes, a);
}

// free accepts memory from both malloc and aligned_alloc, so all the forms of delete can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
