/*
 * Expands the game-state table once per reset, each time with another of its columns, into one
 * resetTo per field; a new row is thus covered by all three resets. Cash is added apart from the
 * table.
 */
#include "state/GameConstants.h"

#include <limits>
#include <type_traits>

namespace {

// The table's mark for a field that a reset leaves alone.
struct Keep {};
constexpr Keep kKeep;

// The assignment is dropped at compile time for `Keep`, which converts to no field type.
template <class Field, class Value>
void resetTo(Field& field, Value value) {
  if constexpr (!std::is_same_v<Value, Keep>) field = Field(value);
}

}  // namespace

void GameConstants::ResetAllStatic() {
#define MOTORCADE_RESET_FOR_MENU(type, name, initial, menu, replay) resetTo(name, menu);
  MOTORCADE_GAME_STATE(MOTORCADE_RESET_FOR_MENU)
#undef MOTORCADE_RESET_FOR_MENU
}

void GameConstants::ResetAllStatic2() {
#define MOTORCADE_RESET_FOR_REPLAY(type, name, initial, menu, replay) resetTo(name, replay);
  MOTORCADE_GAME_STATE(MOTORCADE_RESET_FOR_REPLAY)
#undef MOTORCADE_RESET_FOR_REPLAY
}

void GameConstants::ResetForTests() {
#define MOTORCADE_RESET_TO_INITIAL(type, name, initial, menu, replay) resetTo(name, initial);
  MOTORCADE_GAME_STATE(MOTORCADE_RESET_TO_INITIAL)
#undef MOTORCADE_RESET_TO_INITIAL
}

// Summed in 64 bits, where two 32-bit values cannot overflow: 2147483600 + 100 returns 2147483647.
int32_t GameConstants::AddCash(int32_t cash, int32_t amount) {
  const int64_t sum = int64_t(cash) + int64_t(amount);
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(sum);
}
