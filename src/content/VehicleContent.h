#pragma once
#include <vector>

class GamePlayScript;

namespace platform {
class BikeVisual;
class CapsuleCollider;
class CarVisual;
class GameObject;
class RigidBody;
class Scene;
}

namespace content {

struct LevelData;

/// The GamePlay scene's walking and driving: the hero's locomotion, animator, physics and
/// boarding; the level car's parts, controller and door; a parked car and a bike by every level
/// start (or those its level file parks); the vehicle camera and the on-foot camera rig; the control hub with its get-in and
/// get-out buttons; the traffic manager. Runs after the scene's other builders.
void buildVehicles(platform::Scene& scene, GamePlayScript& gameplay, const std::vector<LevelData>& levels);

/// The hero's animator: "Locomotion", and "Drive Car" and "Drive Bike" with a clip per step of
/// "CarStatus" 1..6 and "BikeStatus" 1..3; the bools "DriveCar", "DriveBike", "Running" and
/// the float "Speed".
void addHeroAnimator(platform::GameObject& hero);
/// The hero's solid body: an upright capsule, 1.8 m tall, on an 80 kg rigid body that never tips.
struct HeroBody {
  platform::CapsuleCollider& capsule;
  platform::RigidBody& rigid;
};
HeroBody addHeroBody(platform::GameObject& hero);
/// Makes a car boardable and drivable: car parts with door, handle trigger and seat, a traffic
/// agent (switched off), a car controller with its door sounds, a body collider.
void equipCar(platform::Scene& scene, platform::GameObject& car, platform::CarVisual& visual);
/// The same for a bike: bike parts, traffic agent, bike controller, body collider.
void equipBike(platform::Scene& scene, platform::GameObject& bike, platform::BikeVisual& visual);

}  // namespace content
