#pragma once
#include "platform/core/EngineSystem.h"

namespace platform {

/// Added to an engine whose scenes nothing draws or asks for a pose (a headless run), before its
/// scenes load: its figures then note no walking each frame, which only their pose reads, and its
/// cars and bikes work out no wheel turns or blinking lights. Their actions from an animator's
/// state stay as ever; the game itself is the same.
class NothingDraws : public EngineSystem {};

}  // namespace platform
