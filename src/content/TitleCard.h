#pragma once
#include "platform/core/Scene.h"

namespace content {

/// The game's name on a full-screen card, for the scenes outside a level. Returns the card, so a
/// scene can add its own controls to it.
platform::GameObject& buildTitleCard(platform::Scene& scene);

/// The title card with a loading bar under it: the scene shown while the first scene of a run
/// that does not open on the splash (a level opened from the page's address) is built over frames.
void buildTitleScene(platform::Scene& scene);

}  // namespace content
