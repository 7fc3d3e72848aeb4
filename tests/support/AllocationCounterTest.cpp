#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::AllocationCounter;

// Each form of operator new the library replaces is seen, with the bytes it asked for.
TEST(AllocationCounterTest, CountsEveryFormOfNewOnThisThread) {
  struct alignas(64) Wide {
    char bytes[64];
  };
  AllocationCounter counter;
  auto single = std::make_unique<int>(7);
  auto array = std::make_unique<int[]>(10);
  std::unique_ptr<int> quiet(new (std::nothrow) int(3));
  auto wide = std::make_unique<Wide>();
  EXPECT_EQ(counter.count(), 4u);
  EXPECT_GE(counter.bytes(), sizeof(int) * 12 + sizeof(Wide));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % 64, 0u);
}

TEST(AllocationCounterTest, IgnoresOtherThreadsAndRestartsFromZero) {
  AllocationCounter counter;
  std::vector<std::string> others;
  counter.restart();  // the vector above may or may not have allocated; start clean
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) others.push_back(std::string(64, 'x'));
  });
  worker.join();
  // Starting the thread allocates its state here; the hundred strings are the worker's.
  EXPECT_LT(counter.count(), 5u);

  counter.restart();
  EXPECT_EQ(counter.count(), 0u);
  std::string longText(100, 'y');
  EXPECT_EQ(counter.count(), 1u);
}

TEST(AllocationCounterTest, NestedCountersEachCountFromTheirOwnStart) {
  AllocationCounter outer;
  auto first = std::make_unique<int>(1);
  {
    AllocationCounter inner;
    auto second = std::make_unique<int>(2);
    EXPECT_EQ(inner.count(), 1u);
  }
  EXPECT_EQ(outer.count(), 2u);
  EXPECT_GE(testing_support::allocationsOnThisThread(), 2u);
}

}  // namespace
