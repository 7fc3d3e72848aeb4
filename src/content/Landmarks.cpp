#include "content/Landmarks.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/CityParts.h"
#include "content/Interiors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/visual/MapLabel.h"
#include "platform/visual/Palette.h"

namespace content {

namespace {

using city::box;
using city::part;
using city::slab;
using city::solidBox;
using platform::GameObject;
using platform::MeshShape;
namespace pal = platform::palette;

constexpr float kLotHalf = CityLayout::kPitch / 2 - CityLayout::kRoadWidth / 2 - CityLayout::kSidewalkWidth;
constexpr float kParkingLane = 4.75f;  // centre line to the middle of the kerb's parking lane
constexpr float kLawnTop = 0.07f;

// Colours mixed from the palette.
constexpr glm::vec3 kSandstone = pal::kBuildingSand * 0.8f + pal::kBuildingCream * 0.2f;
constexpr glm::vec3 kMarble = pal::kBuildingWhite * 0.97f;
constexpr glm::vec3 kStone = pal::kKerb * 0.9f;
constexpr glm::vec3 kVerdigris{0.42f, 0.66f, 0.58f};
constexpr glm::vec3 kLawn = pal::kGrass * 0.8f + pal::kTreeLeaves * 0.2f;
constexpr glm::vec3 kPaving = pal::kSidewalk * 0.6f + pal::kBuildingCream * 0.4f;
constexpr glm::vec3 kIron = pal::kCarBlack * 1.2f;
constexpr glm::vec3 kConcrete = pal::kSidewalk * 0.85f;
constexpr glm::vec3 kTerminalGlass = pal::kWindow * 0.7f + pal::kBuildingWhite * 0.3f;
constexpr glm::vec3 kHedge = pal::kTreeLeaves * 0.8f;
constexpr glm::vec3 kApronLine = pal::kCarYellow;

/// A landmark's place before it is worked out: where its building's middle stands, which way
/// its door faces, how far out from the middle its door point lies and the block it takes.
struct Site {
  LandmarkKind kind;
  const char* name;
  glm::vec2 position, facing;
  float doorOut;
};

// The restaurant and the home stand 2 m back from their lots' street edges (Interiors builds them).
constexpr float kInteriorSetBack = 2.0f;
constexpr float kDoorStep = 1.6f;  // a building's front wall to the point one waits at

Site restaurantSite() {
  const glm::vec2 lot = CityLayout::kRestaurantLot;
  const float fromMiddle = kRestaurantHalfDepth;
  return {LandmarkKind::Restaurant, "Restaurant", {lot.x, lot.y + kLotHalf - kInteriorSetBack - fromMiddle}, {0, 1},
          fromMiddle + kDoorStep};
}

Site homeSite() {
  const glm::vec2 lot = CityLayout::kHomeLot;
  const float fromMiddle = kHomeHalfDepth;
  return {LandmarkKind::FamilyHome, "Home", {lot.x + kLotHalf - kInteriorSetBack - fromMiddle, lot.y}, {1, 0},
          fromMiddle + kDoorStep};
}

std::vector<Site> sites() {
  return {
      // The hall's front is in line with where the president waits on level 1.
      {LandmarkKind::MeetingHall, "Meeting Hall", {89.0f, 143.0f}, {-1, 0}, 18.0f},
      {LandmarkKind::Residence, "White House", {-90.0f, -146.0f}, {0, -1}, 12.0f},
      // West of the city, on the near side for a car coming out along the avenue.
      {LandmarkKind::Airport, "Airport", {-330.0f, 31.0f}, {0, -1}, 10.5f},
      restaurantSite(),
      homeSite(),
  };
}

/// The street line a door facing `facing` looks onto: the first grid line past the door.
float streetLineAhead(float door, float facing) {
  const float k = facing > 0 ? std::ceil(door / CityLayout::kPitch) : std::floor(door / CityLayout::kPitch);
  return k * CityLayout::kPitch;
}

Landmark landmarkOf(const Site& s) {
  Landmark l;
  l.kind = s.kind;
  l.name = s.name;
  l.position = s.position;
  l.facing = s.facing;
  l.door = s.position + s.facing * s.doorOut;
  l.frontage = l.door;
  const int axis = std::fabs(s.facing.x) > 0.5f ? 0 : 1;
  l.frontage[axis] = streetLineAhead(l.door[axis], s.facing[axis]) - s.facing[axis] * kParkingLane;
  return l;
}

// ---- Pieces -------------------------------------------------------------------------------

GameObject& child(GameObject& parent, const char* name, glm::vec3 at) {
  auto& o = parent.scene().createObject(name, &parent);
  o.setLocalPosition(at);
  return o;
}

/// The landmark's object ("Landmark Airport") at its building's middle, turned so that its +z
/// is the facing.
GameObject& landmarkRoot(GameObject& cityRoot, const Landmark& l, glm::vec3 labelColour) {
  auto& root = child(cityRoot, landmarkObjectName(l).c_str(), {l.position.x, 0, l.position.y});
  root.setLocalRotation(glm::angleAxis(std::atan2(l.facing.x, l.facing.y), glm::vec3(0, 1, 0)));
  auto& label = root.addComponent<platform::MapLabel>();
  label.text = l.name;
  label.color = labelColour;
  return root;
}

/// A lot's centre in the landmark's own frame.
glm::vec2 localOf(const Landmark& l, glm::vec2 world) {
  const glm::vec2 d = world - l.position;
  const glm::vec2 right{l.facing.y, -l.facing.x};  // the frame's +x in the world
  return {glm::dot(d, right), glm::dot(d, l.facing)};
}

void tree(GameObject& o, glm::vec3 at, float crown) {
  part(o, MeshShape::Cylinder, pal::kTreeTrunk, {0.4f, 2.4f, 0.4f}, at + glm::vec3(0, 1.2f, 0));
  part(o, MeshShape::Sphere, pal::kTreeLeaves, {crown, crown * 0.9f, crown}, at + glm::vec3(0, 2.2f + crown * 0.4f, 0));
}

/// A row of `n` round columns of `height` along x, `spacing` apart, centred at x = 0, z.
void colonnade(GameObject& o, int n, float spacing, float z, float base, float height, float thick) {
  for (int k = 0; k < n; ++k) {
    const float x = (float(k) - float(n - 1) / 2) * spacing;
    part(o, MeshShape::Cylinder, kMarble, {thick, height, thick}, {x, base + height / 2, z});
    box(o, kMarble, {thick * 1.35f, 0.4f, thick * 1.35f}, {x, base + height - 0.2f, z});
  }
}

/// A pediment in `steps` courses over a front `width` wide, from `y` up, `depth` deep at `z`.
void pediment(GameObject& o, float width, float y, float z, float depth, int steps, float course) {
  for (int k = 0; k < steps; ++k)
    box(o, kMarble, {width * (1.0f - float(k) / float(steps)), course, depth}, {0, y + (float(k) + 0.5f) * course, z});
}

void flag(GameObject& o, glm::vec3 foot, float pole, glm::vec3 top, glm::vec3 middle, glm::vec3 bottom) {
  part(o, MeshShape::Cylinder, pal::kMetal, {0.16f, pole, 0.16f}, foot + glm::vec3(0, pole / 2, 0));
  const float h = 0.5f;
  const glm::vec3 at = foot + glm::vec3(1.35f, pole - h * 1.5f, 0);
  box(o, top, {2.5f, h, 0.05f}, at + glm::vec3(0, h, 0));
  box(o, middle, {2.5f, h, 0.05f}, at);
  box(o, bottom, {2.5f, h, 0.05f}, at - glm::vec3(0, h, 0));
}

// ---- The meeting hall ---------------------------------------------------------------------

void buildMeetingHall(GameObject& cityRoot, const Landmark& l) {
  auto& hall = landmarkRoot(cityRoot, l, kSandstone);
  const glm::vec2 lot = localOf(l, CityLayout::kMeetingHallLot);
  const float front = lot.y + kLotHalf;  // the lot's street edge
  // The plaza before it, the garden beside it.
  const float gardenFrom = 13.5f;
  slab(hall, kLawn, (gardenFrom + lot.x + kLotHalf) / 2, lot.y, lot.x + kLotHalf - gardenFrom, 2 * kLotHalf, 0,
       kLawnTop);
  for (float z : {-12.0f, 0.0f, 12.0f}) tree(hall, {gardenFrom + 7, kLawnTop, z}, 4.0f);

  constexpr float kW = 26, kD = 24, kH = 11;
  box(hall, kStone, {kW + 0.4f, 0.6f, kD + 0.4f}, {0, 0.3f, 0});
  box(hall, kSandstone, {kW, kH, kD}, {0, kH / 2, 0});
  box(hall, kMarble, {kW + 0.4f, 0.8f, kD + 0.4f}, {0, kH + 0.4f, 0});
  for (float side : {-1.0f, 1.0f})
    for (float z = -9.0f; z <= 9.01f; z += 4.5f)
      box(hall, pal::kWindow, {0.2f, 5.0f, 1.6f}, {side * (kW / 2 + 0.05f), 5.2f, z});
  box(hall, pal::kWood * 0.55f, {3.2f, 5.0f, 0.2f}, {0, 2.9f, kD / 2 + 0.05f});
  box(hall, kMarble, {4.0f, 0.5f, 0.3f}, {0, 5.6f, kD / 2 + 0.1f});

  // The portico: floor, steps, eight columns, the beam over them and the pediment.
  const float porch = kD / 2 + 1.8f;
  box(hall, kStone, {kW - 2, 0.36f, 3.6f}, {0, 0.18f, porch});
  box(hall, kStone, {kW - 4, 0.18f, 1.2f}, {0, 0.09f, porch + 2.4f});
  constexpr float kColumn = 9.2f, kFloor = 0.36f, kBeamTop = kH + 0.8f;
  colonnade(hall, 8, 3.1f, porch + 0.6f, kFloor, kColumn, 1.3f);
  box(hall, kMarble, {kW - 1.6f, kBeamTop - kFloor - kColumn, 4.4f}, {0, (kBeamTop + kFloor + kColumn) / 2, porch - 0.2f});
  pediment(hall, kW - 1.6f, kBeamTop, porch - 0.2f, 4.4f, 5, 0.75f);

  // The dome over the middle of the hall.
  part(hall, MeshShape::Cylinder, kMarble, {11, 3, 11}, {0, kH + 2.3f, -2});
  part(hall, MeshShape::Sphere, kVerdigris, {11, 9, 11}, {0, kH + 3.8f, -2});
  part(hall, MeshShape::Cylinder, kMarble, {1.6f, 2.0f, 1.6f}, {0, kH + 9.2f, -2});
  part(hall, MeshShape::Sphere, pal::kUiAccent, {0.9f, 0.9f, 0.9f}, {0, kH + 10.6f, -2});

  for (float x : {-11.0f, 11.0f})
    flag(hall, {x, 0, front - 1.2f}, 9.0f, pal::kCarBlue, pal::kShirtWhite, pal::kCarRed);
  solidBox(hall, {kW, kH + 1, porch + 1.8f + kD / 2}, {0, (kH + 1) / 2, (porch + 1.8f - kD / 2) / 2});
}

// ---- The residence ------------------------------------------------------------------------

/// An iron fence from x0 to x1 along x at z (or along z at x), 2 m high on a stone base, with a
/// stone pillar at each end.
void fence(GameObject& o, float x0, float x1, float z, bool alongX) {
  const float length = x1 - x0, mid = (x0 + x1) / 2;
  auto at = [alongX, z](float a, float y) { return alongX ? glm::vec3(a, y, z) : glm::vec3(z, y, a); };
  auto size = [alongX](float a, float y, float c) { return alongX ? glm::vec3(a, y, c) : glm::vec3(c, y, a); };
  box(o, kStone, size(length, 0.45f, 0.45f), at(mid, 0.225f));
  for (float y : {1.1f, 1.95f}) box(o, kIron, size(length, 0.07f, 0.07f), at(mid, y));
  for (float a = x0 + 1.2f; a < x1 - 0.6f; a += 1.2f) box(o, kIron, size(0.06f, 1.6f, 0.06f), at(a, 1.25f));
  for (float a : {x0, x1}) box(o, kStone, {0.7f, 2.4f, 0.7f}, at(a, 1.2f));
}

void buildResidence(GameObject& cityRoot, const Landmark& l) {
  auto& house = landmarkRoot(cityRoot, l, pal::kShirtWhite);
  const glm::vec2 lot = localOf(l, CityLayout::kResidenceLot);
  const float x0 = lot.x - kLotHalf + 0.3f, x1 = lot.x + kLotHalf - 0.3f;
  const float back = lot.y - kLotHalf + 0.3f, front = lot.y + kLotHalf - 0.3f;
  constexpr float kGate = 3.0f;  // half the gate's width

  // Lawn with a drive from the gate to the door, flower beds and fountains either side.
  slab(house, kLawn, lot.x, lot.y, 2 * kLotHalf, 2 * kLotHalf, 0, kLawnTop);
  const float porch = 10.0f;
  slab(house, kPaving, 0, (porch + front) / 2, 2 * kGate, front - porch, kLawnTop, kLawnTop + 0.02f);
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 at{side * 10.0f, 0, 17.0f};
    part(house, MeshShape::Cylinder, kStone, {5.0f, 0.6f, 5.0f}, at + glm::vec3(0, 0.3f, 0));
    part(house, MeshShape::Cylinder, pal::kWater, {4.4f, 0.64f, 4.4f}, at + glm::vec3(0, 0.32f, 0));
    part(house, MeshShape::Cylinder, kMarble, {0.5f, 1.6f, 0.5f}, at + glm::vec3(0, 0.8f, 0));
    slab(house, pal::kDressRed, side * 10.0f, 10.5f, 9.0f, 1.2f, kLawnTop, kLawnTop + 0.25f);
    tree(house, {side * 16.5f, kLawnTop, 14.0f}, 3.6f);
    tree(house, {side * 16.5f, kLawnTop, -11.0f}, 4.0f);
  }

  // The mansion: two storeys, lower wings either side, a balustrade round the roof.
  constexpr float kW = 24, kD = 14, kH = 9.5f;
  box(house, kStone, {kW + 0.8f, 0.6f, kD + 0.8f}, {0, 0.3f, 0});
  box(house, kMarble, {kW, kH, kD}, {0, kH / 2, 0});
  box(house, kMarble * 0.96f, {kW + 0.6f, 0.9f, kD + 0.6f}, {0, kH + 0.45f, 0});
  for (float side : {-1.0f, 1.0f}) {
    box(house, kMarble * 0.98f, {6.0f, 6.5f, 11.0f}, {side * (kW / 2 + 3), 3.25f, -1});
    box(house, kMarble * 0.94f, {6.4f, 0.6f, 11.4f}, {side * (kW / 2 + 3), 6.8f, -1});
    for (float y : {2.2f, 5.9f})
      for (float x = 1.8f; x < kW / 2 - 0.5f; x += 3.0f)
        box(house, pal::kWindow, {1.2f, 1.9f, 0.12f}, {side * x, y, kD / 2 + 0.05f});
    box(house, pal::kWindow, {1.2f, 1.8f, 0.12f}, {side * (kW / 2 + 3), 2.6f, 4.55f});
  }
  box(house, pal::kCarGreen * 0.45f, {2.2f, 3.4f, 0.15f}, {0, 1.7f + 0.6f, kD / 2 + 0.05f});

  // The north portico: six columns, beam and pediment, a flag over the roof.
  const float porchZ = kD / 2 + 2.0f;
  box(house, kStone, {15.0f, 0.35f, 4.0f}, {0, 0.175f, porchZ});
  box(house, kStone, {12.0f, 0.18f, 1.0f}, {0, 0.09f, porchZ + 2.5f});
  colonnade(house, 6, 2.6f, porchZ + 1.2f, 0.35f, 7.8f, 0.9f);
  box(house, kMarble, {15.0f, 1.0f, 4.2f}, {0, 0.35f + 7.8f + 0.5f, porchZ});
  pediment(house, 15.0f, 9.15f, porchZ, 4.2f, 4, 0.6f);
  flag(house, {0, kH + 0.9f, -3}, 7.0f, pal::kCarRed, pal::kShirtWhite, pal::kCarBlue);

  // The fence along the street, open at the gate, with a guard's booth either side of it;
  // hedges round the rest.
  fence(house, x0, -kGate, front, true);
  fence(house, kGate, x1, front, true);
  box(house, kHedge, {x1 - x0, 2.0f, 0.8f}, {(x0 + x1) / 2, 1.0f, back});
  for (float x : {x0, x1}) box(house, kHedge, {0.8f, 2.0f, front - back - 0.8f}, {x, 1.0f, (front + back) / 2});
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 at{side * (kGate + 2.2f), 0, front - 2.0f};
    box(house, kMarble, {1.8f, 2.6f, 1.8f}, at + glm::vec3(0, 1.3f, 0));
    box(house, pal::kGlass, {1.9f, 0.8f, 1.2f}, at + glm::vec3(0, 1.7f, 0));
    box(house, pal::kRoof, {2.1f, 0.2f, 2.1f}, at + glm::vec3(0, 2.7f, 0));
  }

  solidBox(house, {kW + 12.8f, kH + 1, kD + 0.8f}, {0, (kH + 1) / 2, 0});
  solidBox(house, {15.0f, 9.0f, 2.6f}, {0, 4.5f, porchZ + 1.2f});
  const float rail = 0.5f;
  solidBox(house, {-kGate - x0, 2.4f, rail}, {(x0 - kGate) / 2, 1.2f, front});
  solidBox(house, {x1 - kGate, 2.4f, rail}, {(x1 + kGate) / 2, 1.2f, front});
  solidBox(house, {x1 - x0, 2.4f, rail}, {(x0 + x1) / 2, 1.2f, back});
  for (float x : {x0, x1}) solidBox(house, {rail, 2.4f, front - back}, {x, 1.2f, (front + back) / 2});
}

// ---- The airport --------------------------------------------------------------------------

// In the airport's frame: +z towards the avenue, the apron and the runway behind the terminal,
// +x away from the city.
constexpr float kTerminalW = 60, kTerminalD = 18, kTerminalH = 12;

void terminal(GameObject& a) {
  const float front = kTerminalD / 2;
  box(a, kTerminalGlass, {kTerminalW, kTerminalH, kTerminalD}, {0, kTerminalH / 2, 0});
  box(a, kMarble, {kTerminalW + 4, 0.8f, kTerminalD + 4}, {0, kTerminalH + 0.4f, 0});
  for (float x = -kTerminalW / 2; x <= kTerminalW / 2 + 0.01f; x += 6.0f)
    box(a, kMarble, {0.8f, kTerminalH, 0.6f}, {x, kTerminalH / 2, front + 0.1f});
  box(a, kMarble, {kTerminalW, 0.6f, 0.7f}, {0, 4.2f, front + 0.15f});
  box(a, pal::kGlass, {8.0f, 3.0f, 0.2f}, {0, 1.5f, front + 0.15f});  // the doors
  // The canopy over the doors and the name board on the roof.
  box(a, kMarble, {22.0f, 0.4f, 6.0f}, {0, 4.6f, front + 3.0f});
  for (float x : {-10.0f, 10.0f}) part(a, MeshShape::Cylinder, pal::kMetal, {0.3f, 4.4f, 0.3f}, {x, 2.2f, front + 5.6f});
  box(a, pal::kUiPanel, {22.0f, 2.4f, 0.4f}, {0, kTerminalH + 2.0f, front - 0.5f});
  box(a, pal::kUiAccent, {20.0f, 0.5f, 0.45f}, {0, kTerminalH + 2.2f, front - 0.5f});
  solidBox(a, {kTerminalW + 1, kTerminalH + 1, kTerminalD + 1}, {0, (kTerminalH + 1) / 2, 0});
}

void forecourt(GameObject& a, float toKerb) {
  const float from = kTerminalD / 2;
  slab(a, kPaving, 0, (from + toKerb) / 2, kTerminalW + 8, toKerb - from, 0, 0.04f);
  for (float x = -kTerminalW / 2; x <= kTerminalW / 2 + 0.01f; x += 10.0f)
    if (std::fabs(x) > 12) {
      box(a, kStone, {2.0f, 0.6f, 2.0f}, {x, 0.3f, toKerb - 3.0f});
      tree(a, {x, 0.6f, toKerb - 3.0f}, 2.6f);
    }
}

void controlTower(GameObject& a, glm::vec3 at) {
  box(a, kConcrete, {9, 4, 9}, at + glm::vec3(0, 2, 0));
  part(a, MeshShape::Cylinder, kMarble, {4, 24, 4}, at + glm::vec3(0, 12, 0));
  part(a, MeshShape::Cylinder, kMarble, {9, 1, 9}, at + glm::vec3(0, 24.5f, 0));
  part(a, MeshShape::Cylinder, kTerminalGlass * 0.8f, {8, 3.5f, 8}, at + glm::vec3(0, 26.75f, 0));
  part(a, MeshShape::Cylinder, kMarble, {9, 0.7f, 9}, at + glm::vec3(0, 28.85f, 0));
  part(a, MeshShape::Cylinder, pal::kMetal, {0.25f, 5, 0.25f}, at + glm::vec3(0, 31.7f, 0));
  part(a, MeshShape::Sphere, pal::kCarRed, {0.6f, 0.6f, 0.6f}, at + glm::vec3(0, 34.3f, 0));
  solidBox(a, {9, 29, 9}, at + glm::vec3(0, 14.5f, 0));
}

/// An airliner standing on the apron, its nose towards -x.
void airliner(GameObject& a, glm::vec3 at) {
  auto& plane = child(a, "Airliner", at);
  auto& body = child(plane, "Fuselage", {0, 3.8f, 0});
  body.setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  part(body, MeshShape::Capsule, pal::kCarWhite, {4.0f, 34.0f, 4.0f}, glm::vec3(0));
  for (float side : {-1.0f, 1.0f}) {
    box(plane, pal::kCarBlue, {26.0f, 0.5f, 0.1f}, {0, 3.6f, side * 1.98f});    // the stripe
    box(plane, pal::kGlass, {22.0f, 0.35f, 0.1f}, {-1, 4.5f, side * 1.93f});   // the windows
    part(plane, MeshShape::Cylinder, pal::kMetal, {0.3f, 1.9f, 0.3f}, {1, 0.95f, side * 2.5f});
    // The engine under each wing, its axis along the fuselage.
    auto& engine = child(plane, "Engine", {-2.5f, 2.1f, side * 6.5f});
    engine.setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    part(engine, MeshShape::Cylinder, pal::kCarSilver, {1.9f, 4.0f, 1.9f}, glm::vec3(0));
  }
  part(plane, MeshShape::Cylinder, pal::kMetal, {0.3f, 1.9f, 0.3f}, {-12, 0.95f, 0});
  box(plane, pal::kCarWhite, {6.0f, 0.45f, 30.0f}, {1, 3.0f, 0});     // the wings
  box(plane, pal::kCarWhite, {3.0f, 0.3f, 11.0f}, {15.5f, 4.6f, 0});  // the tailplane
  box(plane, pal::kCarBlue, {4.0f, 5.5f, 0.4f}, {15.0f, 7.5f, 0});    // the fin
  solidBox(plane, {36.0f, 4.2f, 4.2f}, {0, 3.8f, 0});
  solidBox(plane, {6.0f, 1.2f, 30.0f}, {1, 2.6f, 0});
}

void hangar(GameObject& a, glm::vec3 at) {
  box(a, pal::kBuildingSlate, {30, 11, 26}, at + glm::vec3(0, 5.5f, 0));
  auto& roof = child(a, "HangarRoof", at + glm::vec3(0, 11, 0));
  roof.setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  part(roof, MeshShape::Cylinder, pal::kBuildingSlate * 0.85f, {30, 26, 9}, glm::vec3(0));
  box(a, pal::kGlass * 1.2f, {0.2f, 9, 22}, at + glm::vec3(-15.05f, 4.6f, 0));  // its door towards the plane
  solidBox(a, {30, 15, 26}, at + glm::vec3(0, 7.5f, 0));
}

void airfield(GameObject& a) {
  // The apron behind the terminal, with stand lines, and the taxiway to the runway.
  const float apronNear = -kTerminalD / 2 - 2, apronFar = apronNear - 70;
  slab(a, kConcrete, 30, (apronNear + apronFar) / 2, 170, apronNear - apronFar, 0, 0.04f);
  for (float x : {-20.0f, 20.0f}) slab(a, kApronLine, x, (apronNear + apronFar) / 2, 0.4f, 60, 0.04f, 0.05f);
  slab(a, kApronLine, 30, apronFar + 6, 160, 0.4f, 0.04f, 0.05f);
  const float runway = apronFar - 25;
  slab(a, pal::kAsphalt, 30, (apronFar + runway) / 2 + 2, 12, apronFar - runway - 4, 0, 0.04f);
  slab(a, pal::kAsphalt, 40, runway, 220, 26, 0, 0.04f);
  for (float x = -60; x <= 140; x += 14) slab(a, pal::kLaneMark, x, runway, 7, 0.8f, 0.04f, 0.05f);
  for (float x : {-68.0f, 148.0f})
    for (float z : {-6.0f, 6.0f}) slab(a, pal::kLaneMark, x, runway + z, 5, 7, 0.04f, 0.05f);
  for (float z : {-12.0f, 12.0f}) slab(a, pal::kLaneMark, 40, runway + z, 220, 0.4f, 0.04f, 0.05f);
  airliner(a, {0, 0, -42});
  hangar(a, {88, 0, -40});
  controlTower(a, {50, 0, 1});
}

void buildAirport(GameObject& cityRoot, const Landmark& l) {
  auto& airport = landmarkRoot(cityRoot, l, pal::kCarBlue);
  terminal(airport);
  forecourt(airport, localOf(l, l.frontage).y - (CityLayout::kRoadWidth / 2 - kParkingLane));
  airfield(airport);
}

// ---- The restaurant's terrace --------------------------------------------------------------

/// Tables under sunshades either side of the restaurant, on its lot's paving.
void buildRestaurantTerrace(GameObject& cityRoot, const Landmark& l) {
  auto& terrace = landmarkRoot(cityRoot, l, pal::kDressRed);
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 at{side * (kRestaurantHalfWidth + 4.5f), 0, 2.0f};
    part(terrace, MeshShape::Cylinder, pal::kShirtWhite, {1.1f, 0.05f, 1.1f}, at + glm::vec3(0, 0.75f, 0));
    part(terrace, MeshShape::Cylinder, pal::kMetal, {0.08f, 2.4f, 0.08f}, at + glm::vec3(0, 1.2f, 0));
    part(terrace, MeshShape::Cone, side < 0 ? pal::kDressRed : pal::kShirtWhite, {3.0f, 0.8f, 3.0f},
         at + glm::vec3(0, 2.6f, 0));
    for (float dx : {-0.8f, 0.8f}) box(terrace, pal::kWood * 0.6f, {0.45f, 0.5f, 0.45f}, at + glm::vec3(dx, 0.25f, 0));
  }
}

// ---- The family home's garden -------------------------------------------------------------

void picketFence(GameObject& o, float x0, float x1, float z) {
  box(o, pal::kShirtWhite, {x1 - x0, 0.08f, 0.06f}, {(x0 + x1) / 2, 0.75f, z});
  box(o, pal::kShirtWhite, {x1 - x0, 0.08f, 0.06f}, {(x0 + x1) / 2, 0.35f, z});
  for (float x = x0; x <= x1 + 0.01f; x += 1.0f) box(o, pal::kShirtWhite, {0.12f, 1.0f, 0.06f}, {x, 0.5f, z});
}

void buildHomeGarden(GameObject& cityRoot, const Landmark& l) {
  auto& home = landmarkRoot(cityRoot, l, pal::kUiGood);
  const glm::vec2 lot = localOf(l, CityLayout::kHomeLot);
  const float x0 = lot.x - kLotHalf, x1 = lot.x + kLotHalf, back = lot.y - kLotHalf, front = lot.y + kLotHalf;
  // The lawn round the house (not under it: its floor lies lower), the garden path to the gate.
  constexpr float kHalfW = 6.2f, kHalfD = kHomeHalfDepth + 0.2f, kPath = 1.0f;
  slab(home, kLawn, (x0 - kHalfW) / 2, (back + front) / 2, -kHalfW - x0, front - back, 0, kLawnTop);
  slab(home, kLawn, (x1 + kHalfW) / 2, (back + front) / 2, x1 - kHalfW, front - back, 0, kLawnTop);
  slab(home, kLawn, 0, (back - kHalfD) / 2, 2 * kHalfW, -kHalfD - back, 0, kLawnTop);
  for (float side : {-1.0f, 1.0f}) {
    const float inner = side * (kPath + 0.1f), outer = side * kHalfW;
    slab(home, kLawn, (inner + outer) / 2, (kHalfD + 1.2f + front) / 2, std::fabs(outer - inner),
         front - kHalfD - 1.2f, 0, kLawnTop);
    slab(home, pal::kDressRed, side * 3.6f, kHalfD + 0.7f, 4.0f, 0.8f, 0, 0.3f);  // flower beds
    slab(home, pal::kCarYellow, side * 3.6f, kHalfD + 0.7f, 3.0f, 0.3f, 0.3f, 0.4f);
  }
  slab(home, kPaving, 0, (kHalfD + front) / 2, 2 * kPath, front - kHalfD, 0, kLawnTop + 0.01f);
  // A white picket fence along the street with its gate open, hedges round the rest.
  picketFence(home, x0 + 0.3f, -kPath - 0.3f, front - 0.3f);
  picketFence(home, kPath + 0.3f, x1 - 0.3f, front - 0.3f);
  box(home, kHedge, {x1 - x0 - 1, 1.2f, 0.9f}, {lot.x, 0.6f, back + 0.6f});
  for (float x : {x0 + 0.6f, x1 - 0.6f}) box(home, kHedge, {0.9f, 1.2f, front - back - 1.5f}, {x, 0.6f, lot.y});
  // The letterbox by the gate, trees, a shed and a swing in the back garden.
  box(home, pal::kCarRed, {0.4f, 0.35f, 0.5f}, {kPath + 0.9f, 1.15f, front - 0.9f});
  part(home, MeshShape::Cylinder, kIron, {0.08f, 1.0f, 0.08f}, {kPath + 0.9f, 0.5f, front - 0.9f});
  tree(home, {x0 + 5, kLawnTop, 2}, 4.2f);
  tree(home, {x1 - 5, kLawnTop, -4}, 3.6f);
  tree(home, {x1 - 6, kLawnTop, back + 8}, 4.6f);
  box(home, pal::kWood, {3.0f, 2.4f, 2.6f}, {x0 + 4, 1.2f, back + 4});
  box(home, pal::kRoof, {3.4f, 0.25f, 3.0f}, {x0 + 4, 2.5f, back + 4});
  for (float x : {-1.2f, 1.2f}) part(home, MeshShape::Cylinder, pal::kWood, {0.14f, 2.6f, 0.14f}, {x, 1.3f, back + 10});
  box(home, pal::kWood, {2.8f, 0.14f, 0.14f}, {0, 2.6f, back + 10});
  box(home, pal::kDressRed, {0.7f, 0.08f, 0.4f}, {0, 0.6f, back + 10});
}

}  // namespace

std::vector<Landmark> cityLandmarks() {
  std::vector<Landmark> out;
  for (const Site& s : sites()) out.push_back(landmarkOf(s));
  return out;
}

std::string landmarkObjectName(const Landmark& l) { return "Landmark " + l.name; }

glm::vec4 airportGrounds() { return {-480.0f, 0.0f, -250.0f, 170.0f}; }

void buildLandmarks(GameObject& cityRoot, const CityLayout& layout) {
  buildMeetingHall(cityRoot, layout.landmark(LandmarkKind::MeetingHall));
  buildResidence(cityRoot, layout.landmark(LandmarkKind::Residence));
  buildAirport(cityRoot, layout.landmark(LandmarkKind::Airport));
  buildRestaurantTerrace(cityRoot, layout.landmark(LandmarkKind::Restaurant));
  buildHomeGarden(cityRoot, layout.landmark(LandmarkKind::FamilyHome));
}

}  // namespace content
