/*
 * Keeps a first-come queue of vehicles for each junction and decides who may drive. A request puts
 * a vehicle into its junction's queue, update walks the queues that hold anyone and grants what
 * conflicts and exit room allow, and release takes the vehicle out again. Granting adds the
 * vehicle's room to a running sum for its exit lane, and release takes the same amount off, so the
 * two must stay paired. Conflicts between turns are measured on first use and then remembered.
 */
#include "platform/kits/JunctionControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

/// Whether the lanes come nearer than `within` anywhere (sampled every half metre along a): only
/// the answer matters, so the first sample that near settles it.
bool approachWithin(const Lane& a, const Lane& b, float within) {
  glm::vec2 aLo(1e9f), aHi(-1e9f), bLo(1e9f), bHi(-1e9f);
  for (glm::vec2 p : a.points) aLo = glm::min(aLo, p), aHi = glm::max(aHi, p);
  for (glm::vec2 p : b.points) bLo = glm::min(bLo, p), bHi = glm::max(bHi, p);
  const glm::vec2 gap = glm::max(glm::max(aLo - bHi, bLo - aHi), glm::vec2(0.0f));
  if (glm::length(gap) >= within) return false;  // their boxes are already too far apart
  // The extra quarter metre puts the last sample within a quarter metre of a's end: a length of
  // 3.2 stops at 3.0, one of 3.3 goes on to 3.5.
  for (float s = 0; s <= a.length + 0.25f; s += 0.5f) {
    float d2 = 0;
    b.project(a.pointAt(s), &d2);
    if (std::sqrt(d2) < within) return true;
  }
  return false;
}

}  // namespace

JunctionControl::JunctionControl(const RoadGraph& graph, const JunctionControlSettings& settings)
    : graph_(graph), settings_(settings) {
  turnIndex_.assign(graph.lanes().size(), -1);
  reserved_.assign(graph.lanes().size(), 0.0f);
  queues_.resize(graph.junctions().size());
  conflicts_.resize(graph.junctions().size());
  for (size_t j = 0; j < graph.junctions().size(); ++j) {
    const auto& turns = graph.junctions()[j].turns;
    const size_t n = turns.size();
    conflicts_[j].assign(n * n, kUnknown);  // worked out when first asked
    for (size_t a = 0; a < n; ++a) turnIndex_[size_t(turns[a])] = int(a);
    queues_[j].reserve(16);
  }
  asked_.reserve(graph.junctions().size());
}

// Lanes of different junctions, or of none, never conflict. Otherwise the answer comes from the
// junction's n x n table, which is filled pair by pair.
bool JunctionControl::conflict(int turnA, int turnB) const {
  const int j = graph_.lane(turnA).junction;
  if (j < 0 || j != graph_.lane(turnB).junction) return false;
  const size_t n = graph_.junctions()[size_t(j)].turns.size();
  const size_t a = size_t(turnIndex_[size_t(turnA)]), b = size_t(turnIndex_[size_t(turnB)]);
  uint8_t& known = conflicts_[size_t(j)][a * n + b];
  if (known == kUnknown) {
    // A turn conflicts with itself, so two vehicles are not granted the same connector together.
    known = a == b || approachWithin(graph_.lane(turnA), graph_.lane(turnB), settings_.conflictDistance) ? 1 : 0;
    // Sampling runs along the first lane only, so the two orders might measure differently;
    // storing both cells keeps the answer symmetric. With n = 3, turns 0 and 2 fill cells 2 and 6.
    conflicts_[size_t(j)][b * n + a] = known;
  }
  return known != 0;
}

void JunctionControl::reserveVehicles(int count) {
  if (count > 0) slot(count - 1);
}

void JunctionControl::slot(int vehicle) {
  if (size_t(vehicle) >= requests_.size()) requests_.resize(size_t(vehicle) + 1);
}

bool JunctionControl::before(int a, int b) const {
  const Request& ra = requests_[size_t(a)];
  const Request& rb = requests_[size_t(b)];
  if (ra.arrival != rb.arrival) return ra.arrival < rb.arrival;
  if (ra.turn != rb.turn) return ra.turn < rb.turn;  // a junction's turns are numbered by entry lane
  return a < b;
}

void JunctionControl::request(int vehicle, int turn, float room, double now) {
  slot(vehicle);
  Request& r = requests_[size_t(vehicle)];
  const int j = graph_.lane(turn).junction;
  if (j < 0) return;
  // The first arrival time and room stand, so asking every frame does not cost a vehicle its
  // place.
  if (r.junction == j && r.turn == turn) return;
  if (r.junction >= 0) release(vehicle);
  // Written before the queue insertion below, because before() reads the arrival and turn from
  // here.
  r = {j, turn, room, now, -1, false};
  auto& q = queues_[size_t(j)];
  // Only a queue that was empty adds its junction, which keeps asked_ sorted and free of
  // duplicates.
  if (q.empty()) asked_.insert(std::upper_bound(asked_.begin(), asked_.end(), j), j);
  q.insert(std::upper_bound(q.begin(), q.end(), vehicle, [&](int a, int b) { return before(a, b); }), vehicle);
}

void JunctionControl::release(int vehicle) {
  if (size_t(vehicle) >= requests_.size()) return;
  Request& r = requests_[size_t(vehicle)];
  if (r.junction < 0) return;
  auto& q = queues_[size_t(r.junction)];
  q.erase(std::remove(q.begin(), q.end(), vehicle), q.end());
  if (const auto at = std::find(asked_.begin(), asked_.end(), r.junction); q.empty() && at != asked_.end()) asked_.erase(at);
  // Gives back exactly what update reserved; a request that was never granted reserved nothing.
  if (r.granted) reserved_[size_t(graph_.lane(r.turn).next.front())] -= r.room;
  r = Request{};
}

bool JunctionControl::waiting(int vehicle) const {
  return size_t(vehicle) < requests_.size() && requests_[size_t(vehicle)].junction >= 0 &&
         !requests_[size_t(vehicle)].granted;
}

int JunctionControl::grantedIn(int junction) const {
  int n = 0;
  for (int v : queues_[size_t(junction)]) n += requests_[size_t(v)].granted ? 1 : 0;
  return n;
}

double JunctionControl::longestWait(int junction, double now) const {
  double longest = 0;
  for (int v : queues_[size_t(junction)])
    if (!requests_[size_t(v)].granted) longest = std::max(longest, now - requests_[size_t(v)].arrival);
  return longest;
}

void JunctionControl::update(double now, const RoomOnLane& roomOnLane) {
  for (int j : asked_) {
    const auto& q = queues_[size_t(j)];
    for (size_t k = 0; k < q.size(); ++k) {
      Request& r = requests_[size_t(q[k])];
      if (r.granted) continue;
      bool held = false;
      // The whole queue is searched, not just the part ahead, since a later vehicle may already
      // hold a grant.
      for (size_t i = 0; i < q.size() && !held; ++i) {
        if (i == k) continue;
        const Request& o = requests_[size_t(q[i])];
        if (!conflict(o.turn, r.turn)) continue;
        // Granted ones always hold; an earlier waiting one unless it has waited out its room.
        held = o.granted || (i < k && !(o.blockedSince >= 0 && now - o.blockedSince >= settings_.roomWait));
      }
      if (held) {
        // The room clock restarts, so roomWait measures only an unbroken spell of being held by
        // room alone.
        r.blockedSince = -1;
        continue;
      }
      const int exit = graph_.lane(r.turn).next.front();
      // Room promised to others counts as taken: with 8 metres free and 5 reserved, a vehicle
      // needing 5 sees 3 and waits.
      if (roomOnLane(exit) - reserved_[size_t(exit)] < r.room) {
        if (r.blockedSince < 0) r.blockedSince = now;
        continue;
      }
      r.granted = true;
      r.blockedSince = -1;
      reserved_[size_t(exit)] += r.room;
    }
  }
}

}  // namespace platform
