#pragma once
#include <string>

namespace platform {
class Engine;
}

namespace app {

/// One line of JSON about where the run stands, for scripts and tests:
/// {"scene":"GamePlay","level":1,"result":"playing","timeLeft":287.5,"cash":500,
///  "unlocklevel":1,"hero":{"x":..,"y":..,"z":..,"on":"foot"}}
/// "level" is the level played (also once it is completed); "result" is "playing",
/// "complete" or "failed" (by the level's story, or its countdown run out and no more time
/// given); "timeLeft" is the countdown's seconds, never below 0 (null outside a level); cash
/// and unlocklevel are as saved; "hero" is null outside a level and "on" is "foot", "car" or
/// "bike".
std::string runSummary(platform::Engine& engine);

}  // namespace app
