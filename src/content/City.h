#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {
class Scene;
}

namespace content {

/// A street's centre line, from one end to the other; streets run along x or along z.
struct Street {
  glm::vec2 from;  ///< x, z in metres
  glm::vec2 to;
  friend bool operator==(const Street&, const Street&) = default;
};

/// The places the levels' objectives name.
enum class LandmarkKind { MeetingHall, Residence, Airport, Restaurant, FamilyHome };

/// A building the player is sent to, as level content needs it. Points x, z in metres.
struct Landmark {
  LandmarkKind kind = LandmarkKind::MeetingHall;
  std::string name;             ///< its label on the minimap: "Meeting Hall"
  glm::vec2 position{0.0f};     ///< the middle of the building
  glm::vec2 facing{0.0f, 1.0f}; ///< unit, from its front door out to the street
  /// On the street before the door: the middle of the kerb's parking lane, where a car stops.
  /// The road graph's lanes run through it.
  glm::vec2 frontage{0.0f};
  glm::vec2 door{0.0f};         ///< on the ground just outside the front door, where one waits
  friend bool operator==(const Landmark&, const Landmark&) = default;
};

/// The city's street grid: what level content needs to put zones, paths and people on streets.
///
/// Streets cross every `kPitch` metres from -kPitch * kRingLine to +kPitch * kRingLine on both
/// axes (the outermost pair is a ring road); the two avenues through the centre (x = 0 and z = 0)
/// run on into the country. Between the streets lie square blocks: a sidewalk of
/// `kSidewalkWidth` all round, inside it the lot with buildings, a park or the plaza. One row of
/// blocks is the river instead: every other street crosses it on a bridge, the others end at
/// the roads along its banks (so such a street is two entries in `streets`).
/// Traffic keeps to the right; each side has a driving lane and a parking lane at the kerb.
struct CityLayout {
  static constexpr float kPitch = 60.0f;          ///< metres between neighbouring parallel streets
  static constexpr int kRingLine = 4;             ///< streets at -4..4 times the pitch each way
  static constexpr float kRoadWidth = 12.0f;      ///< kerb to kerb, metres
  static constexpr float kLaneWidth = 3.5f;       ///< each driving lane beside the centre line
  static constexpr float kSidewalkWidth = 4.0f;   ///< kerb to the lot, metres
  static constexpr float kCityEdge = kPitch * kRingLine + kRoadWidth / 2;  ///< the ring's outer kerb
  static constexpr float kAvenueEnd = 700.0f;     ///< where the avenues stop, far in the fog
  /// Lots the city leaves open (paving, no buildings, no collider) for the buildings a player
  /// walks into: their block centres, x and z in metres.
  static constexpr glm::vec2 kRestaurantLot{30.0f, 90.0f};
  static constexpr glm::vec2 kHomeLot{-150.0f, -30.0f};
  /// Lots the city leaves to landmarks that it builds itself, block centres as above.
  static constexpr glm::vec2 kMeetingHallLot{90.0f, 150.0f};
  static constexpr glm::vec2 kResidenceLot{-90.0f, -150.0f};

  std::vector<Street> streets;
  std::vector<glm::vec2> junctions;  ///< x, z of every crossing of two streets
  glm::vec4 river{0.0f};             ///< water as x0, z0, x1, z1; runs across the whole map
  std::vector<Landmark> landmarks;   ///< one of each kind, in the order of LandmarkKind

  friend bool operator==(const CityLayout&, const CityLayout&) = default;

  /// The landmark of `kind`.
  const Landmark& landmark(LandmarkKind kind) const;

  /// On the asphalt of a street (kerb to kerb, junctions included). Heights are ignored.
  bool onRoad(glm::vec3 p) const;
  /// On a sidewalk: between a kerb and a lot, inside the ring road.
  bool onSidewalk(glm::vec3 p) const;
  /// The unit direction (x, z) of the street whose asphalt or sidewalk holds p; zero for none.
  /// At a junction, the street whose centre line is nearer.
  glm::vec2 streetDirection(glm::vec3 p) const;
};

/// The grid on its own, without building anything.
CityLayout cityLayout();

/// Builds the city under a root object "City": ground, streets with lane marks and crossings,
/// blocks of buildings (each with a static box collider), parks, a plaza, the river with its
/// bridges, lamps, benches and bus stops, the landmarks (see Landmarks.h). The same every time.
/// Returns its layout.
CityLayout buildCity(platform::Scene& scene);
/// The same build in steps to run in order (streets, each row of blocks, the rest), so that a
/// scene built over drawn frames spreads it; all of them make what buildCity makes.
std::vector<std::function<void(platform::Scene&)>> cityBuildSteps();

}  // namespace content
