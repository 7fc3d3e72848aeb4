#pragma once
#include "platform/core/Scene.h"

namespace content {

/// Hides the touch stick while any of the gameplay scene's dialogs is up (objective, pause,
/// level end, rating, revive), so that their buttons in the stick's corner take every tap.
void hideTouchStickUnderDialogs(platform::Scene& scene);

}  // namespace content
