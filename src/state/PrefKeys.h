#pragma once
#include <string>

/// The keys of the saved preferences.
namespace PrefKeys {
inline constexpr const char* kInitialValue = "initialvalue";
inline constexpr const char* kXpLevel = "xplevel";
inline constexpr const char* kCash = "cash";
inline constexpr const char* kUnlockLevel = "unlocklevel";
inline constexpr const char* kSteeringMode = "steeringmode";
inline constexpr const char* kRateUs = "rateus";
inline constexpr const char* kCarPrefix = "car";

/// "car" followed by the car index in decimal: "car0" .. "car4"; 1 means owned.
inline std::string carKey(int carIndex) { return kCarPrefix + std::to_string(carIndex); }
}  // namespace PrefKeys
