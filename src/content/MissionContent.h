#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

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

/// A pickup-and-escort level as data: where the president waits, where his motorcade stands,
/// the streets it drives through and where the drive ends. Positions x, z in metres.
struct EscortPlan {
  glm::vec2 president;     ///< on the sidewalk at the meeting place
  glm::vec2 pickupZone;    ///< centre of the zone the player's car drives into
  glm::vec2 pickupSize;    ///< width along x, depth along z
  /// Street corners of the motorcade's drive (see streetRoute): the first is where the
  /// president's car stands on the street's centre line, the last where the drive ends.
  std::vector<glm::vec2> route;
  float kerbOffset = 4.75f;  ///< from a centre line to the parking lane, where the cars stop
  float carGap = 9.0f;       ///< metres between the two motorcade cars, the escort ahead
  glm::vec2 finishZone;      ///< centre of the zone the player walks into at the end
  glm::vec2 finishSize;
  glm::vec2 walkAwayTo;      ///< where the president walks when he has got out
  glm::vec4 playArea;        ///< x0, z0, x1, z1: leaving it by car fails the level
};

/// What buildEscort made, for the level's wiring and for tests.
struct Escort {
  platform::GameObject* president = nullptr;
  platform::GameObject* car1 = nullptr;
  platform::GameObject* car2 = nullptr;
  Level1ControllerScript* pickup = nullptr;
  FinishPointScript* finish = nullptr;
  LevelFailDetectorScript* failZone = nullptr;
  std::string error;  ///< a route the streets refused; nothing is built then
};

/// Level 1, "Receive President from Meeting": the meeting hall's pickup on the street north of
/// the level start, the drive round four blocks, the drop-off on the next street east; the
/// play area is the city with a margin beyond its ring road.
const EscortPlan& levelOneEscort();
/// A short escort on open ground (a straight road and a turn), for the motorcade sandbox and tests.
const EscortPlan& openGroundEscort();

/// Builds `plan` under `parent`: the president, the two motorcade cars with their paths, the
/// pickup zone and marker (`pickupMarker`, or a new marker when null), the finish zone and the
/// fail zone round the play area with its bounds drawn on the ground. With `onCityStreets` the
/// route's legs must keep to the city's streets (a route that does not is logged and nothing is
/// built); otherwise they run on open ground.
Escort buildEscort(platform::Scene& scene, platform::GameObject& parent, const EscortPlan& plan,
                   GamePlayScript& gameplay, platform::GameObject* pickupMarker, bool onCityStreets);

/// The GamePlay scene's missions: level 1's escort under its level root.
void buildMissionContent(platform::Scene& scene, GamePlayScript& gameplay);

/// Sandboxes: the pickup, motorcade and drop-off on an open road, playing by themselves; a
/// car driving out of a fail zone; a figure walking that collapses as a ragdoll.
void buildMotorcadeSandbox(platform::Scene& scene);
void buildFailZoneSandbox(platform::Scene& scene);
void buildRagdollSandbox(platform::Scene& scene);
/// The GamePlay scene at level 1, played through by itself with the hero placed in his car.
void buildLevelOneSandbox(platform::Scene& scene);

}  // namespace content
