#pragma once
#include <cstdint>
#include <string>

namespace platform {
class Engine;
}

namespace app {

/// A fingerprint of where the run stands: the hero, his car, the president, every traffic car,
/// bike and walker (world positions to the millimetre), the countdown (to the millisecond) and
/// the saved cash. Two runs that agree on it every 60 frames have played the same game; the
/// rounding lets machines whose last float bit differs agree.
uint64_t stateHash(platform::Engine& engine);

/// "0123456789abcdef": sixteen hex digits.
std::string hashText(uint64_t hash);

}  // namespace app
