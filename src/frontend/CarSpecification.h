#pragma once
#include <cstdint>
#include <string>

/// One car of car selection, filled in by the scene.
struct CarSpecification {
  std::string name;    ///< not shown by car selection
  std::string power;   ///< display text
  std::string weight;  ///< display text
  std::string torque;  ///< display text
  std::string damage;  ///< display text, without the percent sign
  int32_t price = 0;   ///< in cash
};
