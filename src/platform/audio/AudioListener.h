#pragma once
#include "platform/core/Component.h"

namespace platform {

/// Marks the object the player hears from; the enabled one on an active object counts.
class AudioListener : public Component {};

}  // namespace platform
