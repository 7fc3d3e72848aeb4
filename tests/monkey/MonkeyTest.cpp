#include <gtest/gtest.h>

#include "monkey/Monkey.h"

namespace {

// The monkey's checks can fail: a double that spends the cash below nothing halfway through is
// caught in the frame it acts, and the report ends with the command that repeats the seed.
TEST(MonkeyTest, ABrokenInvariantFailsTheSeedWithTheCommandThatRepeatsIt) {
  const monkey::Run run{7, 400, true};
  const monkey::Outcome outcome = monkey::play(run);
  ASSERT_FALSE(outcome.passed);
  EXPECT_EQ(outcome.frame, 200);
  EXPECT_EQ(outcome.failure, "\"cash\" is -1, below nothing or wrapped round");
  const std::string report = monkey::describe(run, outcome);
  EXPECT_NE(report.find("add the invariant breaker"), std::string::npos) << report;
  EXPECT_EQ(report.substr(report.rfind("repeat with: ")), "repeat with: ./dev monkey 7-7 400\n");
}

// The same seed plays the same run: a failure found once is found again.
TEST(MonkeyTest, ASeedRepeatsItsRun) {
  const monkey::Run run{11, 300, false};
  const monkey::Outcome first = monkey::play(run);
  const monkey::Outcome second = monkey::play(run);
  EXPECT_TRUE(first.passed) << monkey::describe(run, first);
  EXPECT_EQ(first.lastActions, second.lastActions);
  EXPECT_FALSE(first.lastActions.empty());
}

}  // namespace
