#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Every figure of the simulated ad network. Times are seconds of unscaled game time, so ads keep
/// loading and playing while the game's time scale is 0. Rates are chances from 0 to 1.
struct AdNetworkSettings {
  bool enabled = true;                 ///< false: no ad service at all ("--ads off")
  double initDelay = 1.0;              ///< seconds from initialisation to its event
  double loadLatencyMin = 0.5;         ///< seconds a load takes, at least
  double loadLatencyMax = 2.0;         ///< seconds a load takes, at most
  double fillRate = 0.9;               ///< chance that a load succeeds
  double displayFailureRate = 0.02;    ///< chance that showing a ready ad fails
  double interstitialSeconds = 5.0;    ///< length of an interstitial
  double rewardedSeconds = 15.0;       ///< length of a rewarded video
  double revenueMin = 0.0005;          ///< US dollars per impression, at least
  double revenueMax = 0.02;            ///< US dollars per impression, at most
  uint32_t seed = 1;                   ///< runs with the same seed repeat
  bool rewardBeforeClose = true;       ///< reward event at the video's end (true) or after its close
  bool autoClose = true;               ///< a full-screen ad closes itself when it has run its length
};

/// Reads "key=value,key=value" (the command line) or one "key = value" per line (the config
/// file, '#' starts a comment) into `settings`. "off" alone turns ads off. On a bad key or value
/// it returns a message naming the key and what it takes, and leaves `settings` as it was.
std::string applyAdNetworkSettings(const std::string& text, AdNetworkSettings& settings);

/// The keys understood, for messages and help.
std::vector<std::string> adNetworkSettingKeys();

}  // namespace platform
