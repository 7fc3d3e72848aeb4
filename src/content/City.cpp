#include "content/City.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "content/CityParts.h"
#include "content/Landmarks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/Palette.h"

namespace content {

namespace {

using platform::GameObject;
using platform::MeshShape;
using platform::Scene;
namespace pal = platform::palette;

constexpr float kPitch = CityLayout::kPitch;
constexpr int kRing = CityLayout::kRingLine;
constexpr int kBlocks = 2 * kRing;  // per side
constexpr float kHalfRoad = CityLayout::kRoadWidth / 2;
constexpr float kBlockHalf = kPitch / 2 - kHalfRoad;                  // kerb to block centre
constexpr float kLotHalf = kBlockHalf - CityLayout::kSidewalkWidth;  // lot edge to block centre
constexpr float kEdge = CityLayout::kCityEdge;
constexpr float kCountryDashesEnd = 400.0f;  // past this the avenues are fog

// Heights of the flat layers, metres. The ground's shadow discs lie at 0.03: roads and sidewalks
// stay under them, lane marks over them.
constexpr float kRoadTop = 0.02f;
constexpr float kSidewalkTop = 0.025f;
constexpr float kMarkBottom = 0.024f, kMarkTop = 0.034f;
constexpr float kLotTop = 0.07f;  // lawns, paving and water inside the lots
constexpr float kKerbHeight = 0.15f, kKerbWidth = 0.3f;

// Colours of our own, mixed from the palette so the city stays in one family.
constexpr glm::vec3 kDarkMetal = pal::kMetal * 0.55f;
constexpr glm::vec3 kShopGlass = pal::kWindow * 0.8f + pal::kBuildingWhite * 0.2f;
constexpr glm::vec3 kTowerGlass = pal::kWindow * 0.7f + pal::kBuildingWhite * 0.3f;
constexpr glm::vec3 kBrick = pal::kBuildingTerracotta * 0.75f + pal::kRoof * 0.25f;
constexpr glm::vec3 kPaleSlate = (pal::kBuildingSlate + pal::kBuildingWhite) * 0.5f;
constexpr glm::vec3 kPaving = pal::kSidewalk * 0.6f + pal::kBuildingCream * 0.4f;
constexpr glm::vec3 kLawn = pal::kGrass * 0.8f + pal::kTreeLeaves * 0.2f;
constexpr glm::vec3 kStone = pal::kKerb * 0.9f;
constexpr glm::vec3 kPavers = pal::kSidewalk * 0.75f + pal::kBuildingTerracotta * 0.25f;

constexpr std::array<glm::vec3, 6> kMidtownWalls = {pal::kBuildingCream, pal::kBuildingTerracotta, pal::kBuildingSand,
                                                    pal::kBuildingWhite, kBrick, pal::kBuildingSlate};
constexpr std::array<glm::vec3, 5> kTowerWalls = {pal::kBuildingSlate, pal::kBuildingWhite, kPaleSlate,
                                                  pal::kBuildingSand, pal::kBuildingCream};
constexpr std::array<glm::vec3, 4> kHouseWalls = {pal::kBuildingCream, pal::kBuildingWhite, pal::kBuildingSand,
                                                  pal::kBuildingTerracotta};
constexpr std::array<glm::vec3, 3> kHouseRoofs = {pal::kRoof, kBrick, pal::kBuildingSlate * 0.7f};
constexpr std::array<glm::vec3, 4> kAwnings = {pal::kDressRed, pal::kShirtTeal, pal::kUiAccent, pal::kCarGreen};
constexpr std::array<glm::vec3, 3> kLeaves = {pal::kTreeLeaves, pal::kTreeLeaves * 0.85f,
                                              pal::kTreeLeaves * 0.7f + pal::kGrass * 0.3f};

/// Small, fast and the same on every platform (the standard distributions are not).
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed * 2654435761u ^ 0x9E3779B9u) { s_ = s_ ? s_ : 1u; }
  uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  float unit() { return float(next() >> 8) / 16777216.0f; }
  float range(float a, float b) { return a + (b - a) * unit(); }
  int below(int n) { return int(next() % uint32_t(n)); }
  bool chance(float p) { return unit() < p; }
  template <class T, size_t N>
  const T& pick(const std::array<T, N>& a) { return a[size_t(below(int(N)))]; }

 private:
  uint32_t s_;
};

constexpr int kRiverRow = 2;  // the row of blocks the river takes

float lineAt(int k) { return kPitch * float(k); }
glm::vec2 blockCentre(int i, int j) { return {lineAt(i - kRing) + kPitch / 2, lineAt(j - kRing) + kPitch / 2}; }

enum class Lot { Downtown, Midtown, Houses, Park, Plaza, River, Open };

// The suburbs all round, towers within two blocks of the centre, shops and flats between;
// three parks and the plaza placed by hand.
Lot lotOf(int i, int j) {
  if (j == kRiverRow) return Lot::River;
  if (i == 0 || j == 0 || i == kBlocks - 1 || j == kBlocks - 1) return Lot::Houses;
  if ((i == 5 && j == 5) || (i == 1 && j == 5) || (i == 6 && j == 3)) return Lot::Park;
  if (i == 3 && j == 3) return Lot::Plaza;
  const glm::vec2 c = blockCentre(i, j);
  for (glm::vec2 open : {CityLayout::kRestaurantLot, CityLayout::kHomeLot, CityLayout::kMeetingHallLot,
                         CityLayout::kResidenceLot})
    if (c == open) return Lot::Open;
  return std::max(std::fabs(c.x), std::fabs(c.y)) < kPitch * 2 ? Lot::Downtown : Lot::Midtown;
}

using city::box;
using city::part;
using city::slab;
/// A static box collider standing on the ground under `o`. One for a whole lot rather than one
/// per building: every physics step places every collider, so fewer and larger is cheaper.
void solid(GameObject& o, glm::vec3 size) { city::solidBox(o, size, {0, size.y / 2, 0}); }

/// One side of a block seen from outside: `n` points from the block to the street, `t` along it.
struct Side {
  glm::vec2 n, t;
  float half;   // block centre to this side's kerb
  float reach;  // block centre to this side's ends, along t
  /// Block-local point `along` the side, `in` metres in from the kerb, at height y.
  glm::vec3 at(float along, float in, float y) const {
    const glm::vec2 p = t * along + n * (half - in);
    return {p.x, y, p.y};
  }
  /// A size given as (along, up, across) turned into x, y, z.
  glm::vec3 size(float along, float up, float across) const {
    return std::fabs(n.x) > 0.5f ? glm::vec3(across, up, along) : glm::vec3(along, up, across);
  }
};
/// The four sides of a block reaching `hx` and `hz` from its centre to its kerbs.
constexpr std::array<Side, 4> sidesOf(float hx, float hz) {
  return {{{{0, 1}, {1, 0}, hz, hx}, {{1, 0}, {0, -1}, hx, hz}, {{0, -1}, {-1, 0}, hz, hx}, {{-1, 0}, {0, 1}, hx, hz}}};
}
constexpr std::array<Side, 4> kSides = sidesOf(kBlockHalf, kBlockHalf);

// Only every other street crosses the river, on a bridge; the rest end at the riverside roads.
bool crossesRiver(int k) { return k % 2 == 0; }
float riverSouthLine() { return lineAt(kRiverRow - kRing); }
float riverNorthLine() { return lineAt(kRiverRow - kRing + 1); }

// ---- Streets ------------------------------------------------------------------------------

struct StreetsBuilder {
  GameObject& o;

  // A box on a street: `a` metres along it and `c` across, for a street along z (alongZ) or x.
  void mark(bool alongZ, float line, float a, float c, float length, float width) {
    if (alongZ) slab(o, pal::kLaneMark, line + c, a, width, length, kMarkBottom, kMarkTop);
    else slab(o, pal::kLaneMark, a, line + c, length, width, kMarkBottom, kMarkTop);
  }

  void asphalt(bool alongZ, float line, float from, float to) {
    if (alongZ) slab(o, pal::kAsphalt, line, (from + to) / 2, CityLayout::kRoadWidth, to - from, 0, kRoadTop);
    else slab(o, pal::kAsphalt, (from + to) / 2, line, to - from, CityLayout::kRoadWidth, 0, kRoadTop);
  }

  void street(bool alongZ, int k) {
    const float line = lineAt(k);
    const float end = k == 0 ? CityLayout::kAvenueEnd : kEdge;
    const bool bridged = !alongZ || crossesRiver(k);
    if (bridged) {
      asphalt(alongZ, line, -end, end);
    } else {
      asphalt(alongZ, line, -end, riverSouthLine() + kHalfRoad);
      asphalt(alongZ, line, riverNorthLine() - kHalfRoad, end);
    }
    // Dashed centre line between the crossings of each stretch.
    for (int m = -kRing; m < kRing; ++m)
      if (bridged || m != kRiverRow - kRing)
        for (float d : {21.0f, 39.0f}) mark(alongZ, line, lineAt(m) + d, 0, 6.0f, 0.22f);
    if (k == 0)
      for (float a = kEdge + 10; a < kCountryDashesEnd; a += 18)
        for (float s : {-1.0f, 1.0f}) mark(alongZ, line, s * a, 0, 6.0f, 0.22f);
  }

  // Zebra crossings over the arms of a junction, in line with the sidewalks.
  void crossings(const CityLayout& layout, float x, float z) {
    const float mid = kHalfRoad + CityLayout::kSidewalkWidth / 2;
    for (float s : {-1.0f, 1.0f})
      for (float c : {-4.0f, 0.0f, 4.0f}) {
        if (layout.onRoad({x, 0, z + s * mid})) mark(true, x, z + s * mid, c, 3.0f, 1.8f);
        if (layout.onRoad({x + s * mid, 0, z})) mark(false, z, x + s * mid, c, 3.0f, 1.8f);
      }
  }
};

void buildStreets(GameObject& root, const CityLayout& layout) {
  StreetsBuilder b{root.scene().createObject("Streets", &root)};
  for (int k = -kRing; k <= kRing; ++k) {
    b.street(true, k);
    b.street(false, k);
  }
  for (const glm::vec2& j : layout.junctions)
    if (std::max(std::fabs(j.x), std::fabs(j.y)) < lineAt(kRing)) b.crossings(layout, j.x, j.y);
}

// ---- Street furniture ---------------------------------------------------------------------

void lamp(GameObject& block, const Side& s, float along) {
  box(block, kDarkMetal, {0.18f, 5.4f, 0.18f}, s.at(along, 0.8f, 2.7f));
  box(block, pal::kMetal, s.size(0.35f, 0.2f, 1.8f), s.at(along, -0.05f, 5.35f));  // arm over the road
}

void tree(GameObject& parent, glm::vec3 at, Rng& rng, float scale = 1.0f) {
  auto& t = parent.scene().createObject("Tree", &parent);
  t.setLocalPosition(at);
  const glm::vec3 leaves = rng.pick(kLeaves);
  if (rng.chance(0.45f)) {  // a fir
    const float h = rng.range(4.5f, 6.5f) * scale;
    part(t, MeshShape::Cylinder, pal::kTreeTrunk, {0.35f, 1.4f, 0.35f}, {0, 0.7f, 0});
    part(t, MeshShape::Cone, leaves, {h * 0.55f, h, h * 0.55f}, {0, 1.0f + h / 2, 0});
  } else {  // a round crown
    const float r = rng.range(2.8f, 4.0f) * scale;
    part(t, MeshShape::Cylinder, pal::kTreeTrunk, {0.4f, 2.4f, 0.4f}, {0, 1.2f, 0});
    part(t, MeshShape::Sphere, leaves, {r, r * 0.9f, r}, {0, 2.2f + r * 0.4f, 0});
  }
  t.getComponents<platform::MeshRenderer>().back()->castShadow = true;
}

/// A bench facing `facing` (x, z unit), block-local at `at`.
void bench(GameObject& o, glm::vec3 at, glm::vec2 facing) {
  const bool alongX = std::fabs(facing.y) > 0.5f;  // the seat runs across the facing
  const glm::vec3 seat = alongX ? glm::vec3(1.8f, 0.1f, 0.5f) : glm::vec3(0.5f, 0.1f, 1.8f);
  const glm::vec3 back = alongX ? glm::vec3(1.8f, 0.5f, 0.1f) : glm::vec3(0.1f, 0.5f, 1.8f);
  box(o, pal::kWood, seat, at + glm::vec3(0, 0.45f, 0));
  box(o, pal::kWood, back, at + glm::vec3(-facing.x * 0.25f, 0.8f, -facing.y * 0.25f));
  box(o, kDarkMetal, seat * glm::vec3(0.8f, 4.0f, 0.8f), at + glm::vec3(0, 0.2f, 0));
}

void busStop(GameObject& block, const Side& s, float along) {
  box(block, pal::kGlass * 1.4f, s.size(3.2f, 0.12f, 1.6f), s.at(along, 3.1f, 2.6f));  // roof
  box(block, pal::kWindow, s.size(3.0f, 1.8f, 0.08f), s.at(along, 3.8f, 1.5f));      // back pane
  for (float e : {-1.5f, 1.5f}) box(block, kDarkMetal, s.size(0.1f, 2.5f, 0.1f), s.at(along + e, 3.8f, 1.3f));
  box(block, pal::kWood, s.size(2.4f, 0.1f, 0.45f), s.at(along, 3.5f, 0.48f));  // seat
  box(block, kDarkMetal, {0.1f, 2.8f, 0.1f}, s.at(along - 2.6f, 0.6f, 1.4f));    // sign post
  box(block, pal::kUiAccent, s.size(0.6f, 0.6f, 0.08f), s.at(along - 2.6f, 0.6f, 2.6f));
}

// The sidewalk all round the block: a strip of pavers along the kerb, where lamps and trees
// stand, and the walkway inside it; the pieces meet without overlapping, so no two flat
// surfaces fight over the same pixels.
void sidewalk(GameObject& block, const std::array<Side, 4>& sides = kSides) {
  constexpr float kStrip = 1.6f;
  constexpr float kWalk = CityLayout::kSidewalkWidth - kStrip;
  for (const Side& s : sides) {
    box(block, kPavers, s.size(2 * s.reach, kSidewalkTop, kStrip), s.at(0, kStrip / 2, kSidewalkTop / 2));
    box(block, pal::kSidewalk, s.size(2 * (s.reach - kStrip), kSidewalkTop, kWalk),
        s.at(0, kStrip + kWalk / 2, kSidewalkTop / 2));
    box(block, pal::kKerb, s.size(2 * s.reach, kKerbHeight, kKerbWidth), s.at(0, kKerbWidth / 2, kKerbHeight / 2));
  }
}

// ---- Buildings ----------------------------------------------------------------------------

enum class Windows { Bands, Columns, Grid };

struct BuildingPlan {
  float w, d, h;    // x, z, height in metres
  float floor;      // storey height
  glm::vec3 wall, glass, cap;
  Windows windows;
  bool shop;        // a glazed ground floor
  uint8_t streetSides;  // bit k: the face towards kSides[k] is on a street
  glm::vec3 awning;
  bool tower;
};

void windows(GameObject& b, const BuildingPlan& s) {
  const float bottom = s.shop ? 3.6f : 1.2f;
  const float top = s.h - 1.2f;
  const int floors = std::max(1, int((top - bottom) / s.floor));
  const float span = s.windows == Windows::Columns ? top - bottom : float(floors) * s.floor;
  const float e = 0.12f;  // how far glass stands out of the wall
  if (s.windows != Windows::Columns)
    for (int f = 0; f < floors; ++f)
      box(b, s.glass, {s.w + e, s.floor * 0.5f, s.d + e}, {0, bottom + (float(f) + 0.5f) * s.floor, 0});
  if (s.windows == Windows::Bands) return;
  // Columns of glass, or wall piers over the bands that cut them into windows; both run down
  // through the ground floor and frame its shop windows.
  const bool piers = s.windows == Windows::Grid;
  const glm::vec3 colour = piers ? s.wall : s.glass;
  const float spacing = piers ? 5.0f : 3.4f;
  const float out = piers ? 2 * e : e;
  const float low = s.shop ? 0.4f : bottom, high = bottom + span;
  const float y = (low + high) / 2;
  const int nx = std::max(1, int(s.w / spacing)), nz = std::max(1, int(s.d / spacing));
  const float px = s.w / float(nx), pz = s.d / float(nz);
  const float wide = piers ? 0.9f : 0.55f;  // share of a column
  for (int i = piers ? 1 : 0; i < nx; ++i) {
    const float x = -s.w / 2 + px * (float(i) + (piers ? 0.0f : 0.5f));
    box(b, colour, {piers ? wide : px * wide, high - low, s.d + out}, {x, y, 0});
  }
  for (int i = piers ? 1 : 0; i < nz; ++i) {
    const float z = -s.d / 2 + pz * (float(i) + (piers ? 0.0f : 0.5f));
    box(b, colour, {s.w + out, high - low, piers ? wide : pz * wide}, {0, y, z});
  }
}

void rooftop(GameObject& b, const BuildingPlan& s, Rng& rng) {
  box(b, s.cap, {s.w + 0.3f, 0.6f, s.d + 0.3f}, {0, s.h, 0});
  const float top = s.h + 0.3f;
  if (s.tower && rng.chance(0.6f))
    box(b, s.wall * 0.92f, {s.w * 0.35f, 3.2f, s.d * 0.35f}, {s.w * 0.12f, top + 1.6f, -s.d * 0.1f});
  if (s.tower && rng.chance(0.5f))
    box(b, pal::kMetal, {0.25f, 8.0f, 0.25f}, {-s.w * 0.2f, top + 4.0f, s.d * 0.2f});
  if (!s.tower && rng.chance(0.45f)) {  // a wooden water tank
    const glm::vec3 at{s.w * 0.22f, top, -s.d * 0.2f};
    part(b, MeshShape::Cylinder, pal::kWood, {2.4f, 3.2f, 2.4f}, at + glm::vec3(0, 1.6f, 0));
    part(b, MeshShape::Cone, pal::kRoof, {2.6f, 1.0f, 2.6f}, at + glm::vec3(0, 3.7f, 0));
  }
  if (rng.chance(0.5f)) box(b, pal::kMetal, {2.2f, 1.1f, 1.6f}, {-s.w * 0.25f, top + 0.55f, -s.d * 0.22f});
}

/// The shop front on the street: a door, and an awning or a name board over the windows.
void shopFront(GameObject& b, const BuildingPlan& s, const Side& side, Rng& rng) {
  const bool facesX = std::fabs(side.n.x) > 0.5f;
  const float face = facesX ? s.w / 2 : s.d / 2;
  const float length = facesX ? s.d : s.w;
  auto on = [&](float along, float out, float y) {
    const glm::vec2 p = side.t * along + side.n * (face + out);
    return glm::vec3(p.x, y, p.y);
  };
  if (s.windows == Windows::Bands)  // the other styles' piers or columns already frame the windows
    for (float along = -length / 2 + 4.5f; along < length / 2 - 1; along += 4.5f)
      box(b, s.wall, side.size(0.7f, 2.6f, 0.4f), on(along, 0, 1.5f));
  box(b, pal::kWood * 0.6f, side.size(1.6f, 2.5f, 0.4f), on(length * rng.range(-0.3f, 0.3f), 0, 1.25f));
  if (rng.chance(0.5f)) box(b, s.awning, side.size(length * 0.6f, 0.15f, 1.4f), on(0, 0.7f, 3.05f));
  else if (s.windows == Windows::Bands) box(b, s.awning, side.size(length * 0.7f, 0.7f, 0.3f), on(0, 0, 3.15f));
}

void building(GameObject& block, glm::vec2 at, const BuildingPlan& s, Rng& rng) {
  auto& b = block.scene().createObject("Building", &block);
  b.setLocalPosition({at.x, 0, at.y});
  box(b, s.wall, {s.w, s.h, s.d}, {0, s.h / 2, 0});
  if (s.shop && s.windows != Windows::Columns)
    box(b, kShopGlass, {s.w + 0.14f, 2.4f, s.d + 0.14f}, {0, 1.6f, 0});
  for (size_t k = 0; k < kSides.size(); ++k)
    if (s.shop && (s.streetSides >> k & 1u)) shopFront(b, s, kSides[k], rng);
  windows(b, s);
  rooftop(b, s, rng);
}

struct Cell {
  float x0, z0, x1, z1;
  static constexpr float kNear = kLotHalf - 1.0f;  // a face this far out is on a street
  bool onEdge() const { return streetSides() != 0; }
  uint8_t streetSides() const {
    return uint8_t((z1 >= kNear ? 1 : 0) | (x1 >= kNear ? 2 : 0) | (z0 <= -kNear ? 4 : 0) | (x0 <= -kNear ? 8 : 0));
  }
};

/// The lot cut into n strips, cut lines jittered; strips keep a gap of `gap` between them.
std::vector<std::pair<float, float>> strips(int n, Rng& rng, float gap) {
  std::vector<float> cuts{-kLotHalf};
  for (int k = 1; k < n; ++k) cuts.push_back(-kLotHalf + 2 * kLotHalf * float(k) / float(n) + rng.range(-3, 3));
  cuts.push_back(kLotHalf);
  std::vector<std::pair<float, float>> out;
  for (size_t k = 0; k + 1 < cuts.size(); ++k)
    out.push_back({cuts[k] + (k == 0 ? 0.5f : gap / 2), cuts[k + 1] - (k + 2 == cuts.size() ? 0.5f : gap / 2)});
  return out;
}

// The buildings stand 0.5 m in from the lot's edges: their one collider covers that much.
constexpr float kBuiltHalf = kLotHalf - 0.5f;

void urbanLot(GameObject& block, Rng& rng, bool downtown) {
  slab(block, kPaving, 0, 0, 2 * kLotHalf, 2 * kLotHalf, 0, kSidewalkTop);
  float tallest = 0;
  const int nx = downtown ? 1 + rng.below(2) : 2 + rng.below(2);
  const int nz = 2;
  for (auto [x0, x1] : strips(nx, rng, 1.2f))
    for (auto [z0, z1] : strips(nz, rng, 1.2f)) {
      const Cell c{x0, z0, x1, z1};
      if (!c.onEdge()) continue;  // a courtyard nobody sees
      BuildingPlan s{};
      s.w = x1 - x0;
      s.d = z1 - z0;
      s.tower = downtown;
      s.floor = downtown ? 7.2f : 3.2f;  // a tower's glass runs two storeys high
      s.h = downtown ? rng.range(26, 62) : rng.range(10, 24);
      s.wall = (downtown ? rng.pick(kTowerWalls) : rng.pick(kMidtownWalls)) * rng.range(0.93f, 1.03f);
      s.glass = (downtown ? kTowerGlass : pal::kWindow) * rng.range(0.9f, 1.05f);
      s.cap = downtown ? s.wall * 0.8f : pal::kRoof * rng.range(0.9f, 1.2f);
      const float style = rng.unit();
      if (downtown) s.windows = style < 0.6f ? Windows::Columns : Windows::Bands;
      else s.windows = style < 0.5f ? Windows::Grid : style < 0.8f ? Windows::Bands : Windows::Columns;
      s.shop = true;
      s.streetSides = c.streetSides();
      s.awning = rng.pick(kAwnings);
      building(block, {(x0 + x1) / 2, (z0 + z1) / 2}, s, rng);
      tallest = std::max(tallest, s.h);
    }
  solid(block, {2 * kBuiltHalf, tallest, 2 * kBuiltHalf});
}

// A house with a pitched roof, its ridge along its longer side.
void house(GameObject& block, glm::vec2 at, Rng& rng) {
  auto& h = block.scene().createObject("Building", &block);
  h.setLocalPosition({at.x, 0, at.y});
  const bool ridgeAlongZ = rng.chance(0.5f);
  const float w = rng.range(6.5f, 8.0f), l = rng.range(9.0f, 12.0f), wall = rng.range(4.2f, 6.0f);
  const glm::vec3 size = ridgeAlongZ ? glm::vec3(w, wall, l) : glm::vec3(l, wall, w);
  box(h, rng.pick(kHouseWalls) * rng.range(0.94f, 1.03f), size, {0, wall / 2, 0});
  box(h, pal::kWindow, size + glm::vec3(0.1f, -wall + 1.1f, 0.1f), {0, wall * 0.55f, 0});
  box(h, pal::kWood, {1.1f, 2.1f, size.z + 0.1f}, {size.x * 0.2f, 1.05f, 0});  // a door at each end
  auto& roof = h.scene().createObject("Roof", &h);
  roof.setLocalPosition({0, wall, 0});
  const float a = (w + 0.8f) / std::sqrt(2.0f);
  roof.setLocalRotation(glm::angleAxis(glm::radians(45.0f), ridgeAlongZ ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0)));
  const glm::vec3 roofSize = ridgeAlongZ ? glm::vec3(a, a, l + 0.6f) : glm::vec3(l + 0.6f, a, a);
  box(roof, rng.pick(kHouseRoofs), roofSize, glm::vec3(0));
  if (rng.chance(0.5f)) box(h, kBrick, {0.7f, 2.6f, 0.7f}, {size.x * 0.25f, wall + 1.8f, size.z * 0.22f});
}

void housesLot(GameObject& block, Rng& rng) {
  slab(block, kLawn, 0, 0, 2 * kLotHalf, 2 * kLotHalf, 0, kLotTop);
  for (float x : {-10.0f, 10.0f})
    for (float z : {-10.0f, 10.0f}) house(block, {x + rng.range(-1.5f, 1.5f), z + rng.range(-1.5f, 1.5f)}, rng);
  solid(block, {2 * kBuiltHalf, 8.0f, 2 * kBuiltHalf});  // the houses and their gardens
  tree(block, {rng.range(-3, 3), kLotTop, rng.range(-3, 3)}, rng);
  if (rng.chance(0.6f)) tree(block, {rng.range(-18, 18), kLotTop, rng.chance(0.5f) ? -1.0f : 1.0f}, rng);
}

// ---- Open spaces --------------------------------------------------------------------------

void parkLot(GameObject& block, Rng& rng) {
  // Four lawns; the paths between them are the sidewalk's paving.
  const float q = kLotHalf - 1.6f;  // lawn edge length
  slab(block, kPaving, 0, 0, 3.2f, 2 * kLotHalf, 0, kSidewalkTop);
  slab(block, kPaving, 0, 0, 2 * kLotHalf, 3.2f, 0, kSidewalkTop);
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      slab(block, kLawn, x * (kLotHalf - q / 2), z * (kLotHalf - q / 2), q, q, 0, kLotTop + 0.05f);
  part(block, MeshShape::Cylinder, kStone, {9.0f, 0.4f, 9.0f}, {0, 0.2f, 0});
  part(block, MeshShape::Cylinder, pal::kWater, {8.0f, 0.42f, 8.0f}, {0, 0.2f, 0});
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      for (int k = 0; k < 4; ++k)
        tree(block, {x * rng.range(4.5f, 17.5f), kLotTop, z * rng.range(4.5f, 17.5f)}, rng, 1.15f);
  const float lawn = kLotTop + 0.05f;
  bench(block, {2.4f, lawn, 10}, {-1, 0});
  bench(block, {-2.4f, lawn, -10}, {1, 0});
  bench(block, {10, lawn, -2.4f}, {0, 1});
  bench(block, {-10, lawn, 2.4f}, {0, -1});
}

void plazaLot(GameObject& block, Rng& rng) {
  slab(block, kPaving, 0, 0, 2 * kLotHalf, 2 * kLotHalf, 0, kLotTop);
  slab(block, pal::kBuildingSand * 0.9f, 0, 0, 22, 22, kLotTop, kLotTop + 0.02f);
  auto& fountain = block.scene().createObject("Fountain", &block);
  solid(fountain, {12, 0.7f, 12});
  part(fountain, MeshShape::Cylinder, kStone, {12.0f, 0.7f, 12.0f}, {0, 0.35f, 0});
  part(fountain, MeshShape::Cylinder, pal::kWater, {11.0f, 0.74f, 11.0f}, {0, 0.37f, 0});
  part(fountain, MeshShape::Cylinder, pal::kBuildingWhite, {1.0f, 2.6f, 1.0f}, {0, 1.3f, 0});
  part(fountain, MeshShape::Cylinder, pal::kBuildingWhite, {3.4f, 0.4f, 3.4f}, {0, 2.6f, 0});
  part(fountain, MeshShape::Cone, pal::kWater * 1.2f, {2.6f, 1.8f, 2.6f}, {0, 3.5f, 0});
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) {
      box(block, kStone, {3.0f, 0.6f, 3.0f}, {x * 15, 0.3f, z * 15});
      tree(block, {x * 15, 0.6f, z * 15}, rng);
    }
  bench(block, {0, kLotTop, 9}, {0, -1});
  bench(block, {0, kLotTop, -9}, {0, 1});
  bench(block, {9, kLotTop, 0}, {-1, 0});
  bench(block, {-9, kLotTop, 0}, {1, 0});
}

/// The river between two bridges: promenades along it, the bridges' footways at its ends, the
/// water with a parapet all round, lamps and benches facing the water.
void riverStretch(GameObject& root, int fromLine, int toLine) {
  const float hx = (lineAt(toLine) - lineAt(fromLine)) / 2 - kHalfRoad;
  auto& stretch = root.scene().createObject("Riverside", &root);
  stretch.setLocalPosition({(lineAt(fromLine) + lineAt(toLine)) / 2, 0, blockCentre(0, kRiverRow).y});
  const auto sides = sidesOf(hx, kBlockHalf);
  sidewalk(stretch, sides);
  const glm::vec2 water{2 * (hx - CityLayout::kSidewalkWidth), 2 * kLotHalf};
  slab(stretch, pal::kWater, 0, 0, water.x, water.y, 0, kLotTop - 0.03f);
  auto& river = root.scene().createObject("River", &stretch);
  solid(river, {water.x, 1.0f, water.y});
  for (const Side& s : sides) {
    const float length = 2 * (s.reach - CityLayout::kSidewalkWidth);
    box(stretch, kStone, s.size(length, 0.9f, 0.35f), s.at(0, CityLayout::kSidewalkWidth - 0.1f, 0.45f));
    if (std::fabs(s.n.y) < 0.5f) continue;  // a bridge's footway
    for (float along = -hx + 15; along < hx; along += 30) {
      lamp(stretch, s, along);
      bench(stretch, s.at(along - 8, 3.2f, kSidewalkTop), -s.n);
    }
  }
}

void buildRiver(GameObject& root) {
  for (int k = -kRing; k < kRing; k += 2) riverStretch(root, k, k + 2);
}

// ---- Blocks -------------------------------------------------------------------------------

void streetFurniture(GameObject& block, Lot lot, Rng& rng) {
  if (lot == Lot::River) return;
  for (size_t k = 0; k < kSides.size(); ++k) {
    const Side& s = kSides[k];
    if (lot != Lot::Houses || k % 2 == 0) lamp(block, s, 15);  // the suburbs are lit more sparingly
    if (lot == Lot::Midtown && rng.chance(0.6f)) tree(block, s.at(-15, 1.4f, kSidewalkTop), rng, 0.8f);
  }
}

GameObject& buildBlock(GameObject& root, int i, int j) {
  const glm::vec2 c = blockCentre(i, j);
  auto& block = root.scene().createObject("Block", &root);
  block.setLocalPosition({c.x, 0, c.y});
  Rng rng(uint32_t(i * 131 + j * 7919 + 17));
  sidewalk(block);
  const Lot lot = lotOf(i, j);
  switch (lot) {
    case Lot::Downtown: urbanLot(block, rng, true); break;
    case Lot::Midtown: urbanLot(block, rng, false); break;
    case Lot::Houses: housesLot(block, rng); break;
    case Lot::Park: parkLot(block, rng); break;
    case Lot::Plaza: plazaLot(block, rng); break;
    case Lot::River: break;  // the river is built whole, not block by block
    case Lot::Open: slab(block, kPaving, 0, 0, 2 * kLotHalf, 2 * kLotHalf, 0, kSidewalkTop); break;
  }
  streetFurniture(block, lot, rng);
  return block;
}

/// Stops by the kerb: block i, j, side, metres along it.
struct StopPlace {
  int i, j, side;
  float along;
};
constexpr std::array<StopPlace, 6> kBusStops = {{
    {4, 4, 2, -2}, {2, 3, 1, 2}, {4, 6, 0, -4}, {6, 4, 2, 0}, {2, 5, 2, 2}, {5, 1, 0, 0},
}};

// ---- Beyond the ring ----------------------------------------------------------------------

void buildCountry(GameObject& root, const CityLayout& layout) {
  auto& country = root.scene().createObject("Country", &root);
  const glm::vec4 r = layout.river;
  for (float s : {-1.0f, 1.0f}) {
    const float x0 = s < 0 ? -CityLayout::kAvenueEnd : kEdge, x1 = s < 0 ? -kEdge : CityLayout::kAvenueEnd;
    slab(country, pal::kWater, (x0 + x1) / 2, (r.y + r.w) / 2, x1 - x0, r.w - r.y, 0, kLotTop - 0.03f);
  }
  Rng rng(4242);
  for (int k = 0; k < 36; ++k) {
    const float a = rng.range(-330, 330), b = kEdge + rng.range(6, 70);
    const int side = rng.below(4);
    const glm::vec3 p = side == 0   ? glm::vec3(a, 0, b)
                        : side == 1 ? glm::vec3(a, 0, -b)
                        : side == 2 ? glm::vec3(b, 0, a)
                                    : glm::vec3(-b, 0, a);
    if (std::fabs(p.x) < 10 || std::fabs(p.z) < 10 || (p.z > r.y - 4 && p.z < r.w + 4)) continue;
    const glm::vec4 airport = airportGrounds();
    if (p.x > airport.x && p.x < airport.z && p.z > airport.y && p.z < airport.w) continue;
    tree(country, p, rng, 1.2f);
  }
}

}  // namespace

// ---- Layout -------------------------------------------------------------------------------

CityLayout cityLayout() {
  CityLayout layout;
  for (int k = -kRing; k <= kRing; ++k) {
    const float line = lineAt(k);
    const float end = k == 0 ? CityLayout::kAvenueEnd : kEdge;
    if (crossesRiver(k)) {
      layout.streets.push_back({{line, -end}, {line, end}});
    } else {
      layout.streets.push_back({{line, -end}, {line, riverSouthLine()}});
      layout.streets.push_back({{line, riverNorthLine()}, {line, end}});
    }
    layout.streets.push_back({{-end, line}, {end, line}});
    for (int m = -kRing; m <= kRing; ++m) layout.junctions.push_back({line, lineAt(m)});
  }
  const float riverZ = blockCentre(0, kRiverRow).y;
  layout.river = {-CityLayout::kAvenueEnd, riverZ - kLotHalf, CityLayout::kAvenueEnd, riverZ + kLotHalf};
  layout.landmarks = cityLandmarks();
  return layout;
}

namespace {
// Distance from p to a street's centre line across it, and whether p lies within its length
// stretched by `margin` at both ends.
bool alongStreet(const Street& s, glm::vec2 p, float margin, float& across) {
  const bool alongZ = s.from.x == s.to.x;
  const float a = alongZ ? p.y : p.x;
  const float lo = std::min(alongZ ? s.from.y : s.from.x, alongZ ? s.to.y : s.to.x);
  const float hi = std::max(alongZ ? s.from.y : s.from.x, alongZ ? s.to.y : s.to.x);
  across = std::fabs(alongZ ? p.x - s.from.x : p.y - s.from.y);
  return a >= lo - margin && a <= hi + margin;
}
}  // namespace

const Landmark& CityLayout::landmark(LandmarkKind kind) const {
  for (const Landmark& l : landmarks)
    if (l.kind == kind) return l;
  static const Landmark none;  // only a layout not made by cityLayout() lacks one
  return none;
}

bool CityLayout::onRoad(glm::vec3 p) const {
  for (const Street& s : streets) {
    float across = 0;
    if (alongStreet(s, {p.x, p.z}, kHalfRoad, across) && across <= kHalfRoad) return true;
  }
  return false;
}

bool CityLayout::onSidewalk(glm::vec3 p) const {
  const float inner = kEdge - kRoadWidth;  // the ring road's inner kerb
  if (std::fabs(p.x) >= inner || std::fabs(p.z) >= inner || onRoad(p)) return false;
  for (const Street& s : streets) {
    float across = 0;
    if (alongStreet(s, {p.x, p.z}, 0, across) && across <= kHalfRoad + kSidewalkWidth) return true;
  }
  return false;
}

glm::vec2 CityLayout::streetDirection(glm::vec3 p) const {
  glm::vec2 best(0.0f);
  float nearest = kHalfRoad + kSidewalkWidth;
  for (const Street& s : streets) {
    float across = 0;
    if (alongStreet(s, {p.x, p.z}, kHalfRoad, across) && across <= nearest) {
      nearest = across;
      best = glm::normalize(s.to - s.from);
    }
  }
  return best;
}

std::vector<std::function<void(Scene&)>> cityBuildSteps() {
  struct Shared {
    CityLayout layout = cityLayout();
    GameObject* root = nullptr;
    std::vector<GameObject*> blocks;
  };
  auto city = std::make_shared<Shared>();
  std::vector<std::function<void(Scene&)>> steps;
  steps.push_back([city](Scene& scene) {
    city->root = &scene.createObject("City");
    auto& ground = scene.createObject("Ground", city->root);
    ground.addComponent<platform::MeshRenderer>(MeshShape::Plane, pal::kGrass, glm::vec3(2 * CityLayout::kAvenueEnd, 1,
                                                                                           2 * CityLayout::kAvenueEnd));
    buildStreets(*city->root, city->layout);
  });
  for (int i = 0; i < kBlocks; ++i)
    steps.push_back([city, i](Scene&) {
      for (int j = 0; j < kBlocks; ++j) city->blocks.push_back(j == kRiverRow ? nullptr : &buildBlock(*city->root, i, j));
    });
  steps.push_back([city](Scene&) {
    buildRiver(*city->root);
    for (const StopPlace& stop : kBusStops)
      busStop(*city->blocks[size_t(stop.i * kBlocks + stop.j)], kSides[size_t(stop.side)], stop.along);
  });
  steps.push_back([city](Scene&) { buildCountry(*city->root, city->layout); });
  steps.push_back([city](Scene&) { buildLandmarks(*city->root, city->layout); });
  return steps;
}

CityLayout buildCity(Scene& scene) {
  for (const auto& step : cityBuildSteps()) step(scene);
  return cityLayout();
}

}  // namespace content
