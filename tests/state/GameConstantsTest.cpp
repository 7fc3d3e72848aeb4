#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "state/GameConstants.h"
#include "state/LevelConstants.h"

static_assert(std::is_same_v<decltype(GameConstants::levelNo), int32_t>);
static_assert(std::is_same_v<decltype(GameConstants::carNo), int32_t>);
static_assert(std::is_same_v<decltype(GameConstants::hitCount), int32_t>);
static_assert(std::is_same_v<std::remove_cvref_t<decltype(LevelConstants::levelReward)>::value_type, int32_t>);
static_assert(std::is_same_v<std::remove_cvref_t<decltype(LevelConstants::levelTime)>::value_type, int32_t>);

namespace {

// One field: its initial value, how to move it off it, how to read it, and what each reset
// leaves in it (nullopt: the reset leaves it as it was).
struct FieldCase {
  const char* name;
  int initial;
  std::function<void()> dirty;
  std::function<int()> read;
  std::optional<int> afterReset;   // ResetAllStatic
  std::optional<int> afterReset2;  // ResetAllStatic2
};

constexpr std::nullopt_t kKept = std::nullopt;

std::vector<FieldCase> fieldCases() {
  using G = GameConstants;
  return {
      {"isGameOver", 0, [] { G::isGameOver = true; }, [] { return int(G::isGameOver); }, 0, 0},
      {"isGamePause", 0, [] { G::isGamePause = true; }, [] { return int(G::isGamePause); }, 0, 0},
      {"isGameStarted", 0, [] { G::isGameStarted = true; }, [] { return int(G::isGameStarted); }, kKept, 0},
      {"levelNo", 1, [] { G::levelNo = 7; }, [] { return G::levelNo; }, 0, kKept},
      {"carNo", 1, [] { G::carNo = 4; }, [] { return G::carNo; }, 1, kKept},
      {"hitCount", 0, [] { G::hitCount = 3; }, [] { return G::hitCount; }, 0, 0},
      {"levelComplete", 0, [] { G::levelComplete = true; }, [] { return int(G::levelComplete); }, 0, 0},
      {"levelFailed", 0, [] { G::levelFailed = true; }, [] { return int(G::levelFailed); }, 0, 0},
      {"timeup", 0, [] { G::timeup = true; }, [] { return int(G::timeup); }, 0, 0},
      {"crashed", 0, [] { G::crashed = true; }, [] { return int(G::crashed); }, 0, 0},
      {"isGameMusic", 1, [] { G::isGameMusic = false; }, [] { return int(G::isGameMusic); }, kKept, kKept},
      {"isGameSound", 1, [] { G::isGameSound = false; }, [] { return int(G::isGameSound); }, kKept, kKept},
      {"goingToLevelSelection", 0, [] { G::goingToLevelSelection = true; }, [] { return int(G::goingToLevelSelection); },
       kKept, kKept},
  };
}

}  // namespace

// Read before anything writes them when the test runs in a process of its own, as CTest runs it.
TEST(GameConstantsTest, InitialValues) {
  for (const bool afterTestReset : {false, true}) {
    if (afterTestReset) GameConstants::ResetForTests();
    for (const auto& f : fieldCases()) EXPECT_EQ(f.read(), f.initial) << f.name;
  }
}

// Each reset from two starting points, every field at its initial value and every field moved
// off it, so that a reset that writes a field it must leave shows in one of the two.
TEST(GameConstantsTest, EachResetWritesExactlyItsFields) {
  const auto cases = fieldCases();
  for (const bool second : {false, true})
    for (const bool dirtied : {false, true}) {
      GameConstants::ResetForTests();
      if (dirtied)
        for (const auto& f : cases) f.dirty();
      std::vector<int> before;
      for (const auto& f : cases) before.push_back(f.read());
      second ? GameConstants::ResetAllStatic2() : GameConstants::ResetAllStatic();
      for (size_t i = 0; i < cases.size(); ++i) {
        const auto& f = cases[i];
        SCOPED_TRACE(std::string(second ? "ResetAllStatic2, " : "ResetAllStatic, ") + (dirtied ? "moved " : "initial ") +
                     f.name);
        EXPECT_EQ(f.read(), (second ? f.afterReset2 : f.afterReset).value_or(before[i]));
      }
    }
  GameConstants::ResetForTests();
}

TEST(GameConstantsTest, CashSaturatesInsteadOfOverflowing) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(GameConstants::AddCash(1000, 500), 1500);
  EXPECT_EQ(GameConstants::AddCash(kMax - 100, 5000), kMax);
  EXPECT_EQ(GameConstants::AddCash(kMax, 0), kMax);
  EXPECT_EQ(GameConstants::AddCash(std::numeric_limits<int32_t>::min(), -1), std::numeric_limits<int32_t>::min());
}

TEST(LevelConstantsTest, TableHoldsTheTenLevels) {
  EXPECT_EQ(LevelConstants::levelObjective[2], "Perform Security Officer Task ");
  EXPECT_EQ(LevelConstants::levelObjective[9], "Give Surprise gift to your family");
  EXPECT_EQ(LevelConstants::levelTime_LS[0], "02:00");
  for (int i = 0; i < LevelConstants::kLevelCount; ++i) {
    EXPECT_EQ(LevelConstants::levelReward[i], 500 * (i + 1));
    EXPECT_EQ(LevelConstants::levelTime[i], 300);
  }
  EXPECT_EQ(LevelConstants::levelMistakes[10], 100);
  EXPECT_EQ(LevelConstants::totalCarsHit[9], 7);
  EXPECT_EQ(LevelConstants::bounsHint[1], "Awesome Hit");
  EXPECT_FALSE(LevelConstants::IsLevel(0));
  EXPECT_FALSE(LevelConstants::IsLevel(11));
}
