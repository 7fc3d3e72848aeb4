#pragma once
#include <string_view>
#include <vector>

#include "platform/core/SceneManager.h"

namespace content {

/// A small scene that shows one piece of the game on its own, playing by itself: for tests,
/// for `--scene NAME` and for pictures with `--screenshot`. Names end in "Sandbox".
struct Sandbox {
  const char* name;
  const char* shows;  ///< one line for a listing
  platform::SceneBuilder build;
};

/// Every sandbox, in the order a listing shows them.
const std::vector<Sandbox>& sandboxes();

/// Registers every sandbox under its name.
void registerSandboxes(platform::SceneManager& scenes);

}  // namespace content
