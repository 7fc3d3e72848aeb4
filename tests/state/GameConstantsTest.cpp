#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "state/GameConstants.h"
#include "state/LevelConstants.h"

namespace {

// A field set to a non-initial value, and whether each reset must put it back.
struct FieldCase {
  const char* name;
  std::function<void()> dirty;
  std::function<bool()> isDirty;
  bool clearedByReset;   // ResetAllStatic
  bool clearedByReset2;  // ResetAllStatic2
};

std::vector<FieldCase> fieldCases() {
  using G = GameConstants;
  return {
      {"isGameOver", [] { G::isGameOver = true; }, [] { return G::isGameOver; }, true, true},
      {"isGamePause", [] { G::isGamePause = true; }, [] { return G::isGamePause; }, true, true},
      {"isGameStarted", [] { G::isGameStarted = true; }, [] { return G::isGameStarted; }, false, true},
      {"levelNo", [] { G::levelNo = 7; }, [] { return G::levelNo == 7; }, true, false},
      {"carNo", [] { G::carNo = 4; }, [] { return G::carNo == 4; }, true, false},
      {"hitCount", [] { G::hitCount = 3; }, [] { return G::hitCount == 3; }, true, true},
      {"levelComplete", [] { G::levelComplete = true; }, [] { return G::levelComplete; }, true, true},
      {"levelFailed", [] { G::levelFailed = true; }, [] { return G::levelFailed; }, true, true},
      {"timeup", [] { G::timeup = true; }, [] { return G::timeup; }, true, true},
      {"crashed", [] { G::crashed = true; }, [] { return G::crashed; }, true, true},
      {"isGameMusic", [] { G::isGameMusic = false; }, [] { return !G::isGameMusic; }, false, false},
      {"isGameSound", [] { G::isGameSound = false; }, [] { return !G::isGameSound; }, false, false},
      {"goingToLevelSelection", [] { G::goingToLevelSelection = true; }, [] { return G::goingToLevelSelection; },
       false, false},
  };
}

}  // namespace

TEST(GameConstantsTest, InitialValues) {
  GameConstants::ResetForTests();
  EXPECT_FALSE(GameConstants::isGameOver);
  EXPECT_FALSE(GameConstants::isGameStarted);
  EXPECT_EQ(GameConstants::levelNo, 1);
  EXPECT_EQ(GameConstants::carNo, 1);
  EXPECT_TRUE(GameConstants::isGameMusic);
  EXPECT_TRUE(GameConstants::isGameSound);
  EXPECT_FALSE(GameConstants::goingToLevelSelection);
}

TEST(GameConstantsTest, EachResetClearsExactlyItsFields) {
  for (const auto& reset : {std::make_pair("ResetAllStatic", &GameConstants::ResetAllStatic),
                            std::make_pair("ResetAllStatic2", &GameConstants::ResetAllStatic2)}) {
    const bool first = reset.second == &GameConstants::ResetAllStatic;
    for (const auto& f : fieldCases()) {
      SCOPED_TRACE(std::string(reset.first) + " / " + f.name);
      GameConstants::ResetForTests();
      f.dirty();
      reset.second();
      EXPECT_EQ(f.isDirty(), !(first ? f.clearedByReset : f.clearedByReset2));
    }
  }
  GameConstants::levelNo = 5;
  GameConstants::carNo = 3;
  GameConstants::ResetAllStatic();
  EXPECT_EQ(GameConstants::levelNo, 0);
  EXPECT_EQ(GameConstants::carNo, 1);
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
