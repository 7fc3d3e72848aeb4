#pragma once
#include <cstdint>

/// The process-wide game state: initialised once per process, never saved, kept across scene
/// loads. Components read and write the fields directly.
class GameConstants {
 public:
  static inline bool isGameOver = false;
  static inline bool isGamePause = false;
  static inline bool isGameStarted = false;
  static inline int32_t levelNo = 1;  ///< 1..10; 11 after level 10 is completed; 0 back at the menu
  static inline int32_t carNo = 1;    ///< car index + 1
  static inline int32_t hitCount = 0;
  static inline bool levelComplete = false;
  static inline bool levelFailed = false;
  static inline bool timeup = false;
  static inline bool crashed = false;
  static inline bool isGameMusic = true;
  static inline bool isGameSound = true;
  static inline bool goingToLevelSelection = false;

  /// For a return to the menu: level flags cleared, `levelNo` 0, `carNo` 1.
  static void ResetAllStatic();
  /// For a replay or the next level: level flags and `isGameStarted` cleared, `levelNo` kept.
  static void ResetAllStatic2();

  /// Puts every field back to its initial value; for tests, which share one process.
  static void ResetForTests();

  /// `cash + amount`, held at the 32-bit limits instead of wrapping around.
  static int32_t AddCash(int32_t cash, int32_t amount);
};
