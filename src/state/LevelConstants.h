#pragma once
#include <array>
#include <cstdint>
#include <string>

/// The fixed table of the ten levels; every column is indexed with the level number - 1.
class LevelConstants {
 public:
  static constexpr int kLevelCount = 10;

  static inline const std::array<std::string, kLevelCount> levelObjective = {
      "Receive President from Meeting",
      "Spend Time with your Family",
      "Perform Security Officer Task ",
      "Pickup Head of State from White House",
      "Give proper protocol to President",
      "Escort Head of State to Airport",
      "Drop out President at Meeting",
      "Plan a dinner with your Family",
      "Steer around city to Fulfill Task",
      "Give Surprise gift to your family",
  };
  static constexpr std::array<int32_t, kLevelCount> levelReward = {500,  1000, 1500, 2000, 2500,
                                                                   3000, 3500, 4000, 4500, 5000};
  /// Seconds on the countdown.
  static constexpr std::array<int32_t, kLevelCount> levelTime = {300, 300, 300, 300, 300,
                                                                 300, 300, 300, 300, 300};
  /// The time shown in level selection; not derived from levelTime.
  static inline const std::array<std::string, kLevelCount> levelTime_LS = {
      "02:00", "03:00", "03:00", "04:00", "04:00", "05:00", "05:00", "05:00", "05:00", "05:00"};
  static constexpr std::array<int32_t, 11> levelMistakes = {6, 6, 5, 5, 4, 4, 4, 3, 3, 3, 100};
  static constexpr std::array<int32_t, kLevelCount> totalCarsHit = {2, 3, 3, 4, 4, 5, 5, 6, 6, 7};
  static inline const std::array<std::string, 3> bounsHint = {"Perfect Hit", "Awesome Hit", "Good Hit"};

  /// True when `levelNo` names a row of the table (1..10).
  static constexpr bool IsLevel(int32_t levelNo) { return levelNo >= 1 && levelNo <= kLevelCount; }
};
