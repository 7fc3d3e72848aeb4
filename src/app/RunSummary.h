#pragma once
#include <string>

namespace platform {
class Engine;
}

namespace app {

/// One line of JSON about where the run stands, for scripts and tests:
/// {"scene":"GamePlay","level":1,"result":"playing","timeLeft":287.5,"cash":500,
///  "unlocklevel":1,"hero":{"x":..,"y":..,"z":..,"on":"foot"}}
/// "result" is "playing", "complete" or "failed"; "timeLeft" is the countdown's seconds (null
/// outside a level); cash and unlocklevel are as saved; "hero" is null outside a level and
/// "on" is "foot", "car" or "bike".
std::string runSummary(platform::Engine& engine);

}  // namespace app
