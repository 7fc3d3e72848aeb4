/*
 * Cuts straight streets into directed lanes, links them through junctions, and answers
 * nearest-point, routing and following queries on the result. RoadGraphBuild owns a private state
 * whose Builder writes straight into a RoadGraph: the streets are cut first, leaving arms at their
 * junctions, then the arms are joined by turns and walk lanes, and last a grid index is laid over
 * every lane. That order matters, because joining looks up lanes and walk nodes that cutting made.
 * Routing starts with nearest() on the grid and runs A* in scratch arrays that const queries
 * share.
 */
#include "platform/kits/RoadGraph.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

namespace platform {

namespace {

// With x to the right and y up the page, (0, 1) gives (1, 0). Offsets to the right of travel are
// what keep traffic on the right.
glm::vec2 rightOf(glm::vec2 d) { return {d.y, -d.x}; }
glm::vec2 leftOf(glm::vec2 d) { return {-d.y, d.x}; }

// Fills the values derived from `points`, which must hold at least one point; changing the points
// later means measuring again. Points (0,0), (3,0), (3,4) give distances 0, 3, 7, length 7 and two
// directions.
void measure(Lane& lane) {
  lane.distances.assign(lane.points.size(), 0.0f);
  for (size_t i = 1; i < lane.points.size(); ++i)
    lane.distances[i] = lane.distances[i - 1] + glm::length(lane.points[i] - lane.points[i - 1]);
  lane.length = lane.distances.back();
  // Worked out once: traffic asks for the way a lane runs many times a step.
  lane.directions.clear();
  lane.directions.reserve(lane.points.size() - 1);
  for (size_t i = 1; i < lane.points.size(); ++i) {
    const glm::vec2 d = lane.points[i] - lane.points[i - 1];
    const float len = glm::length(d);
    // Two equal points have no direction, so a fixed unit vector stands in and the division by
    // zero is avoided.
    lane.directions.push_back(len > 0 ? d / len : glm::vec2(0, 1));
  }
}

// Both vectors are unit length, so 0.7 is the cosine of about 45 degrees: less of a bend than that
// counts as straight on. Heading (0, 1) and leaving along (1, 0) gives dot 0, then 1 against the
// right-hand vector: Right.
TurnKind turnOf(glm::vec2 in, glm::vec2 out) {
  if (glm::dot(in, out) > 0.7f) return TurnKind::Straight;
  if (glm::dot(in, out) < -0.7f) return TurnKind::UTurn;
  return glm::dot(out, rightOf(in)) > 0 ? TurnKind::Right : TurnKind::Left;
}

/// A cubic curve from a lane's end to the next lane's start, leaving and arriving along them.
std::vector<glm::vec2> connector(glm::vec2 p0, glm::vec2 d0, glm::vec2 p1, glm::vec2 d1, TurnKind turn, int samples) {
  if (turn == TurnKind::Straight) return {p0, p1};
  // A U-turn's ends lie side by side, one lane width apart by default, so a share of that gap (3.5
  // * 0.42, about 1.5 m) would make a very tight loop; it gets a fixed reach instead.
  const float reach = turn == TurnKind::UTurn ? 6.0f : glm::length(p1 - p0) * 0.42f;
  const glm::vec2 c0 = p0 + d0 * reach, c1 = p1 - d1 * reach;
  std::vector<glm::vec2> out;
  out.reserve(size_t(samples) + 1);
  // Includes both ends, so 10 samples make 11 points, and t = 0 and t = 1 give p0 and p1
  // themselves: the turn meets its neighbours without a gap. `samples` must be at least 1, as it
  // divides.
  for (int i = 0; i <= samples; ++i) {
    const float t = float(i) / float(samples), u = 1 - t;
    out.push_back(u * u * u * p0 + 3 * u * u * t * c0 + 3 * u * t * t * c1 + t * t * t * p1);
  }
  return out;
}

/// One arm of a junction: the way out from its centre, and its lanes in and out.
struct Arm {
  glm::vec2 out;
  // Lane ids: `in` ends at the junction, `leave` starts there.
  int in = -1, leave = -1;
  float angle = 0;
};

/// Where a street is cut: at a junction, or at a plain end.
struct Stop {
  float t;
  int junction;  // -1: a plain end
};

// Holds references to the network, the settings and the graph's vectors, so all of them must
// outlive it and stay where they are. Lanes, junctions and nodes refer to each other by index,
// since the vectors grow while it works.
class Builder {
 public:
  Builder(const RoadNetwork& net, const RoadGraphSettings& s, std::vector<Lane>& lanes,
          std::vector<Junction>& junctions, std::vector<WalkNode>& nodes)
      : net_(net), s_(s), lanes_(lanes), junctions_(junctions), nodes_(nodes) {
    // The network's junctions go in first, so each keeps its index from the network; stopsOf
    // relies on that when it stores j as a junction id.
    for (const JunctionPoint& j : net.junctions) addJunction(j.at, j.crossings);
  }

  /// The steps, in order: each street cut, then each junction joined (a street's plain ends
  /// add junctions of their own, so their count is known once the streets are cut).
  size_t streets() const { return net_.streets.size(); }
  void cutStreet(size_t k) { cutStreet(net_.streets[k]); }
  size_t junctions() const { return arms_.size(); }
  void joinArms(size_t j) { joinArms(int(j)); }

 private:
  // Grows four vectors together: junctions_, arms_, crossings_ and deadEnd_ share one index and
  // must stay the same length.
  int addJunction(glm::vec2 at, bool crossings) {
    junctions_.push_back({});
    junctions_.back().centre = at;
    arms_.emplace_back();
    crossings_.push_back(crossings);
    deadEnd_.push_back(false);
    return int(junctions_.size() - 1);
  }

  int addLane(LaneKind kind, std::vector<glm::vec2> points) {
    Lane lane;
    lane.kind = kind;
    lane.points = std::move(points);
    measure(lane);
    lanes_.push_back(std::move(lane));
    return int(lanes_.size() - 1);
  }

  // Finds the walk node at a place, with coordinates rounded to a tenth of a metre so that ends
  // computed along different streets still meet: 8.00 and 8.04 both become 80. Without `create` a
  // missing node gives -1 and nothing is added.
  int node(glm::vec2 at, bool create) {
    const auto key = std::make_pair(std::lround(at.x * 10), std::lround(at.y * 10));
    auto it = nodeAt_.find(key);
    if (it != nodeAt_.end()) return it->second;
    if (!create) return -1;
    nodes_.push_back({});
    nodes_.back().at = at;
    nodeAt_[key] = int(nodes_.size() - 1);
    return int(nodes_.size() - 1);
  }

  // The lane is listed at both of its nodes because it can be walked either way. `lane` stays
  // valid here as only nodes_ grows after it is taken.
  void addWalk(LaneKind kind, glm::vec2 a, glm::vec2 b, int junction) {
    const int id = addLane(kind, {a, b});
    Lane& lane = lanes_[size_t(id)];
    lane.junction = junction;
    lane.fromNode = node(a, true);
    lane.toNode = node(b, true);
    nodes_[size_t(lane.fromNode)].lanes.push_back(id);
    nodes_[size_t(lane.toNode)].lanes.push_back(id);
  }

  bool sidewalk(glm::vec2 p) const { return net_.sidewalkAt && net_.sidewalkAt(p); }

  // Lists where a street is cut, in order along it. A junction counts when it lies within half a
  // metre of the centre line; an end with no stop that near becomes a plain end. A 100 m street
  // with junctions at 0 and 60 gives stops 0, 60 and 100, the last with junction -1.
  std::vector<Stop> stopsOf(const StreetLine& street, glm::vec2 d, float length) {
    std::vector<Stop> stops;
    for (size_t j = 0; j < net_.junctions.size(); ++j) {
      const glm::vec2 rel = net_.junctions[j].at - street.from;
      const float t = glm::dot(rel, d);
      if (t < -0.5f || t > length + 0.5f || glm::length(rel - d * t) > 0.5f) continue;
      stops.push_back({std::clamp(t, 0.0f, length), int(j)});
    }
    for (float t : {0.0f, length}) {
      const bool covered = std::any_of(stops.begin(), stops.end(), [&](const Stop& s) { return std::fabs(s.t - t) < 0.5f; });
      if (!covered) stops.push_back({t, -1});
    }
    // cutStreet pairs each stop with the next, so they have to be in order.
    std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.t < b.t; });
    return stops;
  }

  void cutStreet(const StreetLine& street) {
    const float length = glm::length(street.to - street.from);
    if (length <= 0) return;
    const glm::vec2 d = (street.to - street.from) / length;
    const std::vector<Stop> stops = stopsOf(street, d, length);
    for (size_t k = 0; k + 1 < stops.size(); ++k) stretch(street.from, d, stops[k], stops[k + 1]);
  }

  /// A plain street end becomes a junction of one arm where traffic turns back.
  int endJunction(Stop& stop, glm::vec2 at) {
    if (stop.junction >= 0) return stop.junction;
    stop.junction = addJunction(at, false);
    deadEnd_.back() = true;
    return stop.junction;
  }

  // Lays the lanes between two neighbouring stops and registers an arm at each. With default
  // settings and stops 100 m apart, the driving lanes run from 10 to 90, 1.75 m either side of the
  // centre line. The stops are copies: a plain end is the first or last stop of its street, so no
  // other stretch needs the junction id written here.
  void stretch(glm::vec2 origin, glm::vec2 d, Stop a, Stop b) {
    const float jh = s_.junctionHalf;
    // Tested before endJunction, so a stub adds no junction. By default anything under 24 m
    // between stops is dropped.
    if (b.t - a.t - 2 * jh < s_.minLaneLength) return;  // a stub past the last junction
    const glm::vec2 A = origin + d * a.t, B = origin + d * b.t, r = rightOf(d);
    const int ja = endJunction(a, A), jb = endJunction(b, B);
    const float lane = s_.laneWidth / 2;
    const int fwd = addLane(LaneKind::Driving, {A + d * jh + r * lane, B - d * jh + r * lane});
    const int back = addLane(LaneKind::Driving, {B - d * jh - r * lane, A + d * jh - r * lane});
    lanes_[size_t(fwd)].reverse = back;
    lanes_[size_t(back)].reverse = fwd;
    // At A the lane coming back arrives and the forward one leaves; at B it is the other way
    // round. Each arm points away from its own junction.
    arms_[size_t(ja)].push_back({d, back, fwd, std::atan2(d.y, d.x)});
    arms_[size_t(jb)].push_back({-d, fwd, back, std::atan2(-d.y, -d.x)});

    const float half = s_.roadWidth / 2;
    // The middle of the strip between driving lane and kerb: 3.5 + (6 - 3.5) / 2 = 4.75 m from the
    // centre line by default.
    const float park = s_.laneWidth + (half - s_.laneWidth) / 2;
    const float pc = jh + s_.parkingClearance;
    if (b.t - a.t - 2 * pc > s_.minLaneLength) {
      addLane(LaneKind::Parking, {A + d * pc + r * park, B - d * pc + r * park});
      addLane(LaneKind::Parking, {B - d * pc - r * park, A + d * pc - r * park});
    }

    // Sidewalks stop at the corners, in line with the zebras; at a dead end they run to the end.
    const float walk = half + s_.sidewalkWidth / 2;
    // `walk` serves both as the distance from the centre line and as the setback from the
    // junction, 8 m by default, so the sidewalk ends land on the corners that joinArms works out.
    const float ea = deadEnd_[size_t(ja)] ? 0 : walk, eb = deadEnd_[size_t(jb)] ? 0 : walk;
    for (float side : {1.0f, -1.0f}) {
      const glm::vec2 p = A + d * ea + r * (side * walk), q = B - d * eb + r * (side * walk);
      // The midpoint alone decides whether the whole side has a sidewalk.
      if (glm::length(q - p) > 1 && sidewalk((p + q) * 0.5f)) addWalk(LaneKind::Sidewalk, p, q, -1);
    }
  }

  // Connects the arms of one junction with turns, then corner sidewalks, then zebras. Every street
  // must be cut by now, or arms and walk nodes would be missing.
  void joinArms(int j) {
    std::vector<Arm>& arms = arms_[size_t(j)];
    if (arms.empty()) return;
    // Sorted by angle, neighbours in the list are neighbours around the junction, which the corner
    // loop needs.
    std::sort(arms.begin(), arms.end(), [](const Arm& a, const Arm& b) { return a.angle < b.angle; });
    Junction& junction = junctions_[size_t(j)];
    junction.arms = int(arms.size());
    for (const Arm& from : arms) {
      junction.entries.push_back(from.in);
      // Each arm leads to every other one; it leads back into itself only when it is the sole arm,
      // as at a dead end.
      for (const Arm& to : arms)
        if (&from != &to || arms.size() == 1) addTurn(j, from, to);
    }
    if (arms.size() < 2) return;
    const float walk = s_.roadWidth / 2 + s_.sidewalkWidth / 2;
    const glm::vec2 c = junction.centre;
    for (size_t k = 0; k < arms.size(); ++k) {
      const Arm& a = arms[k];
      const Arm& b = arms[(k + 1) % arms.size()];
      // The corner between two neighbouring arms; where they are far apart, the sidewalk runs
      // on past the junction's open side.
      const glm::vec2 p = c + a.out * walk + leftOf(a.out) * walk;
      const glm::vec2 q = c + b.out * walk + rightOf(b.out) * walk;
      // Between arms at right angles p and q are the same corner, so no lane is needed. Across the
      // open side of a T they are apart, (8, 8) and (-8, 8) by default, and a 16 m sidewalk joins
      // them. Both nodes must exist already, so no walk lane starts from nowhere.
      if (glm::length(p - q) > 0.1f && node(p, false) >= 0 && node(q, false) >= 0 && sidewalk((p + q) * 0.5f))
        addWalk(LaneKind::Sidewalk, p, q, -1);
    }
    if (!crossings_[size_t(j)]) return;
    for (const Arm& a : arms) {
      const glm::vec2 p = c + a.out * walk + rightOf(a.out) * walk;
      const glm::vec2 q = c + a.out * walk + leftOf(a.out) * walk;
      if (node(p, false) < 0 || node(q, false) < 0) continue;
      // The zebra lies `walk` from the centre, by default 8 m, inside the stop line at 10 m.
      addWalk(LaneKind::Crossing, p, q, j);
      junctions_[size_t(j)].crossings.push_back(int(lanes_.size() - 1));
    }
  }

  void addTurn(int j, const Arm& from, const Arm& to) {
    const Lane& in = lanes_[size_t(from.in)];
    const Lane& out = lanes_[size_t(to.leave)];
    // Arriving traffic heads towards the centre, against the arm's outward direction.
    const glm::vec2 d0 = -from.out, d1 = to.out;
    const TurnKind turn = turnOf(d0, d1);
    // addLane may move the storage of lanes_, so `in` and `out` must not be used after this call;
    // the lanes are looked up again by id.
    const int id = addLane(LaneKind::Turn, connector(in.points.back(), d0, out.points.front(), d1, turn, s_.turnSamples));
    Lane& t = lanes_[size_t(id)];
    t.turn = turn;
    t.junction = j;
    t.next.push_back(to.leave);
    lanes_[size_t(from.in)].next.push_back(id);
    junctions_[size_t(j)].turns.push_back(id);
  }

  // Both references lead into RoadGraphBuild::State.
  const RoadNetwork& net_;
  const RoadGraphSettings& s_;
  std::vector<Lane>& lanes_;
  std::vector<Junction>& junctions_;
  std::vector<WalkNode>& nodes_;
  std::vector<std::vector<Arm>> arms_;
  std::vector<bool> crossings_, deadEnd_;
  std::map<std::pair<long, long>, int> nodeAt_;
};

}  // namespace

glm::vec2 Lane::pointAt(float s) const {
  if (s <= 0) return points.front();
  if (s >= length) return points.back();
  // The first point beyond s. Having ruled out both ends, i is between 1 and the last index, and
  // points at equal distances are skipped over.
  const size_t i = size_t(std::upper_bound(distances.begin(), distances.end(), s) - distances.begin());
  const float seg = distances[i] - distances[i - 1];
  const float t = seg > 0 ? (s - distances[i - 1]) / seg : 0.0f;
  return glm::mix(points[i - 1], points[i], t);
}

glm::vec2 Lane::directionAt(float s) const { return directions[stretchEnd(std::clamp(s, 0.0f, length)) - 1]; }

// A joint belongs to the stretch after it: with distances 0, 4, 10, s = 4 gives 2. At s = 10 the
// search runs off the end and the clamp brings it back to 2.
size_t Lane::stretchEnd(float s) const {
  const size_t i = size_t(std::upper_bound(distances.begin(), distances.end(), s) - distances.begin());
  return std::clamp<size_t>(i, 1, points.size() - 1);
}

Lane::Place Lane::placeAt(float s) const {
  uint32_t stretch = 0;
  return placeAt(s, stretch);
}

// With no stretch to look at, or a p that is not a number, nothing beats the starting value: the
// result is 0 and the squared distance the largest float.
float Lane::project(glm::vec2 p, float* distanceSquared, uint32_t* stretch) const {
  // Four stretches at a time, each worked out exactly as one alone would be: the point along it
  // nearest p (clamped to its ends), then how far that is. The first nearest wins.
  using Floats = float __attribute__((vector_size(16)));
  using Bits = int32_t __attribute__((vector_size(16)));
  const Floats px = {p.x, p.x, p.x, p.x}, pz = {p.y, p.y, p.y, p.y};
  const Floats zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
  float best = std::numeric_limits<float>::max(), bestT = 0;
  size_t bestEnd = 0;  // the point ending the nearest stretch; 0: none found
  // Stretches `first` on, from a to b, of which the first `count` are the lane's.
  auto nearest = [&](Floats ax, Floats az, Floats bx, Floats bz, size_t first, size_t count) {
    const Floats abx = bx - ax, abz = bz - az;
    const Floats len2 = abx * abx + abz * abz;
    // A stretch of no length divides 0 by 0 here; the `some` mask below turns the result into 0,
    // which picks the stretch's start.
    const Floats along = ((px - ax) * abx + (pz - az) * abz) / len2;
    // Clamped to 0..1 (for a finite p, as std::clamp does), and 0 on a stretch of no length.
    const Bits low = along > zero, high = along < one, some = len2 > zero;
    const Floats clamped = (Floats)(((Bits)along & high) | ((Bits)one & ~high));
    const Floats t = (Floats)((Bits)clamped & low & some);
    const Floats qx = ax * (one - t) + bx * t, qz = az * (one - t) + bz * t;
    const Floats ex = px - qx, ez = pz - qz;
    const Floats d2 = ex * ex + ez * ez;
    // Only the first `count` results are real; the rest come from padding. The strict comparison
    // keeps the earlier stretch on a tie.
    for (size_t k = 0; k < count; ++k)
      if (d2[k] < best) {
        best = d2[k];
        bestT = t[k];
        bestEnd = first + k + 1;
      }
  };
  const size_t n = points.size(), stretches = n < 2 ? 0 : n - 1;
  if (stretches == 1) {  // most lanes: one stretch, in all four
    Floats ab;
    std::memcpy(&ab, points.data(), sizeof ab);
    nearest(__builtin_shufflevector(ab, ab, 0, 0, 0, 0), __builtin_shufflevector(ab, ab, 1, 1, 1, 1),
            __builtin_shufflevector(ab, ab, 2, 2, 2, 2), __builtin_shufflevector(ab, ab, 3, 3, 3, 3), 0, 1);
  } else if (stretches > 1) {
    glm::vec2 few[5];  // a lane of under four stretches, padded with its last point
    for (size_t k = 0; k < 5 && stretches < 4; ++k) few[k] = points[std::min(k, n - 1)];
    for (size_t done = 0; done < stretches; done += 4) {
      // The last four of a longer lane overlap ones looked at already: looked at again, none is nearer.
      const size_t first = stretches < 4 ? 0 : std::min(done, stretches - 4);
      const glm::vec2* e = stretches < 4 ? few : &points[first];  // the five points bounding them
      Floats a01, a23, b01, b23;  // x, z of two points each
      std::memcpy(&a01, e, sizeof a01);
      std::memcpy(&a23, e + 2, sizeof a23);
      std::memcpy(&b01, e + 1, sizeof b01);
      std::memcpy(&b23, e + 3, sizeof b23);
      nearest(__builtin_shufflevector(a01, a23, 0, 2, 4, 6), __builtin_shufflevector(a01, a23, 1, 3, 5, 7),
              __builtin_shufflevector(b01, b23, 0, 2, 4, 6), __builtin_shufflevector(b01, b23, 1, 3, 5, 7), first,
              std::min<size_t>(4, stretches - first));
      // Stepping on from `first` ends the loop after the overlapping block: 6 + 4 reaches 10.
      done = first;
    }
  }
  if (distanceSquared) *distanceSquared = best;
  if (stretch) *stretch = uint32_t(bestEnd == 0 ? 0 : bestEnd - 1);
  if (bestEnd == 0) return 0.0f;
  return distances[bestEnd - 1] + bestT * (distances[bestEnd] - distances[bestEnd - 1]);
}

// Appends nothing for a route that was not found. The joint between two lanes appears twice, as
// the end of one and the start of the next.
void Route::appendPoints(const RoadGraph& graph, std::vector<glm::vec2>& out) const {
  if (!found) return;
  for (size_t k = 0; k < lanes.size(); ++k) {
    const Lane& lane = graph.lane(lanes[k]);
    // The first and last lanes are cut separately, so this also holds for a route that begins and
    // ends on the same lane, whether directly or after a loop.
    const float from = k == 0 ? start.s : 0.0f;
    const float to = k + 1 == lanes.size() ? end.s : lane.length;
    out.push_back(lane.pointAt(from));
    for (size_t i = 0; i < lane.points.size(); ++i)
      if (lane.distances[i] > from && lane.distances[i] < to) out.push_back(lane.points[i]);
    out.push_back(lane.pointAt(to));
  }
}

RoadGraph RoadGraph::build(const RoadNetwork& network, const RoadGraphSettings& settings) {
  RoadGraphBuild build(network, settings);
  while (!build.step()) {
  }
  return build.take();
}

// The order of members matters: `builder` binds references to `network` and `graph`, so they are
// constructed before it. Living behind a unique_ptr keeps those addresses fixed.
struct RoadGraphBuild::State {
  RoadNetwork network;
  RoadGraph graph;
  Builder builder;
  size_t stepsDone = 0;
  bool whole = false;

  State(RoadNetwork net, const RoadGraphSettings& settings)
      : network(std::move(net)), graph(withSettings(settings)),
        builder(network, graph.settings_, graph.lanes_, graph.junctions_, graph.walkNodes_) {}

  static RoadGraph withSettings(const RoadGraphSettings& settings) {
    RoadGraph g;
    g.settings_ = settings;
    return g;
  }
};

RoadGraphBuild::RoadGraphBuild(RoadNetwork network, const RoadGraphSettings& settings)
    : state_(std::make_unique<State>(std::move(network), settings)) {}

// Defined here, where State is complete, as unique_ptr needs that to delete it.
RoadGraphBuild::~RoadGraphBuild() = default;

bool RoadGraphBuild::step() {
  State& s = *state_;
  if (s.whole) return true;
  const size_t streets = s.builder.streets();
  // One unit of work per call: 3 streets that end up with 4 junctions take 3 + 4 + 1 = 8 calls,
  // and the eighth returns true. The junction count is read only once all streets are cut, when it
  // no longer grows.
  if (s.stepsDone < streets) {
    s.builder.cutStreet(s.stepsDone++);
  } else if (s.stepsDone < streets + s.builder.junctions()) {
    s.builder.joinArms(s.stepsDone++ - streets);
  } else {
    s.graph.buildIndex();
    s.whole = true;
  }
  return s.whole;
}

RoadGraph RoadGraphBuild::take() {
  assert(state_->whole && "the road graph taken before its build is done");
  return std::move(state_->graph);
}

// Lists each lane in every cell its bounding box touches, so a slanting lane may also appear in
// cells it does not cross. That costs a few extra projections but misses none.
void RoadGraph::buildIndex() {
  if (lanes_.empty()) return;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Lane& l : lanes_)
    for (glm::vec2 p : l.points) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  const float cell = settings_.gridCell;
  gridMin_ = lo;
  // The added cell takes in the far edge: a 96 m span with 24 m cells gives 5, and a point at 96
  // falls in cell 4.
  gridW_ = int((hi.x - lo.x) / cell) + 1;
  gridH_ = int((hi.y - lo.y) / cell) + 1;
  // Two passes over the lanes' cells, counting and then filling, in lane order within a cell:
  // one allocation each instead of one list per cell.
  auto forEachCell = [&](size_t id, auto visit) {
    glm::vec2 a(std::numeric_limits<float>::max()), b(-std::numeric_limits<float>::max());
    for (glm::vec2 p : lanes_[id].points) {
      a = glm::min(a, p);
      b = glm::max(b, p);
    }
    for (int y = int((a.y - lo.y) / cell); y <= int((b.y - lo.y) / cell); ++y)
      for (int x = int((a.x - lo.x) / cell); x <= int((b.x - lo.x) / cell); ++x) visit(size_t(y * gridW_ + x));
  };
  cellStart_.assign(size_t(gridW_ * gridH_) + 1, 0);
  for (size_t id = 0; id < lanes_.size(); ++id) forEachCell(id, [&](size_t c) { ++cellStart_[c + 1]; });
  // Turns counts into offsets: counts 2, 0, 3 become 0, 2, 2, 5, so the third cell's lanes are
  // entries 2 to 4.
  for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  cellLanes_.assign(size_t(cellStart_.back()), 0);
  std::vector<int> filled(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t id = 0; id < lanes_.size(); ++id)
    forEachCell(id, [&](size_t c) { cellLanes_[size_t(filled[c]++)] = int(id); });
}

// Searches the grid in square rings outwards from p's cell, or from the nearest edge cell when p
// is outside. A lane met in several cells is measured again with the same result.
LanePoint RoadGraph::nearest(glm::vec2 p, LaneMask kinds) const {
  LanePoint best;
  if (lanes_.empty()) return best;
  const float cell = settings_.gridCell;
  const int cx = std::clamp(int(std::floor((p.x - gridMin_.x) / cell)), 0, gridW_ - 1);
  const int cy = std::clamp(int(std::floor((p.y - gridMin_.y) / cell)), 0, gridH_ - 1);
  float bestD2 = std::numeric_limits<float>::max();
  auto visitCell = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= gridW_ || y >= gridH_) return;
    const size_t c = size_t(y * gridW_ + x);
    for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
      const Lane& lane = lanes_[size_t(cellLanes_[size_t(k)])];
      if (!(kinds & laneMask(lane.kind))) continue;
      float d2 = 0;
      const float s = lane.project(p, &d2);
      // Ties go to the lower id, so the answer does not depend on the order cells are visited.
      if (d2 < bestD2 || (d2 == bestD2 && cellLanes_[size_t(k)] < best.lane)) {
        bestD2 = d2;
        best = {cellLanes_[size_t(k)], s, lane.pointAt(s), 0};
      }
    }
  };
  const int maxRing = std::max(gridW_, gridH_);
  for (int ring = 0; ring <= maxRing; ++ring) {
    // Every cell of this ring lies at least (ring - 1) cells away from p.
    if (best.lane >= 0 && float(ring - 1) * cell > std::sqrt(bestD2)) break;
    for (int x = cx - ring; x <= cx + ring; ++x) {
      visitCell(x, cy - ring);
      if (ring > 0) visitCell(x, cy + ring);
    }
    // The corners belong to the rows above, so the sides leave them out.
    for (int y = cy - ring + 1; y <= cy + ring - 1; ++y) {
      visitCell(cx - ring, y);
      visitCell(cx + ring, y);
    }
  }
  if (best.lane >= 0) best.distance = std::sqrt(bestD2);
  return best;
}

void RoadGraph::route(glm::vec2 from, glm::vec2 to, Route& out) const {
  routeBetween(nearest(from, kRoadLanes), nearest(to, kRoadLanes), out);
}

// A target behind the start on the same lane is not a direct drive: the search has to come round
// to that lane again. If it cannot, `found` stays false and `lanes` empty.
void RoadGraph::routeBetween(const LanePoint& from, const LanePoint& to, Route& out) const {
  out.found = false;
  out.lanes.clear();
  out.length = 0;
  out.start = from;
  out.end = to;
  if (from.lane < 0 || to.lane < 0) return;
  if (from.lane == to.lane && to.s >= from.s) {
    out.found = true;
    out.lanes.push_back(from.lane);
    out.length = to.s - from.s;
    return;
  }
  if (cost_.size() != lanes_.size()) {
    cost_.assign(lanes_.size(), 0.0f);
    from_.assign(lanes_.size(), -1);
    visit_.assign(lanes_.size(), 0);
    open_.reserve(lanes_.size() * 2);
  }
  // A slot counts only when its stamp equals search_, so a new search need not clear the arrays.
  if (++search_ == 0) {  // the stamps wrapped: forget them all
    std::fill(visit_.begin(), visit_.end(), 0u);
    search_ = 1;
  }
  // Lanes join end to start and none is shorter than the straight line between its ends, so this
  // does not overestimate and the first total that no open entry can beat is the shortest.
  auto estimate = [&](int lane) { return glm::length(lanes_[size_t(lane)].points.back() - to.point); };
  auto greater = [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first > b.first; };
  open_.clear();
  visit_[size_t(from.lane)] = search_;
  // Costs are measured to the end of a lane: starting at 30 on an 80 m lane costs 50.
  cost_[size_t(from.lane)] = lanes_[size_t(from.lane)].length - from.s;
  from_[size_t(from.lane)] = -1;
  open_.push_back({cost_[size_t(from.lane)] + estimate(from.lane), from.lane});
  float bestTotal = std::numeric_limits<float>::max();
  int bestLast = -1;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), greater);
    const auto [f, u] = open_.back();
    open_.pop_back();
    if (f >= bestTotal) break;
    const float g = cost_[size_t(u)];
    // A lane whose cost improved is pushed again rather than moved in the heap; its older entry
    // has a higher f and is dropped here.
    if (f > g + estimate(u) + 1e-3f) continue;  // a stale entry
    for (int n : lanes_[size_t(u)].next) {
      // The target lane is left only up to to.s, so it is scored here and not queued.
      if (n == to.lane) {
        if (g + to.s < bestTotal) {
          bestTotal = g + to.s;
          bestLast = u;
        }
        continue;
      }
      const float gn = g + lanes_[size_t(n)].length;
      if (visit_[size_t(n)] == search_ && cost_[size_t(n)] <= gn) continue;
      visit_[size_t(n)] = search_;
      cost_[size_t(n)] = gn;
      from_[size_t(n)] = u;
      open_.push_back({gn + estimate(n), n});
      std::push_heap(open_.begin(), open_.end(), greater);
    }
  }
  if (bestLast < 0) return;
  out.found = true;
  out.length = bestTotal;
  out.lanes.push_back(to.lane);
  // Walks the predecessors back to the start lane, whose -1 survives because coming round to it
  // again costs at least its full length.
  for (int l = bestLast; l >= 0; l = from_[size_t(l)]) out.lanes.push_back(l);
  std::reverse(out.lanes.begin(), out.lanes.end());
}

// From 70 on an 80 m lane, 25 m uses the 10 left and puts the point 15 m into the next lane. A
// point that lands exactly on the end stays on its lane. `at.distance` is left as it was.
float RoadGraph::follow(LanePoint& at, float distance, const std::function<size_t(const Lane&)>& choose) const {
  assert(at.lane >= 0 && "following from no lane");
  for (;;) {
    const Lane& l = lanes_[size_t(at.lane)];
    const float room = l.length - at.s;
    if (distance <= room) {
      at.s += distance;
      at.point = l.pointAt(at.s);
      return 0.0f;
    }
    distance -= room;
    if (l.next.empty()) {
      at.s = l.length;
      at.point = l.points.back();
      return distance;
    }
    // The remainder keeps whatever `choose` returns within the list.
    at.lane = l.next[choose(l) % l.next.size()];
    at.s = 0;
  }
}

}  // namespace platform
