#pragma once
#include "platform/core/Scene.h"

namespace content {

/// The game's name on a full-screen card, for the scenes outside a level. Returns the card, so a
/// scene can add its own controls to it.
platform::GameObject& buildTitleCard(platform::Scene& scene);

}  // namespace content
