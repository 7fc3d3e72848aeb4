#pragma once
#include <string_view>

#include "platform/core/Scene.h"

class SoundManagerScript;

namespace content {

/// The scene's sound manager with its sources: effects on its own object, then the horn, the
/// level-end source and, as the third child, the music loop `music` (a SoundBank name), which
/// starts with the scene.
SoundManagerScript& buildSoundManager(platform::Scene& scene, std::string_view music);

}  // namespace content
