#include "state/GameConstants.h"

#include <limits>

void GameConstants::ResetAllStatic() {
  levelComplete = false;
  levelFailed = false;
  timeup = false;
  crashed = false;
  isGameOver = false;
  isGamePause = false;
  levelNo = 0;
  carNo = 1;
  hitCount = 0;
}

void GameConstants::ResetAllStatic2() {
  levelComplete = false;
  levelFailed = false;
  timeup = false;
  crashed = false;
  isGameOver = false;
  isGamePause = false;
  isGameStarted = false;
  hitCount = 0;
}

void GameConstants::ResetForTests() {
  isGameOver = false;
  isGamePause = false;
  isGameStarted = false;
  levelNo = 1;
  carNo = 1;
  hitCount = 0;
  levelComplete = false;
  levelFailed = false;
  timeup = false;
  crashed = false;
  isGameMusic = true;
  isGameSound = true;
  goingToLevelSelection = false;
}

int32_t GameConstants::AddCash(int32_t cash, int32_t amount) {
  const int64_t sum = int64_t(cash) + int64_t(amount);
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(sum);
}
