/*
 * Builds the family meals: a zone at a building's door, a chair to sit on, and a wife who carries
 * a tray to the table. buildFamilyMeal places these under one root in the interior's own
 * coordinates and returns the pieces; wire then points the gameplay script at a single meal.
 * Control passes through callbacks set here: the end of her path calls PlaceFood, the sit button
 * calls OnSitChairBtn. buildFamilyContent does this for the city's levels, buildFamilySandbox for
 * a small scene round one restaurant. The hero must exist before wire, and the cameras before
 * lookInto.
 */
#include "content/FamilyContent.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "content/Interiors.h"
#include "content/LevelData.h"
#include "content/UiBuilder.h"
#include "content/VehicleContent.h"
#include "gameplay/GamePlayScript.h"
#include "missions/AnimationPlayerScript.h"
#include "missions/AnimationHandler.h"
#include "missions/ChairSitControllerScript.h"
#include "missions/FoodPointScript.h"
#include "missions/GoHomeDetectorScript.h"
#include "missions/WomenControllerScript.h"
#include "missions/WomenPlaceTrayStateListener.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/Cutaway.h"
#include "platform/kits/PathMover.h"
#include "platform/kits/ThirdPersonLocomotion.h"
#include "gameplay/CameraSmoothFollow.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Figure.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/Palette.h"
#include "state/GameConstants.h"
#include "state/LevelConstants.h"

namespace content {

namespace {

using platform::AnimatorCondition;
using platform::GameObject;
using platform::MeshShape;
using platform::Scene;
namespace pal = platform::palette;

constexpr float kArrowHeight = 3.3f;       // metres: over the door, under the name board
constexpr float kPlaceTraySeconds = 1.6f;  // the wife's tray-placing state
constexpr glm::vec3 kFoodRed = pal::kDressRed * 0.8f + pal::kCarYellow * 0.2f;
constexpr glm::vec3 kFoodGreen = pal::kTreeLeaves * 1.2f;
constexpr glm::vec3 kRoast = pal::kWood * 0.9f + pal::kCarYellow * 0.1f;

void shape(GameObject& o, MeshShape s, glm::vec3 color, glm::vec3 size, glm::vec3 centre) {
  o.addComponent<platform::MeshRenderer>(s, color, size, centre);
}
GameObject& child(GameObject& parent, const std::string& name, glm::vec3 at) {
  auto& o = parent.scene().createObject(name, &parent);
  o.setLocalPosition(at);
  return o;
}
platform::BoxCollider& trigger(GameObject& o, glm::vec3 size, glm::vec3 centre) {
  auto& c = o.addComponent<platform::BoxCollider>();
  c.setTrigger(true);
  c.setSize(size);
  c.setCenter(centre);
  return c;
}

/// A plate with a meal on it, local to `o`.
void plate(GameObject& o, glm::vec3 at, glm::vec3 food) {
  // `at` is the plate's underside: the plate is 0.02 m thick and centred 0.01 m higher.
  shape(o, MeshShape::Cylinder, pal::kShirtWhite, {0.3f, 0.02f, 0.3f}, at + glm::vec3(0, 0.01f, 0));
  shape(o, MeshShape::Sphere, food, {0.17f, 0.07f, 0.15f}, at + glm::vec3(0.03f, 0.04f, 0));
  shape(o, MeshShape::Sphere, kFoodGreen, {0.08f, 0.05f, 0.08f}, at + glm::vec3(-0.07f, 0.04f, 0.04f));
}

/// The food for two on the table: a plate each, a roast on a platter and a salad between them,
/// glasses; hidden until it is served.
GameObject& food(GameObject& table) {
  // Heights count from the table top, where the parent stands. Platter, bowl and glasses are
  // raised by half their own height: a 0.14 m glass is centred at 0.07 m.
  auto& f = child(table, "Food", {0, 0, 0});
  plate(f, {0, 0, -0.28f}, kFoodRed);
  plate(f, {0, 0, 0.28f}, pal::kCarYellow * 0.9f);
  shape(f, MeshShape::Cylinder, pal::kShirtWhite, {0.44f, 0.03f, 0.44f}, {0.36f, 0.015f, 0});
  shape(f, MeshShape::Sphere, kRoast, {0.28f, 0.17f, 0.22f}, {0.36f, 0.1f, 0});
  shape(f, MeshShape::Cylinder, pal::kShirtWhite, {0.28f, 0.09f, 0.28f}, {-0.38f, 0.045f, 0.05f});
  shape(f, MeshShape::Sphere, kFoodGreen, {0.24f, 0.12f, 0.24f}, {-0.38f, 0.1f, 0.05f});
  for (float z : {-0.3f, 0.3f})
    shape(f, MeshShape::Cylinder, pal::kGlass * 1.6f, {0.07f, 0.14f, 0.07f}, {-0.5f, 0.07f, z});
  f.setActive(false);
  return f;
}

/// The tray with the covered dishes, carried in front of her at waist height.
GameObject& tray(GameObject& wife) {
  auto& t = child(wife, "Tray", {0, 1.0f, 0.4f});
  shape(t, MeshShape::Box, pal::kMetal, {0.55f, 0.03f, 0.38f}, {0, 0, 0});
  plate(t, {-0.13f, 0.015f, 0}, kFoodRed);
  plate(t, {0.13f, 0.015f, 0}, pal::kCarYellow * 0.9f);
  t.setActive(false);
  return t;
}

/// Waits, walks while "walk" is set, and puts the tray down when "place" is set; the listener on
/// the tray-placing state lets the parameters go again, and she stands by the table after it.
platform::Animator& wifeAnimator(GameObject& wife) {
  auto& animator = wife.addComponent<platform::Animator>();
  animator.addState({"Idle", 2.0f});
  animator.addState({"walk", 1.0f});
  auto& placing = animator.addState({"place", kPlaceTraySeconds});
  placing.loop = false;
  animator.addBool("walk");
  animator.addBool("place");
  // An empty source state means any state, so she goes to "place" straight from "walk", which has
  // no other way out. A "place" left set would pull her back here after her return to Idle, hence
  // the listener below.
  animator.addTransition({"", "place", {{"place", AnimatorCondition::Mode::IsTrue}}});
  animator.addTransition({"Idle", "walk", {{"walk", AnimatorCondition::Mode::IsTrue}}});
  animator.addTransition({"place", "Idle", {}, 1.0f});
  animator.addStateListener<WomenPlaceTrayStateListener>("place");
  return animator;
}

GameObject& wifeFigure(GameObject& parent, glm::vec3 at) {
  auto& wife = child(parent, "Wife", at);
  wife.setLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));  // towards the dining room
  platform::FigureLook look;
  look.skin = pal::kSkinMedium;
  look.hair = pal::kHairDark;
  look.top = pal::kDressRed;
  look.shirt = pal::kDressRed;
  look.legs = pal::kDressRed;
  look.shoes = pal::kShoes;
  look.dress = true;
  look.height = 1.68f;
  wife.addComponent<platform::Figure>(look);
  return wife;
}

/// Her way from the kitchen to the table; the kitchen door holds still while she passes it.
platform::PathMover& wifePath(GameObject& wife, const Interior& interior, const FamilyData& family) {
  platform::PathMoverSettings settings;
  settings.speed = family.wifeSpeed;
  auto& mover = wife.addComponent<platform::PathMover>(settings);
  platform::WaypointPath path;
  path.name = interior.root->name() + "KitchenToTable";
  // The path runs in world space, while the figure is placed at the first point in local space;
  // the two agree because the meal's root has the interior's position and rotation.
  for (const glm::vec3& p : family.wifePath) path.points.push_back(interior.world(p));
  // Without a kitchen door or a waypoint for it, she walks the same path with no callback. The
  // door must live as long as the mover.
  if (AnimationHandler* door = interior.kitchenDoor; door && family.kitchenDoorAt)
    path.onWaypoint(*family.kitchenDoorAt, [door] { door->PauseAnimation(); });
  mover.setPath(std::move(path));
  return mover;
}

/// A present wrapped in blue with a golden ribbon and bow, standing on the table.
GameObject& gift(GameObject& parent, glm::vec3 at) {
  auto& g = child(parent, "Gift", at);
  constexpr glm::vec3 kSize{0.26f, 0.22f, 0.22f};
  shape(g, MeshShape::Box, pal::kCarBlue * 1.15f, kSize, {0, kSize.y / 2, 0});
  // Each ribbon is 0.01 m larger than the box in two directions, so it stands 0.005 m proud and
  // the surfaces do not flicker.
  shape(g, MeshShape::Box, pal::kUiAccent, {kSize.x + 0.01f, kSize.y + 0.01f, 0.04f}, {0, kSize.y / 2, 0});
  shape(g, MeshShape::Box, pal::kUiAccent, {0.04f, kSize.y + 0.01f, kSize.z + 0.01f}, {0, kSize.y / 2, 0});
  for (float x : {-0.05f, 0.05f}) shape(g, MeshShape::Sphere, pal::kUiAccent, {0.09f, 0.06f, 0.06f}, {x, kSize.y + 0.02f, 0});
  return g;
}

/// The marker over the entrance, seen from down the street: a ring on the pavement, a beam of
/// light and an arrow bobbing over it.
GameObject& entranceEffect(GameObject& parent, glm::vec3 at) {
  auto& effect = child(parent, "EntranceEffect", at);
  shape(effect, MeshShape::Cylinder, pal::kZoneMarker, {2.6f, 0.04f, 2.6f}, {0, 0.05f, 0});
  // Two beams either side of the door, so that they frame it rather than stand in it.
  for (float x : {-1.7f, 1.7f})
    shape(effect, MeshShape::Cylinder, pal::kZoneMarker * 0.9f + pal::kShirtWhite * 0.1f, {0.3f, 16.0f, 0.3f},
          {x, 8.0f, 0.4f});
  auto& arrow = child(effect, "EntranceArrow", {0, kArrowHeight, 0});
  arrow.setLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(1, 0, 0)));
  shape(arrow, MeshShape::Cone, pal::kZoneMarker, {0.8f, 0.9f, 0.8f}, {0, 0, 0});
  auto& clips = arrow.addComponent<platform::ClipAnimation>();
  auto& bob = clips.addClip("EntranceArrowBob", 1.6f);
  bob.loop = true;
  // Swings 0.3 m either way, between 3.0 and 3.6 m. It sets the whole local position, so moving
  // the arrow elsewhere means changing this too. The clip belongs to the arrow whose reference it
  // holds.
  bob.sample = [&arrow](float t) { arrow.setLocalPosition({0, kArrowHeight + 0.3f * std::sin(6.2831853f * t), 0}); };
  return effect;
}

/// The hero's seated pose: the bool "sit" takes him from whatever he does to the state "sit".
void letSit(GameObject& hero) {
  // An Animator already there keeps its states and only gains "sit". Call this once for a hero,
  // after his own animator is set up, since state and parameter are added without a check.
  auto* animator = hero.getComponent<platform::Animator>();
  if (!animator) {
    animator = &hero.addComponent<platform::Animator>();
    animator->addState({"Idle", 2.0f});
  }
  animator->addState({"sit", 2.0f});
  animator->addBool("sit");
  animator->addTransition({"", "sit", {{"sit", AnimatorCondition::Mode::IsTrue}}});
}

// Made once for a scene and handed to every meal's chair zone. The click handler holds `gameplay`
// by reference, so the script must outlive the button.
GameObject& sitButton(Scene& scene, GameObject& parent, GamePlayScript& gameplay) {
  auto& button = ui::button(scene, "SitChairButton", parent, {{0.5f, 0.0f}, {0, 150}, {240, 84}}, "Sit",
                            platform::rgba32(62, 160, 92), [&gameplay] { gameplay.OnSitChairBtn(); });
  button.gameObject().setActive(false);  // the chair zone shows it
  return button.gameObject();
}

// Cameras are found by name and missing ones are left out. The list is added to without being
// cleared, so call this once for each interior.
void lookInto(const Interior& interior, Scene& scene, GameObject* hero) {
  interior.cutaway->target = hero;
  for (const char* camera : {"MainCamera", "VehicleCamera"})
    if (GameObject* found = scene.find(camera)) interior.cutaway->cameras.push_back(found);
}

/// The gameplay controller's fields of the sit steps.
void wire(GamePlayScript& gameplay, const FamilyMeal& meal, GameObject& hero, GameObject& button) {
  letSit(hero);
  gameplay.sitChairBtn = &button;
  gameplay.Player = &hero;
  gameplay.sitpoint = meal.sitpoint;
  gameplay.Female = meal.wife;
  gameplay.level2Contoller = meal.entrance;
}

}  // namespace

// Needs at least one point in `family.wifePath`, as the first one places the wife. `meal.gift` is
// set only for a family with a gift. The gameplay script is left alone here; wire connects the
// chosen meal.
FamilyMeal buildFamilyMeal(Scene& scene, GameObject& parent, const Interior& interior, const FamilyData& family,
                           GameObject& button) {
  FamilyMeal meal;
  auto& root = scene.createObject(interior.root->name() + "Meal", &parent);
  // With the interior's pose on the root, the children below can use its local coordinates as they
  // stand, wherever the level's root is.
  root.setPosition(interior.root->position());
  root.setRotation(interior.root->rotation());
  meal.root = &root;

  auto& zone = child(root, "EntranceZone", interior.doorway);
  trigger(zone, {family.doorZone.x, 2.4f, family.doorZone.y}, {0, 1.2f, 0});
  auto& entrance = zone.addComponent<AnimationPlayerScript>();
  entrance.doorOpeningAnimation = interior.door;
  // The interior's -z side is outdoors, so the marker stands 0.6 m further out than the approach
  // point.
  entrance.enterypointParticle = &entranceEffect(root, interior.approach + glm::vec3(0, 0, -0.6f));
  entrance.RestuarentPoint = &child(root, "RestuarentPoint", interior.approach);
  meal.entrance = &entrance;
  if (interior.isHome) zone.addComponent<GoHomeDetectorScript>();

  // The chair's marker and zone lie on the side the diner comes from, behind his chair.
  const InteriorSeat& seat = family.seat;
  // Yaw 0 looks along +z, and offsets turned by `facing` go round with the chair: at yaw 90 the
  // marker's (0, 0.05, -0.5) becomes (-0.5, 0.05, 0), half a metre behind a diner who looks along
  // +x.
  const glm::quat facing = glm::angleAxis(glm::radians(seat.yawDegrees), glm::vec3(0, 1, 0));
  auto& marker = child(root, "SitOnChairPoint", seat.position + facing * glm::vec3(0, 0.05f, -0.5f));
  shape(marker, MeshShape::Cylinder, pal::kZoneMarker, {0.9f, 0.03f, 0.9f}, {0, 0, 0});
  entrance.sitOnChairPoint = &marker;
  auto& chairZone = child(root, "ChairZone", seat.position + facing * glm::vec3(0, 0, -0.4f));
  // Wide enough to cover the whole marker: centred 0.4 m behind the seat, at yaw 0 it runs from
  // 1.1 m behind it to 0.3 m in front.
  trigger(chairZone, {1.4f, 2.0f, 1.4f}, {0, 1.0f, 0});
  meal.chair = &chairZone.addComponent<ChairSitControllerScript>();
  meal.chair->eatbtn = &button;
  meal.sitpoint = &child(root, "SitPoint", seat.position);
  meal.sitpoint->setLocalRotation(facing);

  auto& foodPoint = child(root, "FoodPoint", seat.tableTop);
  foodPoint.addComponent<FoodPointScript>();
  if (family.gift) meal.gift = &gift(root, *family.gift);

  auto& wife = wifeFigure(root, family.wifePath.front());
  auto& cook = wife.addComponent<WomenControllerScript>();
  cook.animator = &wifeAnimator(wife);
  // The dishes exist twice, on the tray and on the table, both hidden at first; the controller is
  // given the two.
  cook.FoodHand = &tray(wife);
  cook.Food = &food(foodPoint);
  cook.sp = &wifePath(wife, interior, family);
  // Serving starts on arrival, not after a set time, so another `wifeSpeed` needs no change here.
  // Mover and controller sit on the same figure.
  cook.sp->addEndListener([&cook] { cook.PlaceFood(); });
  meal.wife = &wife;
  return meal;
}

/// The scene's light for an evening meal: a low sun, warm, under a dusky sky, the fog closer.
void eveningLight(Scene& scene) {
  GameObject* o = scene.find("Environment");
  auto* env = o ? o->getComponent<platform::Environment>() : nullptr;
  if (!env) return;
  // The vector points the way the light travels, so y is negative: about -0.44 once normalised, a
  // sun some 26 degrees above the horizon.
  env->sunDirection = glm::normalize(glm::vec3(-0.8f, -0.42f, 0.3f));
  env->sunColor = {1.0f, 0.74f, 0.5f};
  env->skyColor = {0.45f, 0.5f, 0.72f};
  env->horizonColor = {0.96f, 0.72f, 0.56f};
  env->groundColor = {0.38f, 0.32f, 0.31f};
  env->fogStart = 50.0f;
  env->fogEnd = 230.0f;
}

void buildFamilyContent(Scene& scene, GamePlayScript& gameplay, const std::vector<LevelData>& levels) {
  const CityInteriors interiors = buildCityInteriors(scene);
  lookInto(interiors.restaurant, scene, gameplay.currentHero);
  lookInto(interiors.home, scene, gameplay.currentHero);
  GameObject* controls = scene.find("GamePlayUI");
  if (!controls || !gameplay.currentHero) return;
  GameObject& button = sitButton(scene, *controls, gameplay);
  // Each family level's meal under its own root; the controller's sit steps serve the one played
  // (or, in a level without one, the first).
  const size_t played = size_t(std::clamp(GameConstants::levelNo, 1, LevelConstants::kLevelCount) - 1);
  std::optional<FamilyMeal> served;
  for (size_t i = 0; i < levels.size() && i < gameplay.LevelsObject.size(); ++i) {
    if (!levels[i].family || !gameplay.LevelsObject[i]) continue;
    const FamilyData& family = *levels[i].family;
    const Interior& in = family.building == InteriorKind::Home ? interiors.home : interiors.restaurant;
    const FamilyMeal meal = buildFamilyMeal(scene, *gameplay.LevelsObject[i], in, family, button);
    // The first meal is kept until the played level's replaces it. With meals at indices 1 and 4,
    // playing index 4 ends with 4, while playing index 2 keeps 1.
    if (i == played || !served) served = meal;
    // The levels share one Environment, so only the level being played may change the light.
    if (i == played && family.evening) eveningLight(scene);
  }
  // Done after the loop, so that the hero gains the sit state once, however many meals were built.
  if (served) wire(gameplay, *served, *gameplay.currentHero, button);
}

void buildFamilySandbox(Scene& scene) {
  scene.createObject("Environment").addComponent<platform::Environment>();
  auto& ground = scene.createObject("Ground");
  shape(ground, MeshShape::Box, pal::kGrass, {120, 0.02f, 120}, {0, -0.01f, 0});
  shape(ground, MeshShape::Box, pal::kSidewalk, {30, 0.02f, 8}, {0, 0.005f, -11});

  auto& gameplay = scene.createObject("GamePlayScript").addComponent<GamePlayScript>();
  auto& canvas = ui::canvas(scene, "SandboxUI", 5).gameObject();
  auto& prompt = ui::image(scene, "PromptDialog", canvas, {{0.5f, 1.0f}, {0, -120}, {760, 84}},
                           platform::rgba32(40, 46, 60, 235))
                     .gameObject();
  gameplay.promptext = &ui::label(scene, "PromptText", prompt, ui::kFill, "", 34);
  prompt.setActive(false);
  gameplay.promptdialog = &prompt;

  // At the origin and unturned, local and world axes agree, so the hero's offset of -4 in z below
  // puts him outdoors before the entrance.
  const Interior restaurant = buildRestaurant(scene, nullptr, {0, 0, 0}, 0);
  auto& hero = scene.createObject("Hero");
  hero.setTag("Player");
  hero.setPosition(restaurant.world(restaurant.approach) + glm::vec3(0, 0, -4));
  platform::FigureLook look;
  look.sunglasses = true;
  hero.addComponent<platform::Figure>(look);
  // Has to come before wire, or letSit would find no Animator and add a bare one of its own.
  addHeroAnimator(hero);
  addHeroBody(hero);
  gameplay.currentHero = &hero;

  auto& camera = scene.createObject("MainCamera");
  hero.addComponent<platform::ThirdPersonLocomotion>().camera = &camera;
  camera.addComponent<platform::Camera>();
  auto& follow = camera.addComponent<CameraSmoothFollow>();
  follow.target = &hero;
  follow.distance = 6.0f;
  follow.height = 3.0f;
  follow.rotationDamping = 3.0f;
  follow.heightDamping = 2.0f;
  // The same 6 m back and 3 m up as the follow settings above, so the view starts where it
  // belongs.
  camera.setPosition(hero.position() + glm::vec3(0, 3, -6));
  camera.lookAt(hero.position() + glm::vec3(0, 1.5f, 0));
  // Needs MainCamera to exist already; this scene creates no VehicleCamera, so that name is
  // skipped.
  lookInto(restaurant, scene, &hero);

  auto& level = scene.createObject("FamilyLevel");
  GameObject& button = sitButton(scene, canvas, gameplay);
  wire(gameplay, buildFamilyMeal(scene, level, restaurant, familyIn(InteriorKind::Restaurant), button), hero, button);
}

}  // namespace content
