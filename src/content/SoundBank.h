#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace content {

/// Every sound of the game, synthesised once per run (when a clip is first played) and kept
/// until it ends, so the clip pointers that scenes hand to their sources stay valid across scene
/// loads. Effects are named
/// as the sound manager's clips without the "_Clip" suffix ("buttonClick", "horn", ...); the
/// music loops are "mainmenu", "selection" and "gamePlayMusic"; the car doors "carDoorOpen" and
/// "carDoorClose".
class SoundBank {
 public:
  /// The clip of that name; nullptr for an unknown name.
  static const platform::AudioClip* clip(std::string_view name);
  static const std::vector<std::string>& names();
  /// True for the clips meant to loop.
  static bool isMusic(std::string_view name);
};

}  // namespace content
