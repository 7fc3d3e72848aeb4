#include <gtest/gtest.h>

#include "state/GameConstants.h"

namespace {

// The game state is process-wide: put it back after every test of the game's test program, so
// that the next one starts from the initial values whatever fixture it uses. Not before a test:
// the first test of a process sees the values as the process made them.
class GameStateReset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& /*test*/) override { GameConstants::ResetForTests(); }
};

const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new GameStateReset);
  return true;
}();

}  // namespace
