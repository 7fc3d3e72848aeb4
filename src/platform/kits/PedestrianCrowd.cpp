#include "platform/kits/PedestrianCrowd.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/NavigationObstacle.h"

namespace platform {

namespace {

glm::vec2 rightOf(glm::vec2 d) { return {d.y, -d.x}; }
glm::vec2 flat(glm::vec3 p) { return {p.x, p.z}; }

glm::vec2 unitOr(glm::vec2 v, glm::vec2 fallback) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : fallback;
}

/// The turn about +y that makes +z face the unit way (x, z), without trigonometry: the
/// half angle's cosine and sine lie along (1 + cos, sin) of the whole.
glm::quat yawFacing(glm::vec2 way) {
  const glm::vec2 half(1.0f + way.y, way.x);
  const float length = glm::length(half);
  if (length < 1e-6f) return {0.0f, 0.0f, 1.0f, 0.0f};  // straight back: half a turn
  return {half.x / length, 0.0f, half.y / length, 0.0f};
}

}  // namespace

void PedestrianCrowd::ReachBox::add(glm::vec2 centre, float reach) {
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(reach)) {
    everywhere = true;
    return;
  }
  // A metre more than the reach: rounding in the sums of the discs' own tests cannot get past it.
  const float grown = std::abs(reach) + 1.0f;
  low = glm::min(low, centre - grown);
  high = glm::max(high, centre + grown);
}

namespace {

bool inSight(glm::vec2 eye, glm::vec2 facing, glm::vec2 p, float sightDistance) {
  const glm::vec2 rel = p - eye;
  if (glm::dot(rel, rel) > sightDistance * sightDistance) return false;
  return glm::dot(rel, facing) > -15.0f;  // anything not well behind the eye may be seen
}

}  // namespace

bool maybeInSight(const GameObject& eye, glm::vec2 p, float sightDistance) {
  return inSight(flat(eye.position()), unitOr(flat(eye.forward()), {0, 1}), p, sightDistance);
}

bool VehicleFootprint::touches(glm::vec2 p, float radius, float margin) const {
  const glm::vec2 rel = p - centre;
  const float reach = halfSize.x + halfSize.y + margin + radius;
  if (glm::dot(rel, rel) > reach * reach) return false;
  const glm::vec2 side = rightOf(forward);
  const glm::vec2 local{glm::dot(rel, side), glm::dot(rel, forward)};
  const glm::vec2 half = halfSize + glm::vec2(margin);
  const glm::vec2 outside = glm::max(glm::abs(local) - half, glm::vec2(0.0f));
  return glm::dot(outside, outside) <= radius * radius;
}

uint32_t PedestrianCrowd::nextRandom() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return rng_;
}

void PedestrianCrowd::add(GameObject& object, int node) {
  if (rng_ == 0) rng_ = seed * 2654435761u | 1u;
  Walker w;
  w.object = &object;
  const float spread = float(nextRandom() % 1000) / 1000.0f * 2 - 1;
  w.speed = settings.walkSpeed * (1 + settings.speedSpread * spread);
  moveTo(w, node);
  walkers_.push_back(w);
  place(walkers_.back(), 0);
}

void PedestrianCrowd::moveTo(Walker& w, int node) {
  const WalkNode& n = graph->walkNodes()[size_t(node)];
  w.position = n.at;
  w.velocity = glm::vec2(0.0f);
  w.lane = n.lanes[nextRandom() % n.lanes.size()];
  w.forward = graph->lane(w.lane).fromNode == node;
  // A zebra straight away is waited at like any other.
  w.state = graph->lane(w.lane).kind == LaneKind::Crossing ? State::Waiting : State::Walking;
  w.timer = 0;
}

void PedestrianCrowd::gather(bool first) {
  if (!focus) return;
  const GameObject& eye = viewer ? *viewer : *focus;
  const glm::vec2 at = flat(focus->position());
  const auto& nodes = graph->walkNodes();
  for (Walker& w : walkers_) {
    const bool far = glm::length(w.position - at) > (first ? settings.gatherNear : settings.gatherFar);
    if (!far || w.state == State::Down || (!first && maybeInSight(eye, w.position, settings.sightDistance))) continue;
    for (int attempt = 0; attempt < 16; ++attempt) {
      const int node = int(nextRandom() % nodes.size());
      const glm::vec2 p = nodes[size_t(node)].at;
      if (glm::length(p - at) > settings.gatherNear || (!first && maybeInSight(eye, p, settings.sightDistance))) continue;
      moveTo(w, node);
      place(w, 0);
      break;
    }
  }
}

glm::vec2 PedestrianCrowd::target(const Walker& w) const {
  const Lane& lane = graph->lane(w.lane);
  const glm::vec2 from = w.forward ? lane.points.front() : lane.points.back();
  const glm::vec2 to = w.forward ? lane.points.back() : lane.points.front();
  return to + rightOf(unitOr(to - from, {0, 1})) * settings.keepRight;
}

glm::vec2 PedestrianCrowd::goal(Walker& w) const {
  if (w.goalLane != w.lane || w.goalForward != w.forward) {
    w.goal = target(w);
    w.goalLane = w.lane;
    w.goalForward = w.forward;
  }
  return w.goal;
}

void PedestrianCrowd::arrive(Walker& w) {
  const Lane& lane = graph->lane(w.lane);
  const int node = w.forward ? lane.toNode : lane.fromNode;
  const auto& ways = graph->walkNodes()[size_t(node)].lanes;
  int next = w.lane;
  if (ways.size() > 1) {
    // Anywhere but back the way he came.
    const size_t pick = nextRandom() % (ways.size() - 1);
    size_t k = 0;
    for (int way : ways)
      if (way != w.lane && k++ == pick) next = way;
  }
  w.lane = next;
  w.forward = graph->lane(next).fromNode == node;
  if (graph->lane(next).kind == LaneKind::Crossing) {
    w.state = State::Waiting;
    w.timer = 0;
  }
}

bool PedestrianCrowd::crossingClear(int laneId) const {
  if (!vehicles) return true;
  const Lane& lane = graph->lane(laneId);
  const glm::vec2 a = lane.points.front(), b = lane.points.back();
  const glm::vec2 low = glm::min(a, b), high = glm::max(a, b);
  const bool hasLength = glm::dot(b - a, b - a) > 0.0f;  // else no point of it is worked out
  for (const VehicleFootprint& v : *vehicles) {
    // Neither on the zebra nor coming at it from within the gap: farther from the zebra's box
    // than either reach, and a metre more, which no rounding in the sums below gets past. An
    // undefined figure makes a reach that skips nothing.
    const float reach =
        std::max(std::abs(v.halfSize.x) + std::abs(v.halfSize.y) + 1.5f, settings.vehicleGap) + 1.0f;
    if (hasLength && (v.centre.x < low.x - reach || v.centre.x > high.x + reach ||
                      v.centre.y < low.y - reach || v.centre.y > high.y + reach))
      continue;
    const float t = std::clamp(glm::dot(v.centre - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    const glm::vec2 nearest = glm::mix(a, b, t);
    if (v.touches(nearest, 1.5f)) return false;  // standing on the zebra
    const glm::vec2 towards = nearest - v.centre;
    if (v.speed > 0.5f && glm::length(towards) < settings.vehicleGap && glm::dot(towards, v.forward) > 0) return false;
  }
  return true;
}

glm::vec2 PedestrianCrowd::steer(size_t i, bool seek) {
  Walker& w = walkers_[i];
  const glm::vec2 to = goal(w) - w.position;
  glm::vec2 desired = seek && glm::length(to) > 0.05f ? glm::normalize(to) * w.speed : glm::vec2(0.0f);
  const glm::vec2 heading = unitOr(desired, unitOr(w.velocity, {0, 1}));
  // Binned where they stood at the start of the step; those who have moved since went drift_ at most.
  const float near = settings.personalSpace + drift_ + 1.0f;
  nearWalkers_.clear();
  walkerCells_.query(w.position - near, w.position + near, nearWalkers_);
  for (const int found : nearWalkers_) {
    const size_t j = size_t(found);
    if (j == i || walkers_[j].state == State::Down) continue;
    const glm::vec2 away = w.position - walkers_[j].position;
    const float d = glm::length(away);
    if (d >= settings.personalSpace) continue;
    // Two on one spot part sideways, each to his own side.
    const glm::vec2 apart = d > 1e-4f ? away / d : (i < j ? rightOf(heading) : -rightOf(heading));
    desired += apart * (settings.personalSpace - d) * 3.0f;
  }
  for (const ObstacleNow& o : obstaclesNow_) {
    const glm::vec2 c = o.at;
    const float reach = o.radius + settings.radius + 0.25f;
    const glm::vec2 rel = c - w.position;
    const float d = glm::length(rel);
    if (d > reach + settings.lookAhead || glm::dot(rel, heading) <= 0) continue;
    // Round it on the side away from its centre; the nearer, the harder.
    glm::vec2 side = rightOf(heading);
    if (glm::dot(side, rel) > 0) side = -side;
    const float urgency = std::clamp(1 - (d - reach) / settings.lookAhead, 0.0f, 1.0f);
    desired += side * w.speed * 1.5f * urgency;
  }
  if (vehicles)
    for (const int k : vehiclesNear(w.position, settings.radius + settings.stepBack)) {
      const VehicleFootprint& v = (*vehicles)[size_t(k)];
      if (v.touches(w.position, settings.radius, settings.stepBack))
        desired += unitOr(w.position - v.centre, rightOf(v.forward)) * 2.0f;
    }
  const float most = w.speed * 1.6f;
  if (glm::length(desired) > most) desired = glm::normalize(desired) * most;
  return desired;
}

void PedestrianCrowd::knock(Walker& w, const VehicleFootprint& v) {
  w.state = State::Down;
  w.timer = 0;
  w.velocity = v.forward * v.speed * 0.5f;
  w.fallAxis = rightOf(v.forward);
  w.settled = false;
}

void PedestrianCrowd::fall(Walker& w, float seconds) const {
  w.timer += seconds;
  w.position += w.velocity * seconds;
  const float speed = glm::length(w.velocity);
  const float slowed = std::max(0.0f, speed - 6.0f * seconds);  // sliding on the ground
  w.velocity = speed > 0 ? w.velocity * (slowed / speed) : w.velocity;
}

void PedestrianCrowd::step(float seconds) {
  if (!graph || seconds <= 0) return;
  gatherTimer_ += seconds;
  if (!gathered_ || gatherTimer_ > 1.0f) {
    gather(!gathered_);
    gathered_ = true;
    gatherTimer_ = 0;
  }
  obstaclesNow_.clear();
  obstaclesNow_.reserve(obstacles.size());
  for (const NavigationObstacle* o : obstacles)
    if (o->isActiveAndEnabled()) obstaclesNow_.push_back({flat(o->gameObject().transformPoint(o->center)), o->radius});
  obstaclesReach_ = {};
  for (const ObstacleNow& o : obstaclesNow_) obstaclesReach_.add(o.at, o.radius + settings.radius);
  if (focus) {
    // A viewer switched off (the on-foot camera while the hero drives) sees nothing: the
    // hero's own view stands in for the one that follows him.
    const GameObject& eye = viewer && viewer->activeInHierarchy() ? *viewer : *focus;
    focusAt_ = flat(focus->position());
    eyeAt_ = flat(eye.position());
    eyeFacing_ = unitOr(flat(eye.forward()), {0, 1});
  }
  for (Walker& w : walkers_) w.far = isFar(w);
  // Everyone near chooses in the same step, so the cells are made only for that step.
  const bool choosing = steps_ % uint64_t(std::max(settings.chooseEvery, 1)) == 0;
  if (choosing) {
    fillCells();
    knockDown();
  } else {
    knockDownNearFocus();
  }
  const uint64_t every = uint64_t(std::max(settings.farStepEvery, 1));
  for (size_t i = 0; i < walkers_.size(); ++i) {
    Walker& w = walkers_[i];
    if (w.far) {
      // Each in his own turn, so that the steps share the work.
      w.unmoved += seconds;
      if ((steps_ + i) % every != 0) continue;
      walkPlainly(w, w.unmoved);
      w.unmoved = 0;
      keepOutOfObstacles(w);
      if (choosing) noteMoved(i);
      place(w, seconds * float(every));
      continue;
    }
    // Back in sight, he goes on from where he stands; the plain walk's lag is let go.
    w.unmoved = 0;
    switch (w.state) {
      case State::Down:
        fall(w, seconds);
        if (w.timer >= settings.downTime) {
          // Up again, back to the nearest sidewalk or zebra and on his way.
          w.state = State::Walking;
          const LanePoint back = graph->nearest(w.position, kWalkLanes);
          w.lane = back.lane;
          w.forward = (nextRandom() & 1u) != 0;
          w.velocity = glm::vec2(0.0f);
          w.settled = false;
        }
        break;
      case State::Waiting:
        // Standing at the kerb, but making room for whoever waits beside him.
        w.timer += seconds;
        if (choosing) {
          w.velocity = steer(i, false);
          if (w.timer >= settings.crossingWait && crossingClear(w.lane)) w.state = State::Walking;
        }
        w.position += w.velocity * seconds;
        break;
      case State::Walking: {
        if (choosing) w.velocity = steer(i, true);
        w.position += w.velocity * seconds;
        const glm::vec2 left = goal(w) - w.position;
        if (glm::dot(left, left) < 0.6f * 0.6f) arrive(w);
        break;
      }
    }
    keepOutOfObstacles(w);
    if (choosing) noteMoved(i);
    place(w, seconds);
  }
  ++steps_;
}

void PedestrianCrowd::knockDownNearFocus() {
  if (!vehicles) return;
  // The fast vehicles that may reach a walker near the focus; few, if any.
  const float near = settings.farDistance;
  fastNearFocus_.clear();
  fastNearFocus_.reserve(vehicles->size());
  ReachBox reached;
  for (size_t k = 0; k < vehicles->size(); ++k) {
    const VehicleFootprint& v = (*vehicles)[k];
    if (!(v.speed > settings.knockSpeed)) continue;
    const float reach = near + v.halfSize.x + v.halfSize.y + settings.radius;
    const glm::vec2 rel = v.centre - focusAt_;
    if (focus && glm::dot(rel, rel) > reach * reach) continue;
    fastNearFocus_.push_back(int(k));
    reached.add(v.centre, v.halfSize.x + v.halfSize.y + settings.radius);
  }
  if (fastNearFocus_.empty()) return;
  for (Walker& w : walkers_) {
    if (w.state == State::Down || w.far || !reached.mayHold(w.position)) continue;
    const glm::vec2 fromFocus = w.position - focusAt_;
    if (focus && glm::dot(fromFocus, fromFocus) > near * near) continue;
    for (const int k : fastNearFocus_) {
      const VehicleFootprint& v = (*vehicles)[size_t(k)];
      if (v.touches(w.position, settings.radius)) {
        knock(w, v);
        break;
      }
    }
  }
}

void PedestrianCrowd::knockDown() {
  if (!vehicles) return;
  for (Walker& w : walkers_) {
    if (w.state == State::Down || w.far) continue;
    for (const int k : vehiclesNear(w.position, settings.radius)) {
      const VehicleFootprint& v = (*vehicles)[size_t(k)];
      if (v.speed > settings.knockSpeed && v.touches(w.position, settings.radius)) {
        knock(w, v);
        break;
      }
    }
  }
}

void PedestrianCrowd::keepOutOfObstacles(Walker& w) const {
  if (w.state == State::Down || !obstaclesReach_.mayHold(w.position)) return;
  for (const ObstacleNow& o : obstaclesNow_) {
    const float reach = o.radius + settings.radius;
    const glm::vec2 rel = w.position - o.at;
    if (glm::dot(rel, rel) < reach * reach) w.position = o.at + unitOr(rel, {1, 0}) * reach;
  }
}

bool PedestrianCrowd::isFar(const Walker& w) const {
  if (!focus || w.state == State::Down) return false;
  const glm::vec2 fromFocus = w.position - focusAt_;
  if (!(glm::dot(fromFocus, fromFocus) >= settings.farDistance * settings.farDistance)) return false;
  return !inSight(eyeAt_, eyeFacing_, w.position, settings.sightDistance);
}

void PedestrianCrowd::walkPlainly(Walker& w, float seconds) {
  if (w.state == State::Waiting) {
    w.timer += seconds;
    w.velocity = glm::vec2(0.0f);
    if (w.timer >= settings.crossingWait && crossingClear(w.lane)) w.state = State::Walking;
    return;
  }
  const glm::vec2 to = goal(w) - w.position;
  const float left = glm::length(to);
  const float go = std::min(w.speed * seconds, left);
  w.velocity = left > 1e-5f ? to / left * w.speed : glm::vec2(0.0f);
  if (left > 1e-5f) w.position += to / left * go;
  if (glm::length(goal(w) - w.position) < 0.6f) arrive(w);
}

void PedestrianCrowd::fillCells() {
  const bool first = !cellsMade_;
  if (first) {
    cellsMade_ = true;
    glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const WalkNode& n : graph->walkNodes()) low = glm::min(low, n.at), high = glm::max(high, n.at);
    for (const Lane& lane : graph->lanes())
      for (glm::vec2 p : lane.points) low = glm::min(low, p), high = glm::max(high, p);
    if (low.x > high.x) low = high = glm::vec2(0.0f);
    // Walkers keep a metre apart and vehicles reach a few metres: cells of a few metres.
    walkerCells_.reset(low - 20.0f, high + 20.0f, 4.0f);
    vehicleCells_.reset(low - 20.0f, high + 20.0f, 8.0f);
  }
  binnedAt_.resize(walkers_.size());
  for (size_t i = 0; i < walkers_.size(); ++i) {
    walkerCells_.place(int(i), walkers_[i].position);
    binnedAt_[i] = walkers_[i].position;
  }
  drift_ = 0;
  vehicleCells_.clear();
  vehicleReach_ = 0;
  if (vehicles) {
    for (const VehicleFootprint& v : *vehicles) vehicleReach_ = std::max(vehicleReach_, v.halfSize.x + v.halfSize.y);
    // Only the vehicles within reach of a walker who looks round this step: no other could touch
    // him. The first time, all of them, so that the cells' buffers never grow in play.
    glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const Walker& w : walkers_)
      if (!w.far && w.state != State::Down) low = glm::min(low, w.position), high = glm::max(high, w.position);
    const float reach = vehicleReach_ + std::max(settings.radius, settings.radius + settings.stepBack) + 1.0f;
    low -= reach, high += reach;
    for (size_t k = 0; k < vehicles->size(); ++k) {
      const glm::vec2 c = (*vehicles)[k].centre;
      if (first || (c.x >= low.x && c.x <= high.x && c.y >= low.y && c.y <= high.y)) vehicleCells_.insert(int(k), c);
    }
  }
  nearWalkers_.reserve(walkerCells_.size());
  nearVehicles_.reserve(vehicles ? vehicles->size() : 0);
}

void PedestrianCrowd::noteMoved(size_t i) {
  const float moved = glm::length(walkers_[i].position - binnedAt_[i]);
  // An undefined distance stays: every look then takes in every walker.
  if (!(moved <= drift_) && !std::isnan(drift_)) drift_ = moved;
}

const std::vector<int>& PedestrianCrowd::vehiclesNear(glm::vec2 p, float reach) const {
  const float r = vehicleReach_ + reach + 1.0f;
  nearVehicles_.clear();
  vehicleCells_.query(p - r, p + r, nearVehicles_);
  return nearVehicles_;
}

void PedestrianCrowd::place(Walker& w, float seconds) const {
  GameObject& o = *w.object;
  if (w.state == State::Down) {
    // Lying limp where he fell, until he gets up.
    const glm::vec3 at{w.position.x, 0.05f, w.position.y};
    if (o.position() != at) o.setPosition(at);
    if (!w.settled) {
      o.setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(w.fallAxis.x, 0, w.fallAxis.y)));
      w.settled = true;
    }
    return;
  }
  const glm::vec3 at{w.position.x, 0.0f, w.position.y};
  if (o.position() != at) o.setPosition(at);
  const bool moving = glm::dot(w.velocity, w.velocity) > 0.1f * 0.1f;
  // Turned already the way he goes, and going on as he was: nothing to work out.
  if (w.settled && moving && w.velocity == w.facedVelocity) return;
  w.facedVelocity = w.velocity;
  const glm::vec2 facing = moving ? w.velocity : goal(w) - w.position;
  const float length = glm::length(facing);
  if (length < 1e-3f) return;
  const glm::vec2 way = facing / length;
  // A new way only when it turns by more than a quarter of a degree: no turn for rounding.
  if (glm::dot(way, w.facing) < 0.99999f) {
    w.facing = way;
    w.facingRotation = yawFacing(way);
    w.settled = false;
  }
  if (w.settled) return;
  const float t = seconds > 0 ? std::min(1.0f, seconds * 8.0f) : 1.0f;
  glm::quat turned = t < 1.0f ? glm::slerp(o.rotation(), w.facingRotation, t) : w.facingRotation;
  // The last fraction of a degree of the turn at once: from then on he stays as he is.
  if (std::fabs(glm::dot(turned, w.facingRotation)) > 1.0f - 1e-6f) {
    turned = w.facingRotation;
    w.settled = true;
  }
  o.setRotation(turned);
}

void PedestrianCrowd::onPhysicsStep() { step(time().deltaTime()); }

}  // namespace platform
