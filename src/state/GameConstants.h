#pragma once
#include <cstdint>

/// The game state's one table: every field with its type, its initial value and what each
/// reset writes into it (`kKeep`: that reset leaves the field as it is). The fields and the
/// three resets are all made from it, so a new field says here what every reset does with it.
///
/// `levelNo`: 1..10; 11 after level 10 is completed; 0 back at the menu. `carNo`: car index + 1.
// clang-format off
#define MOTORCADE_GAME_STATE(FIELD)                                                 \
  /*    type     name                   initial  ResetAllStatic  ResetAllStatic2 */ \
  FIELD(bool,    isGameOver,            false,   false,          false)             \
  FIELD(bool,    isGamePause,           false,   false,          false)             \
  FIELD(bool,    isGameStarted,         false,   kKeep,          false)             \
  FIELD(int32_t, levelNo,               1,       0,              kKeep)             \
  FIELD(int32_t, carNo,                 1,       1,              kKeep)             \
  FIELD(int32_t, hitCount,              0,       0,              0)                 \
  FIELD(bool,    levelComplete,         false,   false,          false)             \
  FIELD(bool,    levelFailed,           false,   false,          false)             \
  FIELD(bool,    timeup,                false,   false,          false)             \
  FIELD(bool,    crashed,               false,   false,          false)             \
  FIELD(bool,    isGameMusic,           true,    kKeep,          kKeep)             \
  FIELD(bool,    isGameSound,           true,    kKeep,          kKeep)             \
  FIELD(bool,    goingToLevelSelection, false,   kKeep,          kKeep)
// clang-format on

/// The process-wide game state: initialised once per process, never saved, kept across scene
/// loads. Components read and write the fields directly.
class GameConstants {
 public:
#define MOTORCADE_DECLARE_FIELD(type, name, initial, menu, replay) static inline type name = initial;
  MOTORCADE_GAME_STATE(MOTORCADE_DECLARE_FIELD)
#undef MOTORCADE_DECLARE_FIELD

  /// For a return to the menu: level flags cleared, `levelNo` 0, `carNo` 1.
  static void ResetAllStatic();
  /// For a replay or the next level: level flags and `isGameStarted` cleared, `levelNo` kept.
  static void ResetAllStatic2();

  /// Puts every field back to its initial value; for tests, which share one process.
  static void ResetForTests();

  /// `cash + amount`, held at the 32-bit limits instead of wrapping around.
  static int32_t AddCash(int32_t cash, int32_t amount);
};
