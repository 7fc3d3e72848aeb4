#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/kits/RoadGraph.h"

namespace platform {

struct JunctionControlSettings {
  /// Connectors that come this near each other anywhere (metres) may not be driven at once.
  float conflictDistance = 2.6f;
  /// Seconds a waiting vehicle held only by a lack of room on its exit lane holds back those
  /// after it; then they go first where they have room.
  float roomWait = 6.0f;
};

/// Who may drive into a junction. A vehicle at a stop line asks for the connector it wants;
/// requests are granted first come first served (ties by entry lane, then vehicle), a request
/// only when no granted connector conflicts with it, no earlier waiting request conflicts with
/// it, and its exit lane has room for the vehicle beyond the junction ("don't block the box").
///
/// Why it cannot lock up: granted connectors never conflict, so vehicles in a junction never
/// wait for each other, and each has room reserved past the junction, so each leaves it. Once
/// they have, the first waiting request is held only by room on its exit; after `roomWait`
/// seconds it no longer holds back the others, so whoever has room goes.
class JunctionControl {
 public:
  /// Free metres at the start of a lane (up to the rear of whatever is nearest its start).
  using RoomOnLane = std::function<float(int lane)>;

  JunctionControl(const RoadGraph& graph, const JunctionControlSettings& settings = {});

  /// Room for vehicles 0..count-1, so that no request grows anything later.
  void reserveVehicles(int count);
  /// The vehicle (a small id of the caller's) stands at the stop line and wants to drive the
  /// Turn lane `turn`, needing `room` metres on its exit lane. Asking again changes nothing.
  void request(int vehicle, int turn, float room, double now);
  /// Gone: despawned, or left the junction.
  void release(int vehicle);
  bool granted(int vehicle) const {  // inline: traffic asks at every look ahead
    return size_t(vehicle) < requests_.size() && requests_[size_t(vehicle)].granted;
  }
  bool waiting(int vehicle) const;
  /// Grants what the rule allows, in order.
  void update(double now, const RoomOnLane& roomOnLane);

  /// Whether two Turn lanes of one junction may not be driven at once.
  bool conflict(int turnA, int turnB) const;
  /// Vehicles granted in a junction now.
  int grantedIn(int junction) const;
  /// Seconds the longest-waiting request of a junction has waited; 0 when none waits.
  double longestWait(int junction, double now) const;

 private:
  struct Request {
    int junction = -1;  // -1: none
    int turn = -1;
    float room = 0;
    double arrival = 0;
    double blockedSince = -1;  // held by nothing but room on its exit, since
    bool granted = false;
  };
  void slot(int vehicle);
  bool before(int a, int b) const;

  const RoadGraph& graph_;
  JunctionControlSettings settings_;
  std::vector<Request> requests_;           // by vehicle
  std::vector<std::vector<int>> queues_;    // by junction: vehicles in arrival order
  std::vector<int> asked_;                  // the junctions whose queues hold anyone, in order
  std::vector<int> turnIndex_;              // lane -> index in its junction's turns, -1 for others
  static constexpr uint8_t kUnknown = 2;
  mutable std::vector<std::vector<uint8_t>> conflicts_;  // by junction: turns x turns, 0, 1 or kUnknown
  std::vector<float> reserved_;             // by lane: metres granted vehicles will take
};

}  // namespace platform
