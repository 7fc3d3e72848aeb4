#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {

struct CellRange {
  glm::ivec3 lo, hi;
  int64_t count() const {
    const glm::ivec3 n = hi - lo + 1;
    return int64_t(n.x) * n.y * n.z;
  }
};

constexpr int kCellLimit = 1 << 20;

int cellOf(float v, float cellSize) {
  return std::clamp(int(std::floor(v / cellSize)), -kCellLimit, kCellLimit - 1);
}

CellRange cellsOf(const Bounds& b, float cellSize) {
  return {{cellOf(b.min.x, cellSize), cellOf(b.min.y, cellSize), cellOf(b.min.z, cellSize)},
          {cellOf(b.max.x, cellSize), cellOf(b.max.y, cellSize), cellOf(b.max.z, cellSize)}};
}

uint64_t cellKey(int x, int y, int z) {
  auto part = [](int v) { return uint64_t(uint32_t(v + kCellLimit)) & 0x1FFFFF; };
  return part(x) << 42 | part(y) << 21 | part(z);
}

}  // namespace

PhysicsWorld& PhysicsWorld::of(Engine& engine) { return engine.ensureSystem<PhysicsWorld>(); }

Collider* PhysicsWorld::bySerial(uint32_t serial) const {
  return serial < serials_.size() ? serials_[serial] : nullptr;
}

void PhysicsWorld::add(Collider& collider) {
  if (collider.inWorld_) return;
  if (collider.serial_ == 0) {
    collider.serial_ = nextSerial_++;
    serials_.resize(nextSerial_, nullptr);
  }
  collider.inWorld_ = true;
  serials_[collider.serial_] = &collider;
  const auto at = std::lower_bound(colliders_.begin(), colliders_.end(), collider.serial_,
                                   [](const Collider* c, uint32_t s) { return c->serial_ < s; });
  colliders_.insert(at, &collider);
}

void PhysicsWorld::remove(Collider& collider) {
  if (!collider.inWorld_) return;
  collider.inWorld_ = false;
  const uint32_t serial = collider.serial_;
  serials_[serial] = nullptr;
  std::erase(colliders_, &collider);
  overlaps_.erase(serial);
  for (auto& [trigger, others] : overlaps_) {
    const auto it = std::lower_bound(others.begin(), others.end(), serial);
    if (it != others.end() && *it == serial) others.erase(it);
  }
}

void PhysicsWorld::add(RigidBody& body) {
  if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void PhysicsWorld::remove(RigidBody& body) { std::erase(bodies_, &body); }

void PhysicsWorld::physicsStep(Engine& engine) { step(engine.time().fixedDeltaTime()); }

void PhysicsWorld::step(float seconds) {
  moveBodies(seconds);

  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  findOverlaps(pairs);

  // New overlap sets replace the old ones before any handler runs, so that a handler that takes
  // a collider out of the world finds it gone from them.
  std::unordered_map<uint32_t, std::vector<uint32_t>> next;
  for (const auto& [trigger, other] : pairs) next[trigger].push_back(other);
  std::vector<uint32_t> triggers;
  for (const auto& [trigger, others] : next) triggers.push_back(trigger);
  for (const auto& [trigger, others] : overlaps_)
    if (!next.count(trigger)) triggers.push_back(trigger);
  std::sort(triggers.begin(), triggers.end());

  std::vector<Event> events;
  for (uint32_t trigger : triggers) {
    const Collider* t = bySerial(trigger);
    if (!t || t->gameObject().destroyPending()) continue;
    static const std::vector<uint32_t> kNone;
    const auto oldIt = overlaps_.find(trigger);
    const auto newIt = next.find(trigger);
    const std::vector<uint32_t>& before = oldIt != overlaps_.end() ? oldIt->second : kNone;
    const std::vector<uint32_t>& now = newIt != next.end() ? newIt->second : kNone;
    for (uint32_t o : now)
      if (!std::binary_search(before.begin(), before.end(), o)) events.push_back({trigger, o, 0});
    for (uint32_t o : now)
      if (std::binary_search(before.begin(), before.end(), o)) events.push_back({trigger, o, 1});
    for (uint32_t o : before) {
      const Collider* other = bySerial(o);
      // Gone with its destroyed object: dropped silently, as a disabled one is.
      if (other && !other->gameObject().destroyPending() && !std::binary_search(now.begin(), now.end(), o))
        events.push_back({trigger, o, 2});
    }
  }
  // Only triggers in the world keep a set.
  std::erase_if(next, [&](const auto& entry) {
    const Collider* t = bySerial(entry.first);
    return !t || !t->isTrigger;
  });
  overlaps_ = std::move(next);

  for (const Event& e : events) raise(e);
}

void PhysicsWorld::raise(const Event& e) {
  Collider* trigger = bySerial(e.trigger);
  if (!trigger) return;
  GameObject& object = trigger->gameObject();
  for (size_t i = 0; i < object.componentCount(); ++i) {
    // Re-checked per call: a handler may have taken either collider out of the world.
    trigger = bySerial(e.trigger);
    Collider* other = bySerial(e.other);
    if (!trigger || !other || !object.activeInHierarchy()) return;
    Component& c = object.componentAt(i);
    if (!c.isActiveAndEnabled()) continue;
    if (e.kind == 0) c.onTriggerEnter(*other);
    else if (e.kind == 1) c.onTriggerStay(*other);
    else c.onTriggerExit(*other);
  }
}

void PhysicsWorld::findOverlaps(std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
  struct Placed {
    Collider* collider;
    WorldShape shape;
    Bounds bounds;
  };
  std::vector<Placed> placed;
  placed.reserve(colliders_.size());
  std::vector<int> triggers;
  for (Collider* c : colliders_) {
    if (c->gameObject().destroyPending()) continue;
    const WorldShape s = c->worldShape();
    if (c->isTrigger) triggers.push_back(int(placed.size()));
    placed.push_back({c, s, c->bounds()});
  }
  if (triggers.empty()) return;

  // Grid of the triggers' cells, as (cell, trigger) sorted by cell; large triggers go aside.
  std::vector<std::pair<uint64_t, int>> grid;
  std::vector<int> large;
  for (int t : triggers) {
    const CellRange r = cellsOf(placed[size_t(t)].bounds, cellSize);
    if (r.count() > kMaxCellsPerTrigger) {
      large.push_back(t);
      continue;
    }
    for (int x = r.lo.x; x <= r.hi.x; ++x)
      for (int y = r.lo.y; y <= r.hi.y; ++y)
        for (int z = r.lo.z; z <= r.hi.z; ++z) grid.push_back({cellKey(x, y, z), t});
  }
  std::sort(grid.begin(), grid.end());

  auto test = [&](int t, int o) {
    const Placed& trig = placed[size_t(t)];
    const Placed& other = placed[size_t(o)];
    if (&trig.collider->gameObject() == &other.collider->gameObject()) return;
    if (!trig.bounds.intersects(other.bounds)) return;
    if (!shapesOverlap(trig.shape, other.shape)) return;
    pairs.push_back({trig.collider->serial_, other.collider->serial_});
  };

  for (int o = 0; o < int(placed.size()); ++o) {
    for (int t : large) test(t, o);
    if (grid.empty()) continue;
    const CellRange r = cellsOf(placed[size_t(o)].bounds, cellSize);
    if (r.count() > kMaxCellsPerTrigger) {
      for (int t : triggers) test(t, o);  // a large collider meets every trigger
      continue;
    }
    for (int x = r.lo.x; x <= r.hi.x; ++x)
      for (int y = r.lo.y; y <= r.hi.y; ++y)
        for (int z = r.lo.z; z <= r.hi.z; ++z) {
          const uint64_t key = cellKey(x, y, z);
          auto it = std::lower_bound(grid.begin(), grid.end(), std::pair<uint64_t, int>{key, -1});
          for (; it != grid.end() && it->first == key; ++it) test(it->second, o);
        }
  }
  // A pair may have been found in several cells.
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
}

}  // namespace platform

namespace platform {

void PhysicsWorld::moveBodies(float seconds) {
  for (RigidBody* body : bodies_) body->advance(*this, seconds);
}

}  // namespace platform
