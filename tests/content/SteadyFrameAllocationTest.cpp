#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GamePlayFixture.h"
#include "support/AllocationCounter.h"

namespace {

using testing_support::AllocationCounter;

// A steady frame allocates nothing: the game stays smooth in a long run and in the browser,
// where growing the heap is costly. The first frames may fill caches; after those, none.
class SteadyFrameAllocationTest : public testing_support::GamePlayFixture {
 protected:
  static constexpr int kWarmUpFrames = 120;
  static constexpr int kCountedFrames = 300;

  void expectNoAllocationOverSteadyFrames(const std::string& what) {
    step(kWarmUpFrames);
    AllocationCounter counter;
    step(kCountedFrames);
    EXPECT_EQ(counter.count(), 0u) << what << ": " << counter.bytes() << " bytes over "
                                   << kCountedFrames << " frames";
  }
};

class SteadyLevelFrameTest : public SteadyFrameAllocationTest, public ::testing::WithParamInterface<int> {};

TEST_P(SteadyLevelFrameTest, ALevelInPlayAllocatesNothing) {
  playLevel(GetParam());
  expectNoAllocationOverSteadyFrames("level " + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SteadyLevelFrameTest, ::testing::Range(1, 11));

TEST_F(SteadyFrameAllocationTest, TheObjectiveDialogAndTheMainMenuAllocateNothing) {
  startLevel(1);
  expectNoAllocationOverSteadyFrames("objective dialog");
  ASSERT_TRUE(engine->scenes().loadNow(content::kMainMenuScene));
  expectNoAllocationOverSteadyFrames("main menu");
}

// The counter sees a frame that does allocate, so the checks above can fail.
TEST_F(SteadyFrameAllocationTest, AFrameThatAllocatesIsCounted) {
  class Allocates : public platform::Component {
   protected:
    void onFrame() override { kept_.assign(100, 1); kept_.shrink_to_fit(); kept_.clear(); kept_.shrink_to_fit(); }
    std::vector<int> kept_;
  };
  startLevel(1);
  scene().createObject("Allocating").addComponent<Allocates>();
  step(60);
  AllocationCounter counter;
  step(10);
  EXPECT_EQ(counter.count(), 10u);
}

}  // namespace
