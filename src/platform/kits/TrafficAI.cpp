#include "platform/kits/TrafficAI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/TrafficAgent.h"
#include "platform/kits/VehicleController.h"
#include "platform/visual/CarVisual.h"

namespace platform {

namespace {

constexpr float kFar = 1e9f;
constexpr int kNoIndicator = 2;  // what no vehicle shows: its visual is to be told
glm::vec2 leftOf(glm::vec2 d) { return {-d.y, d.x}; }
glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }
glm::vec2 headingOf(float yaw) { return {std::sin(yaw), std::cos(yaw)}; }

/// Driven through its controller's pedals and steering this step.
bool onWheels(const TrafficAI::Vehicle& v) { return v.controller && !v.resting; }

float wrapAngle(float a) {
  while (a > glm::pi<float>()) a -= glm::two_pi<float>();
  while (a < -glm::pi<float>()) a += glm::two_pi<float>();
  return a;
}

/// Half the length of a footprint seen along `dir`.
float reachAlong(const VehicleFootprint& f, glm::vec2 dir) {
  return std::fabs(glm::dot(f.forward, dir)) * f.halfSize.y + std::fabs(glm::dot(leftOf(f.forward), dir)) * f.halfSize.x;
}

}  // namespace

size_t TrafficAI::add(GameObject& object, Kind kind, glm::vec2 halfSize) {
  Vehicle v;
  v.object = &object;
  v.visual = object.getComponent<CarVisual>();
  v.controller = object.getComponent<VehicleController>();
  v.agent = object.getComponent<TrafficAgent>();
  if (!v.agent) v.controller = nullptr;  // nobody could tell it to take the AI's inputs
  if (v.agent) v.agent->changes = agentChanges_;
  v.kind = kind;
  v.halfSize = halfSize;
  widestVehicle_ = std::max(widestVehicle_, halfSize.x);
  vehicles_.push_back(v);
  return vehicles_.size() - 1;
}

void TrafficAI::ensureControl() {
  if (control_ || !graph) return;
  control_ = std::make_unique<JunctionControl>(*graph, junctionSettings);
  for (size_t i = 0; i < graph->lanes().size(); ++i)
    if (graph->lanes()[i].kind == LaneKind::Driving && graph->lanes()[i].length > 20) drivingLanes_.push_back(int(i));
  for (const Lane& lane : graph->lanes()) {
    glm::vec4 box(kFar, kFar, -kFar, -kFar);
    for (glm::vec2 p : lane.points) box = {std::min(box.x, p.x), std::min(box.y, p.y), std::max(box.z, p.x), std::max(box.w, p.y)};
    laneBoxes_.push_back(box);
    laneIndicator_.push_back(lane.kind == LaneKind::Turn && lane.turn != TurnKind::Straight ? (lane.turn == TurnKind::Right ? 1 : -1) : 0);
  }
  rng_ = seed * 2654435761u | 1u;
  footprints_.reserve(vehicles_.size() + obstacles.size());
  // Walkers are all added before the scene starts.
  const size_t seen = footprints_.capacity() + (crowd ? crowd->walkers().size() : 0);
  seenX_.reserve(seen);
  seenZ_.reserve(seen);
  seenByX_.reserve(seen);
  seenByZ_.reserve(seen);
  seenKey_.reserve(seen);
  seenUnplaced_.reserve(seen);
  obstacleLast_.assign(obstacles.size(), glm::vec2(0.0f));
  for (size_t k = 0; k < obstacles.size(); ++k)
    if (obstacles[k].object) obstacleLast_[k] = flat(obstacles[k].object->position());
  // A slot per vehicle from the start, so JunctionControl never grows in play.
  control_->reserveVehicles(int(vehicles_.size()));
}

void TrafficAI::parkUnplaced() {
  // Left active until now so that their components have started: bringing them back later
  // then only enables them.
  parked_ = true;
  for (Vehicle& v : vehicles_)
    if (!v.active) v.object->setActive(false);
}

void TrafficAI::onStart() { ensureControl(); }

void TrafficAI::onPhysicsStep() { step(time().deltaTime()); }

uint32_t TrafficAI::nextRandom() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return rng_;
}

int TrafficAI::chooseNext(int laneId) {
  const Lane& lane = graph->lane(laneId);
  if (lane.next.empty()) return -1;
  if (lane.next.size() == 1) return lane.next[0];
  int pick = lane.next[nextRandom() % lane.next.size()];
  if (graph->lane(pick).turn == TurnKind::UTurn) pick = lane.next[(nextRandom() % (lane.next.size() - 1))];
  return pick;
}

void TrafficAI::extendPlan(Vehicle& v) {
  for (size_t k = 1; k < v.plan.size(); ++k)
    if (v.plan[k] < 0 && v.plan[k - 1] >= 0) v.plan[k] = chooseNext(v.plan[k - 1]);
}

void TrafficAI::place(size_t i, int lane, float s, int turn, float speed) {
  ensureControl();
  lookFromViewer();
  Vehicle& v = vehicles_[i];
  control_->release(int(i));
  v.active = true;
  const auto& next = graph->lane(lane).next;
  v.plan = {lane, std::find(next.begin(), next.end(), turn) != next.end() ? turn : -1, -1};
  extendPlan(v);
  v.s = std::clamp(s, 0.0f, graph->lane(lane).length);
  v.speed = std::max(0.0f, speed);
  v.side = v.sideTarget = 0;
  v.passing = v.clearing = false;
  v.stillFor = v.stuckFor = 0;
  v.sinceLook = v.unrolled = 0;
  v.farUntil = 0;
  v.room = -1;  // it looks at its first step
  v.acceleration = 0;
  const glm::vec2 d = graph->lane(lane).directionAt(v.s);
  setYaw(v, std::atan2(d.x, d.y));
  v.object->setActive(true);
  if (v.controller) {
    v.agent->setControlStatus(TrafficAgent::kAI);
    v.controller->input = {};
    v.controller->rest();
  }
  v.resting = true;  // placed along its lane, then handed to its controller if near
  v.objectYaw = std::numeric_limits<float>::quiet_NaN();
  v.indicator = kNoIndicator;  // its visual is told afresh
  pose(v, 0, true);
  if (wantsModel(v, focusDistance2(v))) wake(v);
}

float TrafficAI::focusDistance2(const Vehicle& v) const {
  const glm::vec2 rel = v.position - focusAt_;
  return glm::dot(rel, rel);
}

bool TrafficAI::wantsModel(const Vehicle& v, float d2) const {
  if (!focus) return true;
  const float margin = v.resting ? 0.0f : settings.modelMargin;  // off it only well beyond where it came on
  const float edge = settings.modelRadius + margin;
  if (d2 > edge * edge) return false;
  const float unseenEdge = settings.unseenModelRadius + margin;
  if (!viewer || d2 <= unseenEdge * unseenEdge) return true;
  // Out of the viewer's view nobody sees how it drives.
  const glm::vec2 fromEye = v.position - eyeAt_;
  return glm::dot(fromEye, eyeFacing_) > glm::length(fromEye) * cosUnseen_[v.resting ? 0 : 1];
}

void TrafficAI::lookFromViewer() {
  if (focus) focusAt_ = flat(focus->position());
  cosUnseen_[0] = std::cos(glm::radians(settings.unseenAngle));
  cosUnseen_[1] = std::cos(glm::radians(settings.unseenAngle + settings.unseenAngleMargin));
  if (!viewer || !focus) return;
  // A viewer switched off (the on-foot camera while the hero drives) sees nothing: the focus's
  // own view counts then.
  const GameObject& eye = viewer->activeInHierarchy() ? *viewer : *focus;
  const glm::vec3 forward = eye.forward();
  eyeAt_ = flat(eye.position());
  eyeFacing_ = glm::length(flat(forward)) > 1e-4f ? glm::normalize(flat(forward)) : glm::vec2(0, 1);
}

void TrafficAI::wake(Vehicle& v) {
  v.farUntil = 0;
  placeObject(v);  // it may have been left behind, out of sight
  v.resting = false;
  if (!v.controller) return;
  // The wheels as the lane bends here, so that it carries on round a curve it is on.
  const Lane& lane = graph->lane(v.plan[0]);
  const float ahead = std::min(lane.length, v.s + 1.0f), behind = std::max(0.0f, ahead - 2.0f);
  float steer = 0;
  if (ahead - behind > 0.5f) {
    const glm::vec2 a = lane.directionAt(behind), b = lane.directionAt(ahead);
    const float bend = std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b)) / (ahead - behind);  // radians per metre, + left
    steer = -glm::degrees(std::atan(v.controller->model().settings().wheelBase * bend));
  }
  v.controller->resume(v.speed, steer);
}

void TrafficAI::chooseModel(Vehicle& v, size_t i, float d2) {
  if (wantsModel(v, d2) == !v.resting) return;
  if (v.resting) {
    wake(v);
    return;
  }
  v.resting = true;
  if (!v.controller) return;
  track(v, i);  // where its controller has left it this step
  v.objectYaw = std::numeric_limits<float>::quiet_NaN();  // its controller turned the object last
  v.controller->rest();
}

void TrafficAI::setYaw(Vehicle& v, float yaw) {
  if (yaw == v.yaw && std::signbit(yaw) == std::signbit(v.yaw)) return;  // its heading is that already
  v.yaw = yaw;
  v.heading = headingOf(yaw);
}

void TrafficAI::remove(size_t i) {
  Vehicle& v = vehicles_[i];
  if (control_) control_->release(int(i));
  v.active = false;
  v.speed = 0;
  v.farUntil = 0;
  v.object->setActive(false);
}

float TrafficAI::alongPlan(const Vehicle& v, glm::vec2 p, float reach, bool onTargetLine) const {
  float offset = -v.s;
  for (size_t k = 0; k < v.plan.size() && v.plan[k] >= 0; ++k) {
    const Lane& lane = graph->lane(v.plan[k]);
    // A lane after the first can only take p in if p lies within reach of it: none whose box is
    // well beyond that needs projecting onto.
    if (k > 0) {
      const glm::vec4& box = laneBoxes_[size_t(v.plan[k])];
      const glm::vec2 out = glm::max(glm::max(glm::vec2(box.x, box.y) - p, p - glm::vec2(box.z, box.w)), glm::vec2(0.0f));
      const float beyond = reach + 0.11f;
      if (glm::dot(out, out) > beyond * beyond) {
        offset += lane.length;
        continue;
      }
    }
    float d2 = 0;
    uint32_t stretch = 0;
    const float sq = lane.project(p, &d2, &stretch);
    const bool last = k + 1 == v.plan.size() || v.plan[k + 1] < 0;
    if (sq < lane.length - 1e-3f || last) {
      const Lane::Place q = lane.placeAt(sq, stretch);
      // Going round something, a vehicle on its wheels looks along the way it is steering to.
      const float side = k > 0 ? 0.0f : onTargetLine || (onWheels(v) && v.passing) ? v.sideTarget : v.side;
      const float lat = glm::dot(p - q.point, leftOf(q.direction)) - side;
      const float along = offset + sq;
      if (std::fabs(lat) < reach && std::sqrt(d2) < reach + std::fabs(side) + 0.01f) {
        return along > 0 ? along : -1.0f;
      }
      if (k == 0 && sq > 1e-3f && sq < lane.length - 1e-3f && along <= 0) return -1.0f;
    }
    offset += lane.length;
  }
  return -1.0f;
}

TrafficAI::Ahead TrafficAI::lookAhead(size_t i) const {
  const Vehicle& v = vehicles_[i];
  const glm::vec2 dir = v.heading;
  Ahead best;
  // The nearest wins; of two as near, the one met first in the order of the footprints, then
  // the walkers. So the answer does not hang on the order they are looked at in.
  long bestOrder = -1;
  auto consider = [&](long order, float gap, float speed, bool obstacle, bool stuck, bool yield) {
    if (gap < best.gap || (gap == best.gap && order < bestOrder)) {
      best = {gap, speed, obstacle, stuck, yield};
      bestOrder = order;
    }
  };
  const Lane& here = graph->lane(v.plan[0]);
  if (here.kind == LaneKind::Driving && v.plan[1] >= 0 && graph->lane(v.plan[1]).kind == LaneKind::Turn &&
      !control_->granted(int(i)))
    consider(-1, here.length - v.s - v.halfSize.y - 0.3f, 0, false, false, false);
  const float range = settings.lookAhead + 6.0f;
  const float range2 = range * range;
  // Only what lies near the lanes of its plan can be found along them: within their boxes,
  // grown by the most alongPlan accepts (its reach, the shift and its 0.11 m) and clipped to the range.
  const float reach = std::max(1.2f + widestFootprint_, 1.5f) + std::max(std::fabs(v.side), std::fabs(v.sideTarget)) + 0.15f;
  std::array<glm::vec4, 3> boxes;
  size_t boxCount = 0;
  for (size_t k = 0; k < v.plan.size() && v.plan[k] >= 0; ++k) {
    const glm::vec4& box = laneBoxes_[size_t(v.plan[k])];
    const glm::vec2 low = glm::max(glm::vec2(box.x, box.y) - reach, v.position - (range + 1.0f));
    const glm::vec2 high = glm::min(glm::vec2(box.z, box.w) + reach, v.position + (range + 1.0f));
    if (!(low.x > high.x || low.y > high.y)) boxes[boxCount++] = {low, high};
  }
  auto inBox = [&](glm::vec2 p, size_t k) {
    return p.x >= boxes[k].x && p.y >= boxes[k].y && p.x <= boxes[k].z && p.y <= boxes[k].w;
  };
  const size_t walkersFrom = footprints_.size();
  auto look = [&](size_t j) {
    if (j == i) return;  // itself: in its own lane's box every time
    const glm::vec2 p(seenX_[j], seenZ_[j]);
    const glm::vec2 rel = p - v.position;
    if (rel.x * rel.x + rel.y * rel.y > range2) return;  // out of range; one at no definite place (NaN) is not
    if (glm::dot(rel, dir) < -6.0f) return;
    if (j >= walkersFrom) {
      const float along = alongPlan(v, p, 1.5f, false);
      if (along > 0) consider(long(j), along - v.halfSize.y - 0.4f, 0, false, false, false);
      return;
    }
    const VehicleFootprint& f = footprints_[j];
    const bool isObstacle = notTraffic(j);
    // Oncoming traffic is in the way only on the line this one keeps to: one pushed over the
    // centre line steers back past a car that keeps its own lane, and the other waits for it.
    const bool oncoming = !isObstacle && glm::dot(f.forward, dir) < -0.5f;
    const float along = alongPlan(v, f.centre, 1.2f + f.halfSize.x, oncoming);
    if (along <= 0) return;
    const bool yield = j >= vehicles_.size() && obstacles[j - vehicles_.size()].yieldTo;
    const bool standing = isObstacle && f.speed < 0.3f;
    const bool leaderStuck = !isObstacle && vehicles_[j].stoppedByObstacle;
    // A vehicle on its wheels needs room to steer round a standing obstacle: it stops farther back.
    const float keepBack = standing && v.controller ? 5.0f : 0.0f;
    consider(long(j), along - v.halfSize.y - reachAlong(f, dir) - keepBack, f.speed * glm::dot(f.forward, dir), standing,
             leaderStuck, yield);
  };
  // Footprints and walkers in each box, found through their places sorted along the box's
  // narrower side; one in an earlier box has been looked at already.
  for (size_t k = 0; k < boxCount; ++k) {
    const glm::vec4& box = boxes[k];
    const bool byX = box.z - box.x <= box.w - box.y;
    const std::vector<int>& order = byX ? seenByX_ : seenByZ_;
    const std::vector<float>& key = byX ? seenX_ : seenZ_;
    const std::vector<float>& across = byX ? seenZ_ : seenX_;
    const float from = byX ? box.x : box.y, to = byX ? box.z : box.w;
    const float acrossFrom = byX ? box.y : box.x, acrossTo = byX ? box.w : box.z;
    const auto end = order.begin() + std::ptrdiff_t(seenPlaced_);
    const size_t first = firstFrom(order, key, from, v.seenFrom[k]);
    v.seenFrom[k] = uint32_t(first);
    for (auto it = order.begin() + std::ptrdiff_t(first); it != end && key[size_t(*it)] <= to; ++it) {
      const size_t j = size_t(*it);
      // Within the box along the sorted side already: only across it is left to see.
      if (!(across[j] >= acrossFrom && across[j] <= acrossTo)) continue;
      const glm::vec2 p(seenX_[j], seenZ_[j]);
      bool earlier = false;
      for (size_t m = 0; m < k && !earlier; ++m) earlier = inBox(p, m);
      if (!earlier) look(j);
    }
  }
  // At no definite place: looked at in full.
  for (int j : seenUnplaced_) look(size_t(j));
  return best;
}

size_t TrafficAI::firstFrom(const std::vector<int>& order, const std::vector<float>& key, float from, size_t guess) const {
  // Where the same search ended at the last step is a place or two off at most: walk from there.
  size_t i = std::min(guess, seenPlaced_);
  for (int n = 0; n < 8; ++n) {
    if (i < seenPlaced_ && key[size_t(order[i])] < from) {
      ++i;
    } else if (i > 0 && !(key[size_t(order[i - 1])] < from)) {
      --i;
    } else {
      return i;
    }
  }
  const auto end = order.begin() + std::ptrdiff_t(seenPlaced_);
  return size_t(std::lower_bound(order.begin(), end, from, [&](int j, float x) { return key[size_t(j)] < x; }) - order.begin());
}

void TrafficAI::sortSeen(bool someUnplaced) {
  const size_t count = seenX_.size();
  seenUnplaced_.clear();
  for (size_t j = 0; someUnplaced && j < count; ++j)
    if (!std::isfinite(seenX_[j]) || !std::isfinite(seenZ_[j])) seenUnplaced_.push_back(int(j));
  seenPlaced_ = count - seenUnplaced_.size();
  // Kept from the step before: things move little, so the order is nearly right already.
  auto sortBy = [&](std::vector<int>& order, const std::vector<float>& key) {
    if (order.size() != count) {
      order.clear();
      for (size_t j = 0; j < count; ++j) order.push_back(int(j));
    }
    // Those at no definite place go last, beyond every search.
    const float* sortKey = key.data();
    if (!seenUnplaced_.empty()) {
      seenKey_.assign(key.begin(), key.end());
      for (int j : seenUnplaced_) seenKey_[size_t(j)] = std::numeric_limits<float>::infinity();
      sortKey = seenKey_.data();
    }
    int* const o = order.data();
    const size_t n = order.size();
    float last = n == 0 ? 0.0f : sortKey[o[0]];  // the largest so far: the one before k
    for (size_t k = 1; k < n; ++k) {
      // Nearly every one is in place already: on to the first that is not.
      float at = 0;
      while (k < n && !(last > (at = sortKey[o[k]]))) last = at, ++k;
      if (k == n) break;
      const int j = o[k];
      size_t m = k;
      for (; m > 0 && sortKey[o[m - 1]] > at; --m) o[m] = o[m - 1];
      o[m] = j;
    }
  };
  sortBy(seenByX_, seenX_);
  sortBy(seenByZ_, seenZ_);
}

float TrafficAI::wantedSpeed(const Vehicle& v) const {
  const Lane& here = graph->lane(v.plan[0]);
  if (here.kind == LaneKind::Turn) return here.turn == TurnKind::UTurn ? settings.uTurnSpeed : settings.turnSpeed;
  float want = settings.desiredSpeed * (v.kind == Kind::Bike ? 1.1f : 1.0f);
  if (v.plan[1] >= 0) {
    const Lane& next = graph->lane(v.plan[1]);
    if (next.kind == LaneKind::Turn && next.turn != TurnKind::Straight) {
      const float turnSpeed = next.turn == TurnKind::UTurn ? settings.uTurnSpeed : settings.turnSpeed;
      const float toTurn = std::max(0.0f, here.length - v.s - v.halfSize.y);
      want = std::min(want, std::sqrt(turnSpeed * turnSpeed + 2 * settings.comfortableBraking * toTurn));
    }
  }
  return want;
}

float TrafficAI::idm(const Vehicle& v, float want, const Ahead& a) const {
  const float ratio = want > 0 ? v.speed / want : 1.0f;
  float acc = settings.acceleration * (1 - ratio * ratio * ratio * ratio);
  if (a.gap < kFar) {
    const float dv = v.speed - a.speed;
    const float desired =
        settings.minGap + std::max(0.0f, v.speed * settings.timeHeadway +
                                             v.speed * dv / (2 * std::sqrt(settings.acceleration * settings.comfortableBraking)));
    const float gap = std::max(a.gap, 0.1f);
    acc -= settings.acceleration * (desired / gap) * (desired / gap);
  }
  return std::clamp(acc, -settings.maxBraking, settings.acceleration);
}

bool TrafficAI::yieldBehind(const Vehicle& v) const {
  if (!yieldMoving_) return false;
  const glm::vec2 dir = v.heading;
  for (size_t k = 0; k < obstacles.size(); ++k) {
    if (!obstacles[k].yieldTo) continue;
    const VehicleFootprint& f = footprints_[vehicles_.size() + k];
    const glm::vec2 rel = v.position - f.centre;
    if (f.speed > 1.0f && glm::length(rel) < settings.yieldDistance && glm::dot(rel, f.forward) > 0 &&
        glm::dot(f.forward, dir) > 0.7f)
      return true;
  }
  return false;
}

bool TrafficAI::yieldNear(glm::vec2 p) const {
  if (!yieldMoving_) return false;
  for (size_t k = 0; k < obstacles.size(); ++k) {
    const VehicleFootprint& f = footprints_[vehicles_.size() + k];
    if (obstacles[k].yieldTo && f.speed > 1.0f && glm::length(f.centre - p) < settings.yieldDistance + 10.0f)
      return true;
  }
  return false;
}

bool TrafficAI::notTraffic(size_t j) const { return j >= vehicles_.size() || vehicles_[j].handedOver; }

void TrafficAI::handOverReleased() {
  if (*agentChanges_ == agentChangesSeen_) return;  // nobody's control status has changed
  agentChangesSeen_ = *agentChanges_;
  for (size_t i = 0; i < vehicles_.size(); ++i) {
    Vehicle& v = vehicles_[i];
    if (!v.active || !v.agent || v.agent->controlStatus() == TrafficAgent::kAI) continue;
    // Boarded, or left standing: it stays where it is and is traffic's no more.
    if (v.resting) wake(v);  // from where the AI has it, at its speed
    control_->release(int(i));
    v.active = false;
    v.handedOver = true;
    v.controller->input = {};
    if (v.visual) v.visual->setIndicator(0);
  }
}

void TrafficAI::track(Vehicle& v, size_t i) {
  v.position = flat(v.object->position());
  setYaw(v, glm::radians(v.controller->model().yaw));
  v.speed = v.controller->speed();
  for (;;) {
    const Lane& here = graph->lane(v.plan[0]);
    v.s = here.project(v.position);
    const Lane::Place at = here.placeAt(v.s, v.stretch);
    v.side = glm::dot(v.position - at.point, leftOf(at.direction));
    if (v.plan[1] < 0 || v.s < here.length - 0.05f) break;
    const bool leavingJunction = here.kind == LaneKind::Turn;
    v.plan = {v.plan[1], v.plan[2], -1};
    extendPlan(v);
    if (leavingJunction) v.clearing = true;
  }
  if (v.clearing && v.s - v.halfSize.y > 0.5f) {
    control_->release(int(i));
    v.clearing = false;
  }
}

void TrafficAI::steer(Vehicle& v, float speed, float dt) {
  const VehicleSettings& model = v.controller->model().settings();
  // Pedals for the acceleration that reaches `speed` this step.
  const float want = (speed - v.speed) / dt;
  const float drive = model.topSpeed / model.timeToTopSpeed;
  VehicleInput input;
  if (want <= 0 && speed < 0.05f && v.speed < 0.3f) {
    input.handbrake = true;  // stand still
  } else if (want >= 0) {
    input.throttle = std::clamp(want / drive, 1e-3f, 1.0f);  // any throttle at all: no rolling loss
  } else if (want > -model.rollingDeceleration) {
    input.throttle = want > -model.rollingDeceleration / 2 ? 1e-3f : 0.0f;
  } else {
    input.brake = std::clamp(-want / model.brakeDeceleration, 0.0f, 1.0f);
  }
  // Steering: pure pursuit of a point on the plan a little ahead, shifted as the vehicle is.
  LanePoint aim{v.plan[0], v.s, {}, 0};
  size_t k = 0;
  float ahead = std::clamp(3.5f + 0.45f * v.speed, 3.5f, 10.0f);
  if (std::fabs(v.sideTarget - v.side) > 1.0f) ahead = std::max(ahead, 7.0f);  // over to the side, gently
  while (ahead > 0) {
    const Lane& lane = graph->lane(aim.lane);
    const float room = lane.length - aim.s;
    if (ahead <= room || k + 1 >= v.plan.size() || v.plan[k + 1] < 0) {
      aim.s = std::min(lane.length, aim.s + ahead);
      break;
    }
    ahead -= room;
    aim = {v.plan[++k], 0.0f, {}, 0};
  }
  const Lane::Place aimAt = graph->lane(aim.lane).placeAt(aim.s);
  const glm::vec2 target = aimAt.point + leftOf(aimAt.direction) * (k == 0 ? v.sideTarget : 0.0f);
  const glm::vec2 heading = v.heading;
  const glm::vec2 to = target - v.position;
  const float distance = std::max(glm::length(to), 1.0f);
  const float sinAlpha = glm::dot(to, glm::vec2(heading.y, -heading.x)) / distance;  // + to the right
  const float angle = glm::degrees(std::atan2(2.0f * model.wheelBase * sinAlpha, distance));
  const float fraction = std::clamp(std::fabs(v.speed) / model.topSpeed, 0.0f, 1.0f);
  const float maxAngle = model.maxSteerAngle + (model.steerAngleAtTopSpeed - model.maxSteerAngle) * fraction;
  input.steering = std::clamp(angle / maxAngle, -1.0f, 1.0f);
  v.controller->input = input;
}

void TrafficAI::drive(size_t i, float dt) {
  Vehicle& v = vehicles_[i];
  const float elapsed = v.sinceLook;  // since it last looked: what its timers count
  v.sinceLook = 0;
  if (onWheels(v)) track(v, i);
  extendPlan(v);
  const Lane& here = graph->lane(v.plan[0]);
  Ahead a = lookAhead(i);
  const bool yielding = here.kind == LaneKind::Driving && yieldBehind(v);

  // Going round a standing obstacle: into the oncoming lane once it is clear, back when past.
  const bool stuckBehind = a.obstacle && a.gap < 12.0f && v.speed < 0.3f;
  v.stuckFor = stuckBehind ? v.stuckFor + elapsed : 0.0f;
  const float laneLeft = here.length - v.s;
  if (!v.passing && v.stuckFor > settings.passAfter && here.kind == LaneKind::Driving && laneLeft > 25.0f &&
      oncomingClear(i))
    v.passing = true;
  if (v.passing && (laneLeft < 14.0f || (v.side > graph->settings().laneWidth - 0.1f && !besideObstacle(v))))
    v.passing = false;
  // Pulled over to the kerb for a vehicle to yield to; past the centre line to go round.
  const float kerbSide = graph->settings().roadWidth / 2 - graph->settings().laneWidth / 2 - v.halfSize.x - 0.4f;
  const float targetSide = v.passing ? graph->settings().laneWidth : yielding ? -kerbSide : 0.0f;
  // On its wheels its steering takes it there and track() measures it; else it slides over.
  v.sideTarget = targetSide;
  if (!onWheels(v)) slide(v, dt);
  if (v.side > 0.5f) a = lookAhead(i);  // what stands in our own lane is beside us now

  float acc = idm(v, wantedSpeed(v), a);
  if (yielding) acc = std::min(acc, -settings.comfortableBraking);
  v.acceleration = acc;
  float speed = std::max(0.0f, v.speed + acc * dt);
  float distance = speed * dt;
  v.room = kFar;
  if (a.gap < kFar) {
    // Never into what is ahead, whatever the model says.
    const float room = std::max(0.0f, a.gap - 0.2f);
    if (distance > room) {
      distance = room;
      speed = std::min(speed, room / dt);
    }
    v.room = room - distance;  // what it may roll on until it looks again
  }
  if (!onWheels(v)) v.speed = speed;
  v.stillFor = v.speed < 0.1f ? v.stillFor + elapsed : 0.0f;
  v.stoppedByObstacle = v.speed < 0.1f && (a.obstacle || a.stuck || a.yield || yielding);

  // Ask for the junction ahead in time, unless the vehicle to yield to is about.
  if (here.kind == LaneKind::Driving && v.plan[1] >= 0 && graph->lane(v.plan[1]).kind == LaneKind::Turn &&
      here.length - v.s - v.halfSize.y < settings.requestDistance && !yielding &&
      !yieldNear(graph->junctions()[size_t(graph->lane(v.plan[1]).junction)].centre))
    control_->request(int(i), v.plan[1], 2 * v.halfSize.y + settings.minGap, clock_);
  if (onWheels(v)) steer(v, speed, dt);
  else advance(v, i, distance);
}

void TrafficAI::roll(Vehicle& v, size_t i, float seconds) {
  v.speed = std::max(0.0f, v.speed + v.acceleration * seconds);
  float distance = v.speed * seconds;
  if (distance > v.room) {
    distance = v.room;
    v.speed = std::min(v.speed, v.room / seconds);
  }
  v.room -= distance;
  v.stillFor = v.speed < 0.1f ? v.stillFor : 0.0f;  // counted on when it looks
  slide(v, seconds);
  advance(v, i, distance);
}

bool TrafficAI::leaveFar(Vehicle& v, size_t i, bool quiet, float seconds, float d2) {
  if (!quiet || !v.resting || !focus || settings.farLookEvery <= 0) return false;
  if (d2 <= settings.farLookFrom * settings.farLookFrom) return false;
  v.looked = (steps_ + i) % farEvery_ == 0;
  if (v.looked || d2 <= settings.sightDistance * settings.sightDistance) return false;
  v.unrolled += seconds;
  return true;
}

void TrafficAI::skipFar(Vehicle& v, size_t i) {
  // However the focus went, it is no nearer than by the way it travelled; a little kept back
  // for rounding.
  const double slack = double(glm::length(v.position - focusAt_)) - double(farReach_) - 0.05;
  if (slack <= 0) return;
  v.farUntil = steps_ + farEvery_ - (steps_ + i) % farEvery_;  // its next look
  v.farSlack = focusTravel_ + slack;
}

void TrafficAI::checkFarSkips(float seconds, uint32_t every) {
  // In step with the near ones' looks, so that one coming nearer looks when it would have.
  farEvery_ = every * uint64_t(std::max(1l, std::lround(settings.farLookEvery / settings.restingLookEvery)));
  farReach_ = std::max({settings.sightDistance, settings.modelRadius, settings.farLookFrom});
  const std::array<float, 5> key{seconds, float(every), settings.farLookEvery, farReach_, focus ? 1.0f : 0.0f};
  if (key != farSkipKey_ || !focus) {
    farSkipKey_ = key;
    for (Vehicle& v : vehicles_) v.farUntil = 0;
  }
  if (!focus) return;
  focusTravel_ += double(glm::length(focusAt_ - focusTravelAt_));
  focusTravelAt_ = focusAt_;
}

void TrafficAI::catchUp(Vehicle& v, size_t i) {
  if (v.unrolled <= 0) return;
  const float seconds = v.unrolled;
  v.unrolled = 0;
  roll(v, i, seconds);
  pose(v, seconds, false);  // where it looks from, and where the step's pose takes it on from
}

void TrafficAI::slide(Vehicle& v, float seconds) {
  v.side += std::clamp(v.sideTarget - v.side, -1.5f * seconds, 1.5f * seconds);
}

void TrafficAI::advance(Vehicle& v, size_t i, float distance) {
  v.s += distance;
  while (v.plan[1] >= 0 && v.s > graph->lane(v.plan[0]).length) {
    const bool leavingJunction = graph->lane(v.plan[0]).kind == LaneKind::Turn;
    v.s -= graph->lane(v.plan[0]).length;
    v.plan = {v.plan[1], v.plan[2], -1};
    // One with a controller, resting, slides back from where its steering had it; one with none
    // is put back on the line.
    if (!v.controller) v.side = 0;
    extendPlan(v);
    if (leavingJunction) v.clearing = true;
  }
  const Lane& here = graph->lane(v.plan[0]);
  if (v.plan[1] < 0 && v.s > here.length) {
    v.s = here.length;
    v.speed = 0;
  }
  // Out of the junction box with the whole body: the junction is free of it.
  if (v.clearing && v.s - v.halfSize.y > 0.5f) {
    control_->release(int(i));
    v.clearing = false;
  }
}

void TrafficAI::pose(Vehicle& v, float dt, bool moveObject) {
  const Lane& here = graph->lane(v.plan[0]);
  const bool wheels = onWheels(v);
  // Standing where it was, facing along its lane: nothing to work out again.
  if ((!wheels || dt <= 0) &&
      !(dt > 0 && v.s == v.posedS && v.plan[0] == v.posedLane && v.side == v.posedSide && v.yaw == v.posedYaw)) {
    const Lane::Place at = here.placeAt(v.s, v.stretch);
    const glm::vec2 dir = at.direction;
    v.position = at.point + leftOf(dir) * v.side;
    if (dir != v.posedDir || v.posedLane < 0) v.posedWant = std::atan2(dir.x, dir.y);  // the same on the whole segment
    const float want = v.posedWant;
    // Facing along its lane already (nearly always), turning toward it would leave it so.
    const float yaw = v.yaw == want ? v.yaw : dt > 0 ? v.yaw + wrapAngle(want - v.yaw) * std::min(1.0f, dt * 10.0f) : want;
    if (yaw != v.yaw) setYaw(v, yaw);
    v.posedLane = v.plan[0], v.posedS = v.s, v.posedSide = v.side, v.posedDir = dir;
    v.posedYaw = v.yaw == want ? v.yaw : std::numeric_limits<float>::quiet_NaN();
  }
  if (!wheels && moveObject) placeObject(v);
  const int indicator = here.kind == LaneKind::Turn ? laneIndicator_[size_t(v.plan[0])]
                        : v.plan[1] >= 0 && here.length - v.s < settings.indicateDistance ? laneIndicator_[size_t(v.plan[1])]
                                                                                           : 0;
  if (indicator == v.indicator) return;  // its visual shows it already
  v.indicator = indicator;
  if (v.visual) v.visual->setIndicator(indicator);
}

void TrafficAI::placeObject(Vehicle& v) {
  // A vehicle standing still is left alone: its collider keeps its place.
  const glm::vec3 at(v.position.x, 0.0f, v.position.y);
  if (v.object->position() != at) v.object->setPosition(at);
  if (v.objectYaw != v.yaw) v.object->setRotation(glm::angleAxis(v.yaw, glm::vec3(0, 1, 0)));
  v.objectYaw = v.yaw;
}

void TrafficAI::refreshFootprints(float dt) {
  const size_t walkers = crowd ? crowd->walkers().size() : 0;
  if (footprints_.size() != vehicles_.size() + obstacles.size()) {
    footprints_.resize(vehicles_.size() + obstacles.size());
    for (size_t j = 0; j < vehicles_.size(); ++j) footprints_[j].halfSize = vehicles_[j].halfSize;  // for good
  }
  // Where everything is that traffic looks out for, side by side: footprints, then walkers.
  seenX_.resize(footprints_.size() + walkers);
  seenZ_.resize(footprints_.size() + walkers);
  widestFootprint_ = widestVehicle_;
  yieldMoving_ = false;
  float probe = 0;  // the places' sum: finite while every place is definite (else sortSeen looks at each)
  auto see = [&](size_t j, glm::vec2 p) {
    seenX_[j] = p.x, seenZ_[j] = p.y;
    probe += p.x + p.y;
  };
  for (size_t j = 0; j < vehicles_.size(); ++j) {
    const Vehicle& v = vehicles_[j];
    VehicleFootprint& f = footprints_[j];
    f.centre = v.active ? v.position : glm::vec2(kFar);
    f.forward = v.heading;
    f.speed = v.active ? v.speed : 0.0f;
    if (v.handedOver && v.object->activeInHierarchy()) {
      f.centre = flat(v.object->position());
      f.forward = glm::length(flat(v.object->forward())) > 1e-4f ? glm::normalize(flat(v.object->forward())) : f.forward;
      f.speed = v.controller->speed();
    }
    see(j, f.centre);
  }
  for (size_t k = 0; k < obstacles.size(); ++k) {
    const TrafficObstacle& o = obstacles[k];
    const size_t j = vehicles_.size() + k;
    VehicleFootprint& f = footprints_[j];
    f = VehicleFootprint{};
    f.halfSize = o.halfSize;
    widestFootprint_ = std::max(widestFootprint_, f.halfSize.x);
    if (!o.object || !o.object->activeInHierarchy()) {
      f.centre = glm::vec2(kFar);
      see(j, f.centre);
      continue;
    }
    f.centre = flat(o.object->position());
    const glm::vec3 fwd = o.object->forward();
    f.forward = glm::length(flat(fwd)) > 1e-4f ? glm::normalize(flat(fwd)) : glm::vec2(0, 1);
    f.speed = dt > 0 ? glm::dot(f.centre - obstacleLast_[k], f.forward) / dt : 0.0f;
    obstacleLast_[k] = f.centre;
    yieldMoving_ = yieldMoving_ || (o.yieldTo && f.speed > 1.0f);
    see(j, f.centre);
  }
  for (size_t k = 0; k < walkers; ++k) see(footprints_.size() + k, crowd->walkers()[k].position);
  sortSeen(!std::isfinite(probe));
}

bool TrafficAI::inSight(glm::vec2 p) const {
  // A viewer switched off (the on-foot camera while the hero drives) stands where it was left:
  // the focus's own view counts then.
  const GameObject* eye = viewer && viewer->activeInHierarchy() ? viewer : focus;
  return eye && maybeInSight(*eye, p, settings.sightDistance);
}

bool TrafficAI::oncomingClear(size_t i) const {
  const Vehicle& v = vehicles_[i];
  const int back = graph->lane(v.plan[0]).reverse;
  if (back < 0) return false;
  for (size_t j = 0; j < vehicles_.size(); ++j)
    if (j != i && vehicles_[j].active && vehicles_[j].plan[0] == back &&
        glm::length(vehicles_[j].position - v.position) < settings.passClearance)
      return false;
  return true;
}

bool TrafficAI::besideObstacle(const Vehicle& v) const {
  const glm::vec2 dir = v.heading;
  for (size_t j = 0; j < footprints_.size(); ++j) {
    if (!notTraffic(j)) continue;
    const glm::vec2 rel = footprints_[j].centre - v.position;
    const float along = glm::dot(rel, dir);
    const float across = glm::dot(rel, leftOf(dir)) + v.side;  // from our own lane's line
    if (std::fabs(across) < 2.5f && along > -(v.halfSize.y + reachAlong(footprints_[j], dir) + 3.0f) &&
        along < v.halfSize.y + reachAlong(footprints_[j], dir) + 6.0f)
      return true;
  }
  return false;
}

float TrafficAI::roomOnLane(int laneId) const {
  const Lane& lane = graph->lane(laneId);
  float room = lane.length;
  for (const Vehicle& v : vehicles_)
    if (v.active && v.plan[0] == laneId) room = std::min(room, v.s - v.halfSize.y);
  const glm::vec4& box = laneBoxes_[size_t(laneId)];
  for (size_t j = 0; j < footprints_.size(); ++j) {
    const VehicleFootprint& f = footprints_[j];
    if (!notTraffic(j) || f.centre.x >= kFar) continue;
    // Well beyond 2.5 m of the lane's box it is beyond 2.5 m of the lane.
    const glm::vec2 out = glm::max(glm::max(glm::vec2(box.x, box.y) - f.centre, f.centre - glm::vec2(box.z, box.w)), glm::vec2(0.0f));
    if (glm::dot(out, out) > 2.51f * 2.51f) continue;
    float d2 = 0;
    const float s = lane.project(f.centre, &d2);
    if (d2 < 2.5f * 2.5f && s < room + f.halfSize.y) room = std::min(room, s - f.halfSize.y);
  }
  return std::max(0.0f, room);
}

bool TrafficAI::spawnOne(glm::vec2 at, float nearest, bool unseen) {
  size_t slot = vehicles_.size();
  const size_t first = nextRandom() % vehicles_.size();
  for (size_t k = 0; k < vehicles_.size() && slot == vehicles_.size(); ++k) {
    const Vehicle& v = vehicles_[(first + k) % vehicles_.size()];
    if (!v.active && !v.handedOver) slot = (first + k) % vehicles_.size();
  }
  if (slot == vehicles_.size()) return false;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int laneId = drivingLanes_[nextRandom() % drivingLanes_.size()];
    const Lane& lane = graph->lane(laneId);
    const float s = 8.0f + float(nextRandom() % 1000) / 1000.0f * std::max(0.0f, lane.length - 16.0f);
    const glm::vec2 p = lane.pointAt(s);
    const float d = glm::length(p - at);
    if (d < nearest || d > settings.spawnFar || (unseen && inSight(p))) continue;
    bool free = true;
    for (const Vehicle& v : vehicles_) free = free && !(v.active && glm::length(v.position - p) < 16.0f);
    for (size_t j = 0; j < footprints_.size(); ++j)
      free = free && (!notTraffic(j) || glm::length(footprints_[j].centre - p) > 16.0f);
    if (!free) continue;
    // One on a controller comes back at the speed its model has (standing when the streets are
    // first filled), near or far, so that the cars coming into sight are where they would be.
    const Vehicle& v = vehicles_[slot];
    place(slot, laneId, s, -1, v.controller ? v.controller->speed() : settings.desiredSpeed * 0.5f);
    return true;
  }
  return false;
}

void TrafficAI::keepPopulation() {
  if (!focus || wanted < 0 || drivingLanes_.empty() || vehicles_.empty()) return;
  const glm::vec2 at = flat(focus->position());
  int active = 0;
  for (size_t i = 0; i < vehicles_.size(); ++i) {
    Vehicle& v = vehicles_[i];
    if (!v.active) continue;
    if (glm::length(v.position - at) > settings.despawnFar && !inSight(v.position)) {
      remove(i);
      continue;
    }
    ++active;
  }
  if (!filled_) {
    // The scene has just come up behind the loading screen: fill the streets round the focus,
    // near ones too, before anyone looks.
    filled_ = true;
    for (int tries = 0; tries < 40 * wanted && active < wanted; ++tries) active += spawnOne(at, 12.0f, false) ? 1 : 0;
    return;
  }
  if (active < wanted) spawnOne(at, settings.spawnNear, true);
}

void TrafficAI::step(float seconds) {
  ensureControl();
  if (!control_ || seconds <= 0) return;
  if (!parked_) parkUnplaced();
  handOverReleased();
  clock_ += seconds;
  refreshFootprints(seconds);
  lookFromViewer();
  control_->update(clock_, [this](int lane) { return roomOnLane(lane); });
  // A resting vehicle, and one standing a while, looks ahead every few steps, in turn with the
  // others; in between a resting one rolls on. Out of sight its object moves only when it looks.
  ++steps_;
  const uint32_t every = uint32_t(std::clamp(std::lround(settings.restingLookEvery / seconds), 1l, 1000l));
  const glm::vec2 at = focus ? focusAt_ : glm::vec2(0.0f);
  checkFarSkips(seconds, every);
  for (size_t i = 0; i < vehicles_.size(); ++i) {
    Vehicle& v = vehicles_[i];
    if (!v.active) continue;
    if (v.farUntil > steps_ && focusTravel_ < v.farSlack) {  // as leaveFar would leave it
      v.sinceLook += seconds;
      v.unrolled += seconds;
      continue;
    }
    const bool wasResting = v.resting;
    float d2 = focusDistance2(v);
    chooseModel(v, i, d2);
    if (v.resting != wasResting) d2 = focusDistance2(v);  // where its controller left it
    if (!v.resting) v.unrolled = 0;  // woken where it was last posed
    v.sinceLook += seconds;
    const bool quiet = v.room >= 0 && (v.resting ? wasResting : v.speed < 0.05f && v.stillFor >= settings.restingLookEvery);
    const uint32_t phase = uint32_t((steps_ + i) % every);
    v.looked = !quiet || phase == 0;
    if (leaveFar(v, i, quiet, seconds, d2)) {
      skipFar(v, i);
      continue;
    }
    catchUp(v, i);
    if (v.looked) drive(i, seconds);
    else if (!onWheels(v)) roll(v, i, seconds);
  }
  for (Vehicle& v : vehicles_) {
    if (!v.active || v.unrolled > 0) continue;
    const glm::vec2 rel = v.position - at;
    // Well behind the viewer, as beyond the fog, nobody sees its object between its looks.
    auto seen = [&] {
      return glm::dot(rel, rel) < settings.sightDistance * settings.sightDistance &&
             !(viewer && glm::dot(v.position - eyeAt_, eyeFacing_) < -settings.behindViewer);
    };
    pose(v, seconds, v.looked || !focus || seen());
  }
  populationTimer_ += seconds;
  if (populationTimer_ >= 0.25f || !filled_) {
    populationTimer_ = 0;
    keepPopulation();
  }
}

}  // namespace platform
