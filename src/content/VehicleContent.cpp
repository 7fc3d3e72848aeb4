/*
 * Turns plain scene objects into a playable hero, boardable vehicles, their cameras and the
 * on-screen controls. buildVehicles runs the steps in order, since later ones look up or point at
 * components that earlier ones added. equipCar and equipBike do the same job for the level car and
 * for parked vehicles: parts, agent, controller, sounds, then a collider sized from the
 * controller's settings. The pieces are joined by raw pointers and references between components,
 * so the objects they point at must live as long as their users.
 */
#include "content/VehicleContent.h"

#include <string>

#include "content/City.h"
#include "content/LevelData.h"
#include "content/SoundBank.h"
#include "content/UiBuilder.h"
#include "gameplay/CameraSmoothFollow.h"
#include "gameplay/CameraSmoothRotation.h"
#include "gameplay/GamePlayScript.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/BikeController.h"
#include "platform/kits/BikeParts.h"
#include "platform/kits/CameraRig.h"
#include "platform/kits/CarController.h"
#include "platform/kits/CarParts.h"
#include "platform/kits/ControlHub.h"
#include "platform/kits/ThirdPersonLocomotion.h"
#include "platform/kits/TrafficAgent.h"
#include "platform/kits/TrafficManager.h"
#include "platform/kits/VehicleCamera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/NavigationObstacle.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/visual/BikeVisual.h"
#include "platform/visual/CarVisual.h"
#include "platform/visual/Palette.h"
#include "platform/ui/HoldButton.h"
#include "vehicles/ControlHubButtons.h"
#include "vehicles/TouchDrivingControls.h"
#include "vehicles/DriveVehicleTPS.h"

namespace content {

namespace {

using platform::GameObject;
using platform::Scene;

constexpr platform::Color kButton = platform::rgba32(20, 24, 32, 200);

}  // namespace

// One clip per boarding step, each long enough to watch. Seconds.
void addHeroAnimator(GameObject& hero) {
  auto& animator = hero.addComponent<platform::Animator>();
  animator.addState({"Locomotion", 1.0f});
  // The last number of each clip is the value of the status float it belongs to, so code that sets
  // CarStatus or BikeStatus must use these same numbers.
  animator.addState({"Drive Car", "CarStatus",
                     {{"OpenDoor", 1.0f, 1}, {"GetIn", 1.6f, 2}, {"PullDoorShut", 0.9f, 3},
                      {"Drive", 1.0f, 4}, {"GetOut", 1.6f, 5}, {"CloseDoor", 1.0f, 6}}});
  animator.addState({"Drive Bike", "BikeStatus", {{"GetOnBike", 1.2f, 1}, {"Ride", 1.0f, 2}, {"GetOffBike", 1.2f, 3}}});
  animator.addFloat("CarStatus");
  animator.addFloat("BikeStatus");
  animator.addBool("DriveCar");
  animator.addBool("DriveBike");
  animator.addFloat("Speed");
  animator.addBool("Running");
  using Mode = platform::AnimatorCondition::Mode;
  // Back to walking once the last step has played out, whether or not the flag was cleared.
  animator.addTransition({"Drive Car", "Locomotion", {{"DriveCar", Mode::IsFalse}}, 1.0f});
  // 6 is CloseDoor in the table above, and 3 in the bike's transition below is GetOffBike.
  // Renumbering the clips means changing these too.
  animator.addTransition({"Drive Car", "Locomotion", {{"CarStatus", Mode::Equals, 6}}, 1.0f});
  animator.addTransition({"Drive Bike", "Locomotion", {{"DriveBike", Mode::IsFalse}}, 1.0f});
  animator.addTransition({"Drive Bike", "Locomotion", {{"BikeStatus", Mode::Equals, 3}}, 1.0f});
}

// The centre sits at half the height (0.9 of 1.8), which puts the bottom of the capsule at the
// hero's origin, so placing the hero on the ground stands him on it. The returned references are
// to the components on the hero, not copies.
HeroBody addHeroBody(GameObject& hero) {
  auto& capsule = hero.addComponent<platform::CapsuleCollider>();
  capsule.setRadius(0.32f);
  capsule.setHeight(1.8f);
  capsule.setCenter({0.0f, 0.9f, 0.0f});
  auto& rigid = hero.addComponent<platform::RigidBody>();
  rigid.freezeRotation = true;
  rigid.mass = 80.0f;
  return {capsule, rigid};
}

namespace {

void buildHero(GameObject& hero, GamePlayScript& gameplay, GameObject& camera) {
  addHeroAnimator(hero);
  // HeroBody holds references, so body and rigid name the real components and their addresses can
  // be kept below.
  auto [body, rigid] = addHeroBody(hero);
  // What he notices: a door handle within reach.
  auto& reach = hero.addComponent<platform::SphereCollider>();
  // The sphere is centred 0.9 up, like the triggers made by handle, so on level ground the two
  // touch when their horizontal distance is within the sum of the radii: 0.5 + 0.6 = 1.1 m for a
  // car, 0.5 + 0.35 = 0.85 m for a bike.
  reach.setTrigger(true);
  reach.setRadius(0.5f);
  reach.setCenter({0.0f, 0.9f, 0.0f});
  auto& obstacle = hero.addComponent<platform::NavigationObstacle>();
  obstacle.radius = 0.4f;
  auto& walk = hero.addComponent<platform::ThirdPersonLocomotion>();
  walk.camera = &camera;
  auto& boarding = hero.addComponent<DriveVehicleTPS>();
  // Boarding comes last because this list takes the addresses of components added above. The reach
  // sphere is left out of it.
  boarding.characterComponents = {&rigid, &body, &obstacle, &gameplay, &walk};
}

// The source gets its own child object, so one vehicle can carry several sounds that each have a
// clip and settings. The clip is looked up by name in SoundBank.
platform::AudioSource& sound(Scene& scene, const char* name, GameObject& parent, const char* clip) {
  auto& source = scene.createObject(name, &parent).addComponent<platform::AudioSource>();
  source.setClip(SoundBank::clip(clip));
  return source;
}

// Only sets the source up as a loop at half volume; starting it is left to whoever holds the
// returned reference.
platform::AudioSource& engineSound(Scene& scene, GameObject& vehicle) {
  auto& source = sound(scene, "EngineSound", vehicle, "engine");
  source.setLoop(true);
  source.setVolume(0.5f);
  return source;
}

GameObject& childAt(Scene& scene, const char* name, GameObject& parent, glm::vec3 local) {
  auto& o = scene.createObject(name, &parent);
  o.setLocalPosition(local);
  return o;
}

/// The door-handle point with its trigger, which stays clear of the vehicle's own body: a
/// trigger always touching it would only cost the physics a pair per step.
GameObject& handle(Scene& scene, GameObject& vehicle, glm::vec3 local, float reach) {
  // The point itself stays at the given local height, 0 for both vehicles, while the trigger's
  // centre is raised 0.9 above it to meet the hero's reach sphere.
  auto& h = childAt(scene, "HandleTrigger", vehicle, local);
  h.setTag("HandleTrigger");
  auto& trigger = h.addComponent<platform::SphereCollider>();
  trigger.setTrigger(true);
  trigger.setRadius(reach);
  trigger.setCenter({0.0f, 0.9f, 0.0f});
  return h;
}

// Takes half extents, as the controller settings store them, and doubles them because the collider
// wants the full size: a half width of 0.9 becomes a box 1.8 wide.
void solidBody(GameObject& vehicle, glm::vec3 half, float centreHeight) {
  auto& box = vehicle.addComponent<platform::BoxCollider>();
  box.setSize(half * 2.0f);
  box.setCenter({0.0f, centreHeight, 0.0f});
  // Kinematic: moved by its controller, a solid for everything else.
  vehicle.addComponent<platform::RigidBody>().setKinematic(true);
}

platform::VehicleCameraSettings carViews() {
  platform::VehicleCameraSettings s;
  s.distance = 7.5f, s.height = 2.8f, s.angle = 6.0f;
  s.views = {{12.0f, 5.0f, 12.0f}, {4.5f, 1.9f, 2.0f}};
  return s;
}

platform::VehicleSettings carSettings(const platform::CarLook& look) {
  platform::VehicleSettings s;
  s.halfExtents = {look.width * 0.5f, look.height * 0.5f, look.length * 0.5f};
  s.boxHeight = look.height * 0.5f + 0.02f;
  s.wheelBase = look.length * 0.6f;
  return s;
}

// A square centred on the origin, the two minimum values first and then the two maximum ones,
// ending 3 units inside the end of the avenues. Cars and bikes share it.
glm::vec4 mapLimits() {
  const float edge = CityLayout::kAvenueEnd - 3.0f;
  return {-edge, -edge, edge, edge};
}

// The car is placed before equipCar runs, but the order does not matter for its parts: they are
// children set in local coordinates and move with it.
GameObject& parkedCar(Scene& scene, GameObject& parent, glm::vec3 at, float yaw, glm::vec3 paint) {
  auto& car = scene.createObject("ParkedCar", &parent);
  car.setPosition(at);
  car.setEulerAngles({0.0f, yaw, 0.0f});
  auto& visual = car.addComponent<platform::CarVisual>(platform::CarLook::forBody(platform::CarBody::Sedan, paint));
  equipCar(scene, car, visual);
  return car;
}

GameObject& bike(Scene& scene, GameObject& parent, glm::vec3 at, float yaw) {
  auto& b = scene.createObject("Bike", &parent);
  b.setPosition(at);
  b.setEulerAngles({0.0f, yaw, 0.0f});
  equipBike(scene, b, b.addComponent<platform::BikeVisual>(platform::palette::kCarBlue));
  return b;
}

/// The vehicles a level file parks; where it parks none, behind the level car in its parking
/// lane: another car, then a bike.
void parkBesideStarts(Scene& scene, GamePlayScript& gameplay, const std::vector<LevelData>& levels) {
  // Spawn points and level objects are paired by index and the shorter list ends the loop. The
  // levels list may be shorter still; the starts beyond it get the default pair.
  for (size_t i = 0; i < gameplay.CarSpawnPoints.size() && i < gameplay.LevelsObject.size(); ++i) {
    const GameObject& spawn = *gameplay.CarSpawnPoints[i];
    GameObject& level = *gameplay.LevelsObject[i];
    // What counts is whether the level has a list, not whether the list holds anything: an empty
    // one parks nothing and still skips the default pair.
    if (i < levels.size() && levels[i].parked) {
      for (const ParkedVehicle& v : *levels[i].parked) {
        if (v.kind == ParkedVehicle::Kind::Car) parkedCar(scene, level, v.place.position, v.place.yaw, platform::palette::kCarBlue);
        else bike(scene, level, v.place.position, v.place.yaw);
      }
      continue;
    }
    // Backwards along the spawn's own heading, so the row follows the lane whichever way the start
    // faces. The car's centre is 8 m back and the bike's 13.5 m, leaving 5.5 m between the two
    // centres for half of each vehicle and a gap.
    const glm::vec3 back = -spawn.forward();
    const float yaw = spawn.eulerAngles().y;
    parkedCar(scene, level, spawn.position() + back * 8.0f, yaw, platform::palette::kCarBlue);
    bike(scene, level, spawn.position() + back * 13.5f, yaw);
  }
}

/// The on-foot camera orbits a rig that stands on the hero; dragging turns the rig's pivot.
void buildOnFootCamera(Scene& scene, GameObject& mainCamera, GameObject& hero) {
  // Three links in a chain: the rig targets the hero, the pivot is a child of the rig, and the
  // main camera follows the pivot. CameraSmoothRotation is given the pivot, not the real camera,
  // as its playerCamera, so a drag turns the pivot and the camera comes along through its follow
  // script.
  auto& rig = scene.createObject("PlayerCameraRig");
  rig.addComponent<platform::CameraRig>().target = &hero;
  auto& pivot = scene.createObject("PlayerCameraPivot", &rig);
  auto& turn = pivot.addComponent<CameraSmoothRotation>();
  turn.playerCamera = &pivot;
  turn.useLimits = false;
  turn.rotationSpeed = 1.0f;
  if (auto* follow = mainCamera.getComponent<CameraSmoothFollow>()) follow->target = &pivot;
}

// Adds the follow script and the listener switched off, so a freshly built scene starts with
// neither running. buildVehicles fetches the follow script from this object right afterwards, so
// this has to run first.
void buildVehicleCamera(GameObject& vehicleCamera) {
  auto& follow = vehicleCamera.addComponent<platform::VehicleCamera>();
  follow.setEnabled(false);
  vehicleCamera.addComponent<platform::AudioListener>().setEnabled(false);
  if (auto* camera = vehicleCamera.getComponent<platform::Camera>()) camera->depth = 1.0f;
}

// Image, caption and HoldButton share one object tree: the component sits on the image's object,
// and the caption fills it as a child.
platform::HoldButton& holdButton(Scene& scene, const char* name, GameObject& parent, const ui::Place& place,
                                 const char* caption) {
  auto& image = ui::image(scene, name, parent, place, kButton);
  ui::label(scene, std::string(name) + "Caption", image.gameObject(), ui::kFill, caption, 30);
  return image.gameObject().addComponent<platform::HoldButton>();
}

/// The control hub with its buttons, and the touch controls round them: the get-in button on
/// foot; the pedals, the steering, the camera button and the get-out button when seated.
void buildControlHub(Scene& scene, GamePlayScript& gameplay, GameObject& hero, platform::VehicleCamera& camera) {
  auto& object = scene.createObject("ControlHub");
  auto& hub = object.addComponent<platform::ControlHub>();
  auto& buttons = object.addComponent<ControlHubButtons>();
  buttons.gamePlayScript = &gameplay;
  // Without a GamePlayUI object the hub and its button handlers still exist, but no touch controls
  // are made and the hub's button pointers are not set here.
  GameObject* controls = scene.find("GamePlayUI");
  if (!controls) return;
  auto& touch = object.addComponent<TouchDrivingControls>();
  // The boarding component is looked up on the hero, so buildHero must have run before this.
  touch.boarding = hero.getComponent<DriveVehicle>();

  auto& onFoot = ui::element(scene, "OnFootControls", *controls, ui::kFill);
  // Capturing buttons by reference binds to the component itself, not to the local name, so the
  // callback stays valid after this function returns for as long as the component exists. The same
  // goes for camera in the view button.
  hub.getInButton = &ui::button(scene, "GetInButton", onFoot, {{1.0f, 0.0f}, {-130, 250}, {210, 90}}, "Get In",
                                kButton, [&buttons] { buttons.GetInButton_OnClick(); })
                         .gameObject();
  // Hidden in its own right, besides the hidden group around it: showing the on-foot group alone
  // does not bring this button up.
  hub.getInButton->setActive(false);

  auto& driving = ui::element(scene, "DrivingControls", *controls, ui::kFill);
  hub.getOutButton = &ui::button(scene, "GetOutButton", driving, {{1.0f, 0.0f}, {-130, 400}, {210, 90}}, "Get Out",
                                 kButton, [&buttons] { buttons.GetOutButton_OnClick(); })
                          .gameObject();
  ui::button(scene, "CameraViewButton", driving, {{1.0f, 0.0f}, {-130, 520}, {210, 80}}, "View", kButton,
             [&camera] { camera.nextView(); });
  // The pedals hang from the bottom right corner, hence the negative x, and the steering from the
  // bottom left. Centres 180 apart with widths of 150 leave 30 units between the pedals; the
  // steering buttons, 190 apart and 160 wide, also have 30 between them. Keep a gap when resizing,
  // or presses overlap.
  touch.accelerator = &holdButton(scene, "AcceleratorPedal", driving, {{1.0f, 0.0f}, {-110, 150}, {150, 220}}, "GO");
  touch.brake = &holdButton(scene, "BrakePedal", driving, {{1.0f, 0.0f}, {-290, 120}, {150, 160}}, "STOP");
  touch.steerLeft = &holdButton(scene, "SteerLeftButton", driving, {{0.0f, 0.0f}, {110, 130}, {160, 160}}, "<");
  touch.steerRight = &holdButton(scene, "SteerRightButton", driving, {{0.0f, 0.0f}, {300, 130}, {160, 160}}, ">");

  // The hint is a child of GamePlayUI rather than of either group, so it can be shown whichever
  // group is active. Its text starts empty.
  auto& hint = ui::label(scene, "KeyHint", *controls, {{0.5f, 0.0f}, {0, 60}, {900, 44}}, "", 30);
  touch.onFootControls = &onFoot;
  touch.drivingControls = &driving;
  touch.keyHint = &hint.gameObject();
  touch.getInButton = hub.getInButton;
  // Both groups and the hint start hidden; the touch component has received pointers to all three,
  // so it can switch them later.
  onFoot.setActive(false);
  driving.setActive(false);
  hint.gameObject().setActive(false);
}

}  // namespace

// The visual must already be on the car, since its look and door measurements place all the parts.
// Call this once per car: each call adds another set of components and children.
void equipCar(Scene& scene, GameObject& car, platform::CarVisual& visual) {
  const platform::CarLook& look = visual.look;
  // A door the visual already has is kept. Otherwise an empty object at the hinge stands in as the
  // part that swings, and it must be set before parts.door copies the pointer.
  if (!visual.door) {
    auto& door = scene.createObject("Door", &car);
    door.setLocalPosition(visual.doorHinge());
    visual.door = &door;
  }
  const glm::vec3 hinge = visual.doorHinge();
  auto& parts = car.addComponent<platform::CarParts>();
  parts.door = visual.door;
  // Both points are measured back from the hinge along the door, the handle outside the car and
  // the seat inside. With a door 1.2 long the handle lies 0.9 behind the hinge and the seat 0.66
  // behind it.
  parts.handleTrigger = &handle(scene, car, {hinge.x - 0.7f, 0.0f, hinge.z - visual.doorLength() * 0.75f}, 0.6f);
  parts.sitPoint = &childAt(scene, "SitPoint", car, {-look.width * 0.22f, 0.06f, hinge.z - visual.doorLength() * 0.55f});
  parts.cameraSettings = carViews();
  car.addComponent<platform::TrafficAgent>();
  auto& controller = car.addComponent<platform::CarController>();
  controller.settings = carSettings(look);
  controller.limits = mapLimits();
  controller.openDoorSound = &sound(scene, "OpenDoorSound", car, "carDoorOpen");
  controller.closeDoorSound = &sound(scene, "CloseDoorSound", car, "carDoorClose");
  controller.engineSound = &engineSound(scene, car);
  // Reads the box back from the controller, so it must follow the settings above. That keeps the
  // solid collider and the controller's idea of the car the same size.
  solidBody(car, controller.settings.halfExtents, controller.settings.boxHeight);
}

// Simpler than a car: no door or door sounds, and the controller keeps its default settings, from
// which the collider takes its size. The handle trigger spans x from -1.10 to -0.40, which leaves
// the middle of the bike clear of it.
void equipBike(Scene& scene, GameObject& b, platform::BikeVisual& visual) {
  auto& parts = b.addComponent<platform::BikeParts>();
  parts.handleTrigger = &handle(scene, b, {-0.75f, 0.0f, 0.0f}, 0.35f);
  parts.sitPoint = &childAt(scene, "SitPoint", b, visual.seatPoint());
  parts.cameraSettings.distance = 5.5f, parts.cameraSettings.height = 2.2f, parts.cameraSettings.angle = 6.0f;
  parts.cameraSettings.views = {{9.0f, 4.0f, 12.0f}, {3.5f, 1.6f, 2.0f}};
  b.addComponent<platform::TrafficAgent>();
  auto& controller = b.addComponent<platform::BikeController>();
  controller.limits = mapLimits();
  controller.engineSound = &engineSound(scene, b);
  solidBody(b, controller.settings.halfExtents, controller.settings.boxHeight);
}

// Does nothing at all unless both cameras, the hero and the level car are there, so the steps
// below may dereference them freely.
void buildVehicles(Scene& scene, GamePlayScript& gameplay, const std::vector<LevelData>& levels) {
  GameObject* mainCamera = scene.find("MainCamera");
  GameObject* vehicleCamera = scene.find("VehicleCamera");
  if (!mainCamera || !vehicleCamera || !gameplay.currentHero || !gameplay.car) return;

  buildOnFootCamera(scene, *mainCamera, *gameplay.currentHero);
  buildVehicleCamera(*vehicleCamera);
  auto& manager = scene.createObject("TrafficManager").addComponent<platform::TrafficManager>();
  // Finds the component that buildVehicleCamera has just added, which is why the pointer can be
  // dereferenced for the control hub below.
  manager.vehicleCamera = vehicleCamera->getComponent<platform::VehicleCamera>();
  manager.playerCamera = mainCamera;

  buildHero(*gameplay.currentHero, gameplay, *mainCamera);
  // A level car without a CarVisual is left as it is, and the rest of the scene is still built.
  if (auto* visual = gameplay.car->getComponent<platform::CarVisual>()) equipCar(scene, *gameplay.car, *visual);
  parkBesideStarts(scene, gameplay, levels);
  buildControlHub(scene, gameplay, *gameplay.currentHero, *manager.vehicleCamera);
}

}  // namespace content
