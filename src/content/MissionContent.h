#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/LevelData.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform
class CarDoorAnimation;
class FinishPointScript;
class GamePlayScript;
class Level1ControllerScript;
class LevelFailDetectorScript;
class PresidentControllerScript;

namespace content {

/// What buildEscort made, for the level's wiring and for tests.
struct Escort {
  platform::GameObject* president = nullptr;
  platform::GameObject* car1 = nullptr;
  platform::GameObject* car2 = nullptr;
  Level1ControllerScript* pickup = nullptr;  ///< null for an escort without a pickup
  FinishPointScript* finish = nullptr;
  std::string error;  ///< a route the streets refused; nothing is built then
};

/// A short escort on open ground (a straight road and a turn), for the motorcade sandbox and
/// tests, and the area it is played in.
const EscortData& openGroundEscort();
GroundRect openGroundPlayArea();

/// Builds `escort` under `parent`: the president, the two motorcade cars with their paths, the
/// pickup zone and marker (`pickupMarker`, or a new marker when null) and the finish zone. With
/// `onCityStreets` the route's legs must keep to the city's streets (a route that does not is
/// logged and nothing is built); otherwise they run on open ground. Without a pickup zone the
/// president sits in his car, which stands with its escort where the route ends.
Escort buildEscort(platform::Scene& scene, platform::GameObject& parent, const EscortData& escort,
                   platform::GameObject* pickupMarker, bool onCityStreets);

/// A fail zone round `area`, its bounds drawn on the ground and the minimap.
LevelFailDetectorScript& buildFailZone(platform::Scene& scene, platform::GameObject& parent, const GroundRect& area,
                                       GamePlayScript& gameplay);

/// A figure that walks its path and collapses; with a start zone it waits, hidden, until the
/// player's car drives into that zone.
platform::GameObject& buildRagdollFigure(platform::Scene& scene, platform::GameObject& parent,
                                         const RagdollFigure& figure, int index);

/// The GamePlay scene's missions from the level files: each level's escort, fail zones and
/// ragdoll figures under its level root; an escort's pickup (or, without one, its finish) is
/// where the level's driving indicator points.
void buildMissionContent(platform::Scene& scene, GamePlayScript& gameplay, const std::vector<LevelData>& levels);
/// The same for the level at `index` (from 0) alone; nothing for one the scene has no root for.
/// Built for each level in order, they make what buildMissionContent makes.
void buildLevelMissions(platform::Scene& scene, GamePlayScript& gameplay, const std::vector<LevelData>& levels,
                        size_t index);

/// Sandboxes: the pickup, motorcade and drop-off on an open road, playing by themselves; a
/// car driving out of a fail zone; a figure walking that collapses as a ragdoll.
void buildMotorcadeSandbox(platform::Scene& scene);
void buildFailZoneSandbox(platform::Scene& scene);
void buildRagdollSandbox(platform::Scene& scene);
/// The GamePlay scene at level 1, played through by itself with the hero placed in his car.
void buildLevelOneSandbox(platform::Scene& scene);

}  // namespace content
