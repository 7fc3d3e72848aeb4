#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

class RoadGraph;

/// What a lane carries. Driving and Turn lanes form the directed network that vehicles follow
/// (a Turn lane is a junction's connector from one arm to another); Parking lanes run along
/// the kerb and lead nowhere; Sidewalk and Crossing lanes are walked either way.
enum class LaneKind : uint8_t { Driving, Turn, Parking, Sidewalk, Crossing };
enum class TurnKind : uint8_t { Straight, Left, Right, UTurn };

/// A bit per LaneKind, for queries that look at some kinds only.
using LaneMask = uint8_t;
constexpr LaneMask laneMask(LaneKind kind) { return LaneMask(1u << unsigned(kind)); }
constexpr LaneMask kRoadLanes = laneMask(LaneKind::Driving) | laneMask(LaneKind::Turn);
constexpr LaneMask kWalkLanes = laneMask(LaneKind::Sidewalk) | laneMask(LaneKind::Crossing);

/// How a street network is cut into lanes. Traffic keeps to the right. Distances in metres.
struct RoadGraphSettings {
  float roadWidth = 12.0f;      ///< kerb to kerb
  float laneWidth = 3.5f;       ///< each driving lane, beside the centre line
  float sidewalkWidth = 4.0f;   ///< kerb to the lots
  /// Centre of a junction to where its arms' lanes stop: the stop line lies before the zebra.
  float junctionHalf = 10.0f;
  float parkingClearance = 6.0f;  ///< no parking lane this near a stop line
  float minLaneLength = 4.0f;     ///< a stretch shorter than this between stop lines is a stub
  int turnSamples = 10;           ///< points along a junction's curved connector
  float gridCell = 24.0f;         ///< cell of the index behind nearest-point queries
};

/// A straight street's centre line.
struct StreetLine {
  glm::vec2 from;  ///< x, z
  glm::vec2 to;
};

/// A crossing of streets; `crossings` when zebras cross its arms.
struct JunctionPoint {
  glm::vec2 at;
  bool crossings = true;
};

/// A street network as a city lays it out: straight streets, the points where they meet, and
/// where there is a sidewalk to walk on (a point beside a kerb).
struct RoadNetwork {
  std::vector<StreetLine> streets;
  std::vector<JunctionPoint> junctions;
  std::function<bool(glm::vec2)> sidewalkAt;  ///< empty: no sidewalks anywhere
};

/// A lane: a polyline with its direction of travel from the first point to the last.
struct Lane {
  LaneKind kind = LaneKind::Driving;
  TurnKind turn = TurnKind::Straight;
  std::vector<glm::vec2> points;
  std::vector<float> distances;  ///< from the first point to each point, metres
  std::vector<glm::vec2> directions;  ///< unit, of each stretch between points (k to k + 1)
  float length = 0.0f;
  int junction = -1;       ///< Turn and Crossing lanes: the junction they belong to
  std::vector<int> next;   ///< Driving and Turn lanes that carry on from the end of this one
  int fromNode = -1;       ///< Sidewalk and Crossing: the walk nodes at the ends
  int toNode = -1;
  int reverse = -1;        ///< Driving: the lane of the same stretch the other way

  glm::vec2 pointAt(float s) const;
  glm::vec2 directionAt(float s) const;  ///< unit
  struct Place {
    glm::vec2 point;
    glm::vec2 direction;  ///< unit
  };
  /// pointAt and directionAt together, the stretch looked up once.
  Place placeAt(float s) const;
  /// The same, looking first at `stretch` (the one a caller found for this lane last, kept by
  /// it), and leaving there the one found: for a point that moves along the lane.
  Place placeAt(float s, uint32_t& stretch) const;
  /// The distance along the lane of the lane point nearest to p, and that distance squared;
  /// `stretch`: the stretch it lies on, for placeAt.
  float project(glm::vec2 p, float* distanceSquared = nullptr, uint32_t* stretch = nullptr) const;

 private:
  /// The index of the point that ends the stretch holding `s` (clamped to the lane).
  size_t stretchEnd(float s) const;
};

// Inline: traffic asks it for every vehicle at every step, nearly always on the stretch it had.
inline Lane::Place Lane::placeAt(float s, uint32_t& stretch) const {
  const float at = std::clamp(s, 0.0f, length);
  const size_t k = stretch;
  // Still within the stretch found last (or the first): the search would end on it too.
  const size_t i = k + 1 < points.size() && distances[k] <= at && at < distances[k + 1] ? k + 1 : stretchEnd(at);
  stretch = uint32_t(i - 1);
  const glm::vec2 direction = directions[i - 1];
  if (s <= 0) return {points.front(), direction};
  if (s >= length) return {points.back(), direction};
  const float seg = distances[i] - distances[i - 1];
  const float t = seg > 0 ? (s - distances[i - 1]) / seg : 0.0f;
  return {glm::mix(points[i - 1], points[i], t), direction};
}

/// A junction: its arms' incoming lanes, its connectors and its zebras.
struct Junction {
  glm::vec2 centre{0.0f};
  int arms = 0;
  std::vector<int> entries;    ///< Driving lanes that end at the junction
  std::vector<int> turns;      ///< Turn lanes through it
  std::vector<int> crossings;  ///< Crossing lanes over its arms
};

/// A place where walk lanes meet: a block corner or a sidewalk's end.
struct WalkNode {
  glm::vec2 at{0.0f};
  std::vector<int> lanes;  ///< Sidewalk and Crossing lanes with an end here
};

/// A point on a lane.
struct LanePoint {
  int lane = -1;  ///< -1: none found
  float s = 0.0f;  ///< metres along the lane
  glm::vec2 point{0.0f};
  float distance = 0.0f;  ///< from the query point
};

/// A route over the driving lanes, from a lane point to a lane point.
struct Route {
  bool found = false;
  LanePoint start, end;
  std::vector<int> lanes;  ///< from the start's lane to the end's
  float length = 0.0f;     ///< metres driven
  /// Appends the route's polyline, start to end.
  void appendPoints(const RoadGraph& graph, std::vector<glm::vec2>& out) const;
};

/// The lanes of a street network with its junctions and walk nodes, and the queries that
/// traffic, pedestrians and route guidance need. Built once; queries reuse scratch space, so
/// they allocate nothing once a first query has sized it (one graph per thread).
class RoadGraph {
 public:
  static RoadGraph build(const RoadNetwork& network, const RoadGraphSettings& settings = {});
  friend class RoadGraphBuild;

  const RoadGraphSettings& settings() const { return settings_; }
  const std::vector<Lane>& lanes() const { return lanes_; }
  const Lane& lane(int id) const { return lanes_[size_t(id)]; }
  const std::vector<Junction>& junctions() const { return junctions_; }
  const std::vector<WalkNode>& walkNodes() const { return walkNodes_; }

  /// The nearest point of a lane of the given kinds; lane -1 when the graph has none.
  LanePoint nearest(glm::vec2 p, LaneMask kinds) const;

  /// The shortest drive from the driving lane point nearest `from` to the one nearest `to`
  /// (A*, lane lengths as costs, straight-line distance as the estimate). Reuses `out`.
  void route(glm::vec2 from, glm::vec2 to, Route& out) const;
  void routeBetween(const LanePoint& from, const LanePoint& to, Route& out) const;

  /// Moves a lane point `distance` metres on along its lane and the lanes after it; at a
  /// lane's end `choose` picks one of `next` (by index), or it stops there when there is none.
  /// Returns the metres it could not go.
  float follow(LanePoint& at, float distance, const std::function<size_t(const Lane&)>& choose) const;

 private:
  void buildIndex();
  RoadGraphSettings settings_;
  std::vector<Lane> lanes_;
  std::vector<Junction> junctions_;
  std::vector<WalkNode> walkNodes_;
  // Uniform grid over the lanes' bounds: per cell, the lanes that pass near it.
  glm::vec2 gridMin_{0.0f};
  int gridW_ = 0, gridH_ = 0;
  std::vector<int> cellStart_, cellLanes_;
  // A* scratch, one slot per lane.
  mutable std::vector<float> cost_;
  mutable std::vector<int> from_;
  mutable std::vector<uint32_t> visit_;
  mutable std::vector<std::pair<float, int>> open_;
  mutable uint32_t search_ = 0;
};

/// RoadGraph::build in steps, for a caller that spreads it over frames: a street cut into its
/// lanes, a junction joined, then the index. The steps together make the same graph.
class RoadGraphBuild {
 public:
  explicit RoadGraphBuild(RoadNetwork network, const RoadGraphSettings& settings = {});
  ~RoadGraphBuild();
  RoadGraphBuild(const RoadGraphBuild&) = delete;
  RoadGraphBuild& operator=(const RoadGraphBuild&) = delete;
  /// Does the next step; true once the graph is whole (and at every call after).
  bool step();
  /// The graph, once step() has said it is whole; the build is spent after it.
  RoadGraph take();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
