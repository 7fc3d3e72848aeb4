#pragma once

class GamePlayScript;

namespace platform {
class Scene;
}

namespace content {

/// The GamePlay scene's walking and driving: the hero's locomotion, animator, physics and
/// boarding; the level car's parts, controller and door; a parked car and a bike by every level
/// start; the vehicle camera and the on-foot camera rig; the control hub with its get-in and
/// get-out buttons; the traffic manager. Runs after the scene's other builders.
void buildVehicles(platform::Scene& scene, GamePlayScript& gameplay);

}  // namespace content
