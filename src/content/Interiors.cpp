/*
 * Builds the restaurant and the family home from coloured boxes and simple shapes, in metres, with
 * each building's origin on the ground at its middle and its door in the -Z wall. Both builders
 * take the same path: root, cut-away, floor, walls, front door, roof, then furniture; the walls
 * have to come before the door, which is hung on the front one. interiorPlan derives the seats
 * from the same table positions that place the furniture, so walking and sitting agree with what
 * is drawn. buildCityInteriors puts one building of each kind at its landmark.
 */
#include "content/Interiors.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/City.h"
#include "content/Landmarks.h"
#include "missions/AnimationHandler.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/Cutaway.h"
#include "platform/physics/BoxCollider.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/Palette.h"

namespace content {

namespace {

using platform::GameObject;
using platform::MeshShape;
using platform::Scene;
namespace pal = platform::palette;

// The walls are centred on the planes at halfWidth and halfDepth, so half of this lies on either
// side; interiorPlan takes that half off to get the clear room.
constexpr float kWallThickness = 0.25f;
constexpr float kDoorHalfWidth = 0.9f;  // metres either side of the doorway's middle
constexpr float kDoorHeight = 2.5f;
constexpr float kDoorOpenDegrees = 95.0f;
constexpr float kDoorSeconds = 1.0f;
// Top of the floor slab. Furniture is placed from y = 0, so its feet stand 4 cm deep in the slab.
constexpr float kFloorTop = 0.04f;

// Colours mixed from the palette.
constexpr glm::vec3 kBrick = pal::kBuildingTerracotta * 0.7f + pal::kRoof * 0.3f;
constexpr glm::vec3 kTrim = pal::kBuildingCream;
// The weights of a mix add up to 1, which keeps its brightness between those of its parts; a
// single factor below 1, as for the woods, only darkens.
constexpr glm::vec3 kPlaster = pal::kBuildingCream * 0.9f + pal::kBuildingWhite * 0.1f;
constexpr glm::vec3 kFloorWood = pal::kWood * 0.85f;
constexpr glm::vec3 kDarkWood = pal::kWood * 0.55f;
constexpr glm::vec3 kCloth = pal::kShirtWhite;
constexpr glm::vec3 kSteel = pal::kMetal * 0.8f;
constexpr glm::vec3 kLeaf = pal::kTreeLeaves;

// A positive angle turns +Z towards +X: yaw(90) takes local +Z to +X and local +X to -Z. The side
// walls and both doors depend on this sense.
glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// Adds a renderer and nothing that collides; one object can carry many. What should stop a body
// also needs solid().
void box(GameObject& o, glm::vec3 color, glm::vec3 size, glm::vec3 centre) {
  o.addComponent<platform::MeshRenderer>(MeshShape::Box, color, size, centre);
}
void shape(GameObject& o, MeshShape s, glm::vec3 color, glm::vec3 size, glm::vec3 centre) {
  o.addComponent<platform::MeshRenderer>(s, color, size, centre);
}
void solid(GameObject& o, glm::vec3 size, glm::vec3 centre) {
  auto& c = o.addComponent<platform::BoxCollider>();
  c.setSize(size);
  c.setCenter(centre);
}
// Position and turn are relative to the parent, unlike buildingRoot, which sets them in the world.
GameObject& child(GameObject& parent, const char* name, glm::vec3 at, float yawDegrees = 0.0f) {
  auto& o = parent.scene().createObject(name, &parent);
  o.setLocalPosition(at);
  o.setLocalRotation(yaw(yawDegrees));
  return o;
}

/// What the outside of a building looks like.
struct Shell {
  // Half sizes are measured to the middle of the walls, and height to their top, where the roof
  // begins.
  float halfWidth, halfDepth, height;
  glm::vec3 outside, inside, glass;
};

/// A solid wall piece on `wall`, seen from outside and inside: the outer skin in the building's
/// colour, the inner in plaster. `size` and `centre` in the wall's local space (x along it).
void wallPiece(GameObject& wall, const Shell& s, glm::vec3 size, glm::vec3 centre, float outwardZ) {
  // outwardZ is +1 or -1, the side of the wall's local z that faces outdoors. With a thickness of
  // 0.25 and outwardZ = -1 the outer skin is centred at z = -0.0625 and the inner at +0.0625, each
  // 0.125 thick, meeting in the middle. One collider covers both.
  box(wall, s.outside, {size.x, size.y, size.z * 0.5f}, centre + glm::vec3(0, 0, outwardZ * size.z * 0.25f));
  box(wall, s.inside, {size.x, size.y, size.z * 0.5f}, centre - glm::vec3(0, 0, outwardZ * size.z * 0.25f));
  solid(wall, size, centre);
}

/// Windows along a wall between `from` and `to` (along its x), standing out of its outer face.
void windows(GameObject& wall, const Shell& s, float from, float to, float outwardZ) {
  const float width = 1.6f, gap = 1.2f;
  // x is a window's middle, and half a gap is kept free at both ends; the 0.01 absorbs rounding.
  // On the home's front, from 1.5 to 6, the first middle is 2.9; the next, 5.7, would end at 6.5,
  // beyond the limit of 5.41, so one window fits. A stretch that is too short gets none.
  for (float x = from + gap / 2 + width / 2; x + width / 2 <= to - gap / 2 + 0.01f; x += width + gap) {
    // Heights are given above the ground and lowered by half the wall's height, because a wall's
    // origin is at its mid height. The glass is laid on the outer face; no hole is cut.
    box(wall, s.glass, {width, 1.5f, 0.06f}, {x, 1.85f - s.height / 2, outwardZ * (kWallThickness / 2 + 0.02f)});
    box(wall, kTrim, {width + 0.2f, 0.12f, 0.12f}, {x, 1.05f - s.height / 2, outwardZ * (kWallThickness / 2 + 0.05f)});
  }
}

/// The four walls, the front one with the doorway in its middle; each wall is one object the
/// cut-away can open, placed on its own plane.
void walls(GameObject& root, const Shell& s, platform::Cutaway& cutaway) {
  const float h = s.height, hw = s.halfWidth, hd = s.halfDepth, t = kWallThickness;
  auto& front = child(root, "FrontWall", {0, h / 2, -hd});
  // Width of the wall on each side of the doorway. For the home it is 6 - 0.9 = 5.1, and the piece
  // is centred at 3.45, so it runs from 0.9 to 6.
  const float side = hw - kDoorHalfWidth;
  for (float sign : {-1.0f, 1.0f}) {
    wallPiece(front, s, {side, h, t}, {sign * (kDoorHalfWidth + side / 2), 0, 0}, -1);
    windows(front, s, sign < 0 ? -hw : kDoorHalfWidth + 0.6f, sign < 0 ? -kDoorHalfWidth - 0.6f : hw, -1);
  }
  // The piece above the doorway. With the home's height of 3 it is 0.5 high and centred at 1.25 in
  // the wall's space, 2.75 above the ground, so its collider leaves the opening below 2.5 free.
  wallPiece(front, s, {2 * kDoorHalfWidth, h - kDoorHeight, t}, {0, kDoorHeight + (h - kDoorHeight) / 2 - h / 2, 0}, -1);
  box(front, kTrim, {2 * kDoorHalfWidth + 0.4f, 0.2f, t + 0.1f}, {0, kDoorHeight - h / 2, 0});  // the door frame's head
  cutaway.walls.push_back({&front, {0, 0, -1}});

  auto& back = child(root, "BackWall", {0, h / 2, hd});
  // Longer by one thickness so that it closes both back corners; the side walls are shorter by one
  // thickness to fit between front and back.
  wallPiece(back, s, {2 * hw + t, h, t}, {0, 0, 0}, 1);
  cutaway.walls.push_back({&back, {0, 0, 1}});

  for (float sign : {-1.0f, 1.0f}) {
    auto& wall = child(root, sign < 0 ? "LeftWall" : "RightWall", {sign * hw, h / 2, 0}, 90);
    // Turned a quarter: the wall's x runs along the building's -z, its z along +x.
    wallPiece(wall, s, {2 * hd - t, h, t}, {0, 0, 0}, sign);
    windows(wall, s, -hd + 0.5f, hd - 0.5f, sign);
    // The direction is the outward one in the building's axes, not in those of the turned wall.
    cutaway.walls.push_back({&wall, {sign, 0, 0}});
  }
  cutaway.interiorCentre = {0, h / 2, 0};
  cutaway.interiorHalfSize = {hw, h / 2, hd};
}

/// The front door, hinged at the doorway's left post; its clip "door2" swings it inwards. It
/// belongs to the front wall, so that it opens to the camera with the wall.
platform::ClipAnimation& frontDoor(GameObject& root, const Shell& s) {
  // walls() must have run on this root: the front wall is found by name and used at once. Its
  // origin is at mid height, so minus half the height brings the hinge down to the ground.
  auto& hinge = child(*root.findChild("FrontWall"), "FrontDoor", {-kDoorHalfWidth, -s.height / 2, 0});
  const float width = 2 * kDoorHalfWidth;
  // The leaf starts at the hinge's origin and reaches along +x, so turning the hinge swings it
  // round its post. It is 5 cm smaller than the opening each way. The door is drawn only and has
  // no collider.
  box(hinge, kDarkWood, {width - 0.05f, kDoorHeight - 0.05f, 0.08f}, {width / 2, kDoorHeight / 2, 0});
  box(hinge, s.glass, {width * 0.6f, 1.0f, 0.1f}, {width / 2, 1.6f, 0});
  box(hinge, pal::kMetal, {0.1f, 0.1f, 0.2f}, {width - 0.2f, 1.05f, 0});
  auto& clips = hinge.addComponent<platform::ClipAnimation>();
  // The door stays shut until something plays the clip.
  clips.playAutomatically = false;
  auto& open = clips.addClip("door2", kDoorSeconds);
  // A negative turn takes the leaf from +x towards +z, into the room. At t = 1 its free edge, 1.8
  // m from the hinge, has moved from (1.8, 0) to about (-0.16, 1.79) in x and z.
  open.sample = [&hinge](float t) { hinge.setLocalRotation(yaw(-kDoorOpenDegrees * t)); };
  return clips;
}

// Draws the floor slab and the step outside; what covers the building comes from restaurantRoof or
// homeRoof. Neither piece has a collider.
void floorAndCeiling(GameObject& root, const Shell& s, glm::vec3 floor) {
  box(root, floor, {2 * s.halfWidth, kFloorTop, 2 * s.halfDepth}, {0, kFloorTop / 2, 0});
  // A step of paving before the door.
  box(root, pal::kSidewalk * 0.9f, {2 * kDoorHalfWidth + 1.2f, 0.06f, 1.2f}, {0, 0.03f, -s.halfDepth - 0.6f});
}

constexpr float kTableTop = 0.78f;  // height of a table's top, the cloth on it
constexpr float kChairOut = 0.8f;   // a table's middle to each of its chairs

// At yaw 0 the sitter faces +Z. The legs end at 0.42, exactly where the underside of the seat
// begins.
void chair(GameObject& parent, glm::vec3 at, float yawDegrees) {
  auto& c = child(parent, "Chair", at, yawDegrees);
  box(c, kDarkWood, {0.46f, 0.06f, 0.46f}, {0, 0.45f, 0});
  box(c, kDarkWood, {0.46f, 0.52f, 0.06f}, {0, 0.74f, -0.2f});  // the back, behind the sitter
  for (float x : {-0.19f, 0.19f})
    for (float z : {-0.19f, 0.19f}) box(c, kDarkWood, {0.05f, 0.42f, 0.05f}, {x, 0.21f, z});
}

/// A table for two with a cloth, its chairs on its -Z and +Z sides facing it.
void table(GameObject& parent, glm::vec3 at, glm::vec3 cloth) {
  auto& t = child(parent, "Table", at);
  // The cloth's upper face is at 0.775, just under kTableTop, so a thing set down at that height
  // rests on it. Change the two together.
  box(t, cloth, {1.3f, 0.05f, 0.9f}, {0, 0.75f, 0});
  // The hanging edge is 2 cm larger than the top, so that their side faces do not coincide and
  // flicker.
  box(t, cloth * 0.9f, {1.32f, 0.18f, 0.92f}, {0, 0.66f, 0});
  shape(t, MeshShape::Cylinder, kDarkWood, {0.12f, 0.7f, 0.12f}, {0, 0.37f, 0});
  shape(t, MeshShape::Cylinder, kDarkWood, {0.6f, 0.04f, 0.6f}, {0, 0.02f, 0});
  shape(t, MeshShape::Cylinder, pal::kUiAccent, {0.08f, 0.16f, 0.08f}, {0.4f, 0.86f, 0.2f});  // a candle
  // The chairs are children of the parent, not of the table. seatsAt repeats these offsets and
  // angles, so a change here has to be made there too.
  chair(parent, at + glm::vec3(0, 0, -kChairOut), 0);
  chair(parent, at + glm::vec3(0, 0, kChairOut), 180);
}

void plant(GameObject& parent, glm::vec3 at) {
  auto& p = child(parent, "Plant", at);
  shape(p, MeshShape::Cylinder, pal::kBuildingTerracotta, {0.5f, 0.5f, 0.5f}, {0, 0.25f, 0});
  // The crown reaches from 0.45 to 1.55 and so dips 5 cm into the pot, leaving no gap between
  // them.
  shape(p, MeshShape::Sphere, kLeaf, {0.9f, 1.1f, 0.9f}, {0, 1.0f, 0});
}

platform::Cutaway& cutawayOn(GameObject& root) { return root.addComponent<platform::Cutaway>(); }

// Position and turn are set in the world, even when there is a parent.
GameObject& buildingRoot(Scene& scene, GameObject* parent, const char* name, glm::vec3 at, float yawDegrees) {
  auto& root = scene.createObject(name, parent);
  root.setPosition(at);
  root.setRotation(yaw(yawDegrees));
  return root;
}

// ---- The restaurant ----------------------------------------------------------------------

constexpr Shell kRestaurantShell{kRestaurantHalfWidth, kRestaurantHalfDepth, 3.6f, kBrick, kPlaster, pal::kWindow * 0.9f};
// The partition, the swinging door and the second point of the kitchen path all lie on this line
// as well.
constexpr float kKitchenLine = 4.2f;  // z of the counter and the kitchen's partition

void restaurantRoof(GameObject& root, platform::Cutaway& cutaway) {
  const Shell& s = kRestaurantShell;
  // Its origin is at the top of the walls, so the awning at -0.75 hangs 2.85 above the ground.
  // Board and awning belong to this one object and open with the roof.
  auto& roof = child(root, "Roof", {0, s.height, 0});
  box(roof, pal::kRoof, {2 * s.halfWidth + 0.5f, 0.3f, 2 * s.halfDepth + 0.5f}, {0, 0.15f, 0});
  box(roof, kTrim, {2 * s.halfWidth + 0.7f, 0.5f, 0.3f}, {0, 0.45f, -s.halfDepth - 0.2f});
  // The name board over the door and a striped awning along the front.
  box(roof, pal::kUiPanel, {7.0f, 1.3f, 0.3f}, {0, 1.25f, -s.halfDepth - 0.3f});
  box(roof, pal::kUiAccent, {6.4f, 0.35f, 0.34f}, {0, 1.35f, -s.halfDepth - 0.3f});
  // Nine stripes share the full width; the even ones are red, so red is at both ends.
  for (int k = 0; k < 9; ++k)
    box(roof, k % 2 ? kCloth : pal::kDressRed, {2 * s.halfWidth / 9, 0.12f, 1.3f},
        {-s.halfWidth + (float(k) + 0.5f) * 2 * s.halfWidth / 9, -0.75f, -s.halfDepth - 0.65f});
  cutaway.roof.push_back(&roof);
}

/// The kitchen behind the counter, and its swinging door that stands still while it is held.
AnimationHandler& restaurantKitchen(GameObject& root) {
  const Shell& s = kRestaurantShell;
  // Runs from x = -6.0 to 4.5, exactly the opening that the partition leaves for it; move one and
  // the other has to follow.
  auto& counter = child(root, "Counter", {-0.75f, 0, kKitchenLine});
  box(counter, kDarkWood, {10.5f, 1.05f, 0.7f}, {0, 0.52f, 0});
  box(counter, pal::kBuildingWhite, {10.7f, 0.06f, 0.9f}, {0, 1.08f, 0});
  shape(counter, MeshShape::Cylinder, kSteel, {0.35f, 0.45f, 0.35f}, {3.8f, 1.33f, 0});  // the coffee machine
  for (float x : {-4.0f, -2.5f, -1.0f, 0.5f}) shape(counter, MeshShape::Cylinder, kSteel, {0.36f, 0.7f, 0.36f}, {x, 0.35f, -0.75f});
  solid(counter, {10.5f, 1.1f, 0.7f}, {0, 0.55f, 0});

  auto& partition = child(root, "KitchenWall", {0, 0, kKitchenLine});
  // Three pieces from floor to roof. The openings between them are -6.0 to 4.5 for the counter and
  // 5.5 to 7.5 for the swinging door.
  for (auto [x0, x1] : {std::pair{-s.halfWidth, -6.0f}, std::pair{4.5f, 5.5f}, std::pair{7.5f, s.halfWidth}}) {
    box(partition, kPlaster, {x1 - x0, s.height, 0.2f}, {(x0 + x1) / 2, s.height / 2, 0});
    solid(partition, {x1 - x0, s.height, 0.2f}, {(x0 + x1) / 2, s.height / 2, 0});
  }
  // Closes the space over the door, from 2.3 up to the roof; it is drawn only, without a collider.
  box(partition, kPlaster, {2.0f, s.height - 2.3f, 0.2f}, {6.5f, 2.3f + (s.height - 2.3f) / 2, 0});

  auto& stove = child(root, "Stove", {-3.0f, 0, 6.3f});
  box(stove, kSteel, {2.4f, 0.9f, 0.7f}, {0, 0.45f, 0});
  for (float x : {-0.6f, 0.6f}) shape(stove, MeshShape::Cylinder, pal::kMetal, {0.45f, 0.3f, 0.45f}, {x, 1.05f, 0});
  box(child(root, "Fridge", {-7.6f, 0, 6.2f}), pal::kBuildingWhite, {1.0f, 2.1f, 0.8f}, {0, 1.05f, 0});

  // Swings open and shut all the time, as a busy kitchen's door does.
  auto& hinge = child(root, "KitchenDoor", {7.5f, 0, kKitchenLine});
  // The hinge is on the right post at x = 7.5 and the leaf reaches to the left, from 7.475 to
  // 5.525, which clears both posts.
  box(hinge, kDarkWood, {1.95f, 2.2f, 0.06f}, {-1.0f, 1.15f, 0});
  box(hinge, pal::kWindow, {0.4f, 0.4f, 0.08f}, {-1.0f, 1.6f, 0});
  auto& clips = hinge.addComponent<platform::ClipAnimation>();
  auto& swing = clips.addClip("KitchenDoorSwing", 2.4f);
  swing.loop = true;
  swing.sample = [&hinge](float t) {
    // A cosine gives a soft start and stop: 0 degrees at t = 0, -35 at 0.25, -70 at 0.5 and 0
    // again at 1, so the loop joins without a jump. The leaf swings towards the dining room.
    hinge.setLocalRotation(yaw(-70.0f * (0.5f - 0.5f * std::cos(2.0f * 3.14159265f * t))));
  };
  // Sits on the same object as the clip that swings the door; the caller keeps it as the
  // building's kitchenDoor.
  return hinge.addComponent<AnimationHandler>();
}

// The family's in the middle of the room first.
constexpr glm::vec3 kRestaurantTables[] = {{3.0f, 0, 0},     {-5.0f, 0, -3.6f}, {-5.0f, 0, 0.6f},
                                           {-1.6f, 0, -3.9f}, {6.6f, 0, -3.6f},  {-1.2f, 0, 1.2f}};
// Runs parallel to kRestaurantTables and is read with the same index, so a new table needs an
// entry here too.
constexpr int kRedCloth[] = {0, 1, 0, 0, 1, 1};  // per table: 1 for the red cloth
// Read by homeRooms for the furniture and by interiorPlan for the seats.
constexpr glm::vec3 kHomeTable{2.0f, 0, 0};

void restaurantDining(GameObject& root) {
  const glm::vec3 cloths[] = {kCloth, pal::kDressRed * 0.9f + kCloth * 0.1f};
  for (size_t k = 0; k < std::size(kRestaurantTables); ++k)
    table(root, kRestaurantTables[k], cloths[kRedCloth[k]]);
  for (glm::vec3 at : {glm::vec3(-8.3f, 0, -6.3f), glm::vec3(8.3f, 0, -6.3f), glm::vec3(8.3f, 0, 3.3f)}) plant(root, at);
  // Lamps hanging over the tables.
  for (float x : {-5.0f, -1.4f})
    for (float z : {-3.8f, 0.9f}) {
      // The cord reaches from 2.6 up to 3.6, the top of the walls. The lamps belong to the root
      // and not to the roof, so they are not part of what the cut-away opens there.
      shape(root, MeshShape::Cylinder, kDarkWood, {0.03f, 1.0f, 0.03f}, {x, 3.1f, z});
      shape(root, MeshShape::Cone, pal::kUiAccent, {0.5f, 0.35f, 0.5f}, {x, 2.5f, z});
    }
}

// ---- The family home ---------------------------------------------------------------------

constexpr Shell kHomeShell{6.0f, kHomeHalfDepth, 3.0f, pal::kBuildingCream, pal::kBuildingWhite, pal::kWindow};

void homeRoof(GameObject& root, platform::Cutaway& cutaway) {
  const Shell& s = kHomeShell;
  auto& roof = child(root, "Roof", {0, s.height, 0});
  // A square bar turned by 45 degrees makes the gable. Its half diagonal is a / sqrt(2) =
  // halfDepth + 0.4, so the ridge stands that far above the walls and the eaves overhang them by
  // 0.4 at front and back.
  const float a = (2 * s.halfDepth + 0.8f) / std::sqrt(2.0f);
  auto& ridge = child(roof, "Ridge", {0, 0, 0});
  ridge.setLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
  box(ridge, pal::kRoof, {2 * s.halfWidth + 0.6f, a, a}, {0, 0, 0});
  // Put on the roof and not on the tilted ridge, so it stands upright.
  box(roof, kBrick, {0.7f, 2.4f, 0.7f}, {s.halfWidth * 0.5f, 1.6f, s.halfDepth * 0.3f});  // the chimney
  cutaway.roof.push_back(&roof);
}

// The sofa, the kitchen counter and the island get colliders; the rest of the furniture is drawn
// only.
void homeRooms(GameObject& root) {
  const Shell& s = kHomeShell;
  box(root, pal::kDressRed * 0.7f, {3.2f, 0.02f, 2.2f}, {-3.2f, kFloorTop + 0.01f, -2.2f});  // the rug
  auto& sofa = child(root, "Sofa", {-3.2f, 0, -0.6f});
  box(sofa, pal::kShirtTeal, {2.4f, 0.45f, 0.9f}, {0, 0.25f, 0});
  // The back is on the +z side, so the sofa faces the television by the front wall.
  box(sofa, pal::kShirtTeal * 0.85f, {2.4f, 0.55f, 0.25f}, {0, 0.7f, 0.33f});
  solid(sofa, {2.4f, 0.9f, 0.9f}, {0, 0.45f, 0});
  auto& tv = child(root, "Television", {-3.2f, 0, -s.halfDepth + 0.4f});
  box(tv, kDarkWood, {1.8f, 0.5f, 0.45f}, {0, 0.25f, 0});
  box(tv, pal::kCarBlack, {1.4f, 0.8f, 0.08f}, {0, 0.95f, 0});

  table(root, kHomeTable, kCloth);
  auto& kitchen = child(root, "Kitchen", {-2.9f, 0, s.halfDepth - 0.45f});
  box(kitchen, pal::kBuildingWhite, {5.6f, 0.9f, 0.6f}, {0, 0.45f, 0});
  box(kitchen, kDarkWood, {5.7f, 0.05f, 0.65f}, {0, 0.92f, 0});
  shape(kitchen, MeshShape::Cylinder, kSteel, {0.4f, 0.25f, 0.4f}, {-1.2f, 1.05f, 0});
  box(kitchen, pal::kBuildingWhite, {0.9f, 2.0f, 0.7f}, {3.3f, 1.0f, 0});
  solid(kitchen, {5.6f, 0.9f, 0.6f}, {0, 0.45f, 0});
  auto& island = child(root, "KitchenIsland", {-3.6f, 0, 2.4f});
  box(island, kDarkWood, {2.6f, 0.9f, 0.7f}, {0, 0.45f, 0});
  solid(island, {2.6f, 0.9f, 0.7f}, {0, 0.45f, 0});
  plant(root, {5.3f, 0, 4.3f});
  plant(root, {-5.3f, 0, 1.0f});
}

}  // namespace

namespace {

/// A table's two chairs, the one on its -Z side (facing +Z) first.
void seatsAt(glm::vec3 table, std::vector<InteriorSeat>& out) {
  // Each table adds two seats, so in a plan seats 2k and 2k + 1 belong to table k.
  const glm::vec3 top = table + glm::vec3(0, kTableTop, 0);
  out.push_back({table + glm::vec3(0, 0, -kChairOut), 0.0f, top});
  out.push_back({table + glm::vec3(0, 0, kChairOut), 180.0f, top});
}

}  // namespace

// Each plan is made once, on the first call, and the reference stays valid until the program ends.
// No scene is needed, so a plan can be asked for before a building exists. A kind other than Home
// gets the restaurant's.
const InteriorPlan& interiorPlan(InteriorKind kind) {
  static const InteriorPlan restaurant = [] {
    InteriorPlan p;
    p.halfWidth = kRestaurantShell.halfWidth - kWallThickness / 2;
    p.halfDepth = kRestaurantShell.halfDepth - kWallThickness / 2;
    for (glm::vec3 t : kRestaurantTables) seatsAt(t, p.seats);
    // From the kitchen through the swinging door to the side of the first table: the last point is
    // 1.2 m from that table's middle, clear of its edge at 0.65.
    p.kitchenPath = {{6.5f, 0, 6.0f}, {6.5f, 0, kKitchenLine}, {6.1f, 0, 2.0f}, {5.3f, 0, 0.5f}, {4.2f, 0, 0.15f}};
    // Index of the point that lies in the doorway, at x = 6.5 between 5.5 and 7.5. A point added
    // before it shifts this number.
    p.kitchenDoorWaypoint = 1;
    p.hasKitchenDoor = true;
    return p;
  }();
  static const InteriorPlan home = [] {
    InteriorPlan p;
    p.halfWidth = kHomeShell.halfWidth - kWallThickness / 2;
    p.halfDepth = kHomeShell.halfDepth - kWallThickness / 2;
    seatsAt(kHomeTable, p.seats);
    // Starts behind the island, whose back is at z = 2.75, and passes its right end at x = -2.3
    // before turning to the table. There is no kitchen door on the way.
    p.kitchenPath = {{-3.0f, 0, 3.6f}, {-0.9f, 0, 3.0f}, {1.6f, 0, 1.9f}, {2.9f, 0, 0.9f}, {3.15f, 0, 0.1f}};
    return p;
  }();
  return kind == InteriorKind::Home ? home : restaurant;
}

// Without a root the point comes back unchanged.
glm::vec3 Interior::world(glm::vec3 local) const { return root ? root->transformPoint(local) : local; }

// Returns pointers to objects that belong to the scene. The points in the result are in the
// building's own space; Interior::world turns them into world positions.
Interior buildRestaurant(Scene& scene, GameObject* parent, glm::vec3 at, float yawDegrees) {
  const Shell& s = kRestaurantShell;
  Interior in;
  in.root = &buildingRoot(scene, parent, "Restaurant", at, yawDegrees);
  in.cutaway = &cutawayOn(*in.root);
  floorAndCeiling(*in.root, s, kFloorWood);
  walls(*in.root, s, *in.cutaway);
  in.door = &frontDoor(*in.root, s);
  restaurantRoof(*in.root, *in.cutaway);
  in.kitchenDoor = &restaurantKitchen(*in.root);
  restaurantDining(*in.root);
  // At 4.5 to either side they stand well clear of the step, which reaches only 1.5 from the
  // middle.
  for (float x : {-4.5f, 4.5f}) plant(*in.root, {x, 0, -s.halfDepth - 0.7f});
  in.doorway = {0, 0, -s.halfDepth};
  in.approach = {0, 0, -s.halfDepth - 1.6f};
  const InteriorPlan& plan = interiorPlan(InteriorKind::Restaurant);
  // The first seat is the -Z chair of the first table, here (3, 0, -0.8), so the order of the
  // table list decides where the family sits.
  in.seat = plan.seats.front().position;
  in.tableTop = plan.seats.front().tableTop;
  in.kitchenPath = plan.kitchenPath;
  in.kitchenDoorWaypoint = plan.kitchenDoorWaypoint;
  return in;
}

Interior buildFamilyHome(Scene& scene, GameObject* parent, glm::vec3 at, float yawDegrees) {
  const Shell& s = kHomeShell;
  Interior in;
  in.root = &buildingRoot(scene, parent, "FamilyHome", at, yawDegrees);
  in.cutaway = &cutawayOn(*in.root);
  floorAndCeiling(*in.root, s, kFloorWood * 1.1f);
  walls(*in.root, s, *in.cutaway);
  in.door = &frontDoor(*in.root, s);
  homeRoof(*in.root, *in.cutaway);
  homeRooms(*in.root);
  in.doorway = {0, 0, -s.halfDepth};
  in.approach = {0, 0, -s.halfDepth - 1.6f};
  const InteriorPlan& plan = interiorPlan(InteriorKind::Home);
  in.seat = plan.seats.front().position;
  in.tableTop = plan.seats.front().tableTop;
  // isHome and kind say the same thing and have to be set together; the restaurant leaves both at
  // their defaults, as the home does with kitchenDoor.
  in.isHome = true;
  in.kind = InteriorKind::Home;
  in.kitchenPath = plan.kitchenPath;
  return in;
}

CityInteriors buildCityInteriors(Scene& scene) {
  auto& parent = scene.createObject("Interiors");
  const std::vector<Landmark> landmarks = cityLandmarks();
  // The door is in each building's -Z wall: turned to face the landmark's facing.
  auto place = [&landmarks](LandmarkKind kind, glm::vec3& at, float& yawDegrees) {
    // Goes through the whole list, so of several landmarks of one kind the last one counts; with
    // none, at and yawDegrees keep their values.
    for (const Landmark& l : landmarks)
      if (l.kind == kind) {
        // Landmark positions are flat: their y is the world's z.
        at = {l.position.x, 0, l.position.y};
        // A yaw of a turns -Z to (-sin a, -cos a) in x and z; solving that for the facing gives
        // this atan2. A facing of (0, -1) gives 0 degrees and (1, 0) gives -90.
        yawDegrees = glm::degrees(std::atan2(-l.facing.x, -l.facing.y));
      }
  };
  CityInteriors out;
  glm::vec3 at(0.0f);
  float yawDegrees = 0;
  place(LandmarkKind::Restaurant, at, yawDegrees);
  out.restaurant = buildRestaurant(scene, &parent, at, yawDegrees);
  place(LandmarkKind::FamilyHome, at, yawDegrees);
  out.home = buildFamilyHome(scene, &parent, at, yawDegrees);
  return out;
}

}  // namespace content
