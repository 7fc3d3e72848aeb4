#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {

constexpr int64_t kMaxGridCells = 1 << 16;

/// Cells of a grid over x and z (the city is flat) from `origin` with square cells.
struct Grid {
  glm::vec2 origin{0.0f};
  float cell = 1.0f;
  int nx = 0, nz = 0;

  /// Cells that b covers; in double, as far-off bounds give counts no integer holds.
  double span(const Bounds& b) const {
    const double c = cell;
    return (std::floor(b.max.x / c) - std::floor(b.min.x / c) + 1.0) *
           (std::floor(b.max.z / c) - std::floor(b.min.z / c) + 1.0);
  }
  int index(float v, float o, int n) const { return int(std::clamp(std::floor((v - o) / cell), 0.0f, float(n - 1))); }
  /// The cells that b meets, as x0, x1, z0, z1; false when it misses the grid.
  bool range(const Bounds& b, int& x0, int& x1, int& z0, int& z1) const {
    const float maxX = origin.x + float(nx) * cell, maxZ = origin.y + float(nz) * cell;
    if (b.max.x < origin.x || b.max.z < origin.y || b.min.x > maxX || b.min.z > maxZ) return false;
    x0 = index(b.min.x, origin.x, nx), x1 = index(b.max.x, origin.x, nx);
    z0 = index(b.min.z, origin.y, nz), z1 = index(b.max.z, origin.y, nz);
    return true;
  }
};

bool finite(const Bounds& b) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(b.min[i]) || !std::isfinite(b.max[i])) return false;
  return true;
}

}  // namespace

PhysicsWorld& PhysicsWorld::of(Engine& engine) { return engine.ensureSystem<PhysicsWorld>(); }

Collider* PhysicsWorld::bySerial(uint64_t serial) const {
  const auto it = bySerial_.find(serial);
  return it != bySerial_.end() ? it->second : nullptr;
}

void PhysicsWorld::add(Collider& collider) {
  if (collider.inWorld_) return;
  if (collider.serial_ == 0) collider.serial_ = nextSerial_++;
  engine_ = &collider.gameObject().scene().engine();
  collider.inWorld_ = true;
  solidsStep_ = ~uint64_t(0);
  if (spareSerials_.empty()) {
    bySerial_[collider.serial_] = &collider;
  } else {
    auto entry = std::move(spareSerials_.back());
    spareSerials_.pop_back();
    entry.key() = collider.serial_;
    entry.mapped() = &collider;
    bySerial_.insert(std::move(entry));
  }
  const auto at = std::lower_bound(colliders_.begin(), colliders_.end(), collider.serial_,
                                   [](const Collider* c, uint64_t s) { return c->serial_ < s; });
  colliders_.insert(at, &collider);
}

void PhysicsWorld::remove(Collider& collider) {
  if (!collider.inWorld_) return;
  collider.inWorld_ = false;
  collider.overlapPass_ = 0;  // out of the sets: tested afresh when it comes back
  solidsStep_ = ~uint64_t(0);
  const uint64_t serial = collider.serial_;
  if (auto entry = bySerial_.extract(serial)) spareSerials_.push_back(std::move(entry));
  std::erase(colliders_, &collider);
  dropSet(overlaps_, serial);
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

  pairs_.clear();
  findOverlaps(pairs_);

  // New overlap sets replace the old ones before any handler runs, so that a handler that takes
  // a collider out of the world finds it gone from them. The sets are emptied, not dropped, so a
  // steady step allocates nothing.
  for (auto& [trigger, others] : nextOverlaps_) others.clear();
  // The pairs come sorted by trigger: one look-up per trigger.
  std::vector<uint64_t>* set = nullptr;
  uint64_t setOf = 0;
  for (const auto& [trigger, other] : pairs_) {
    if (!set || setOf != trigger) set = &nextSetOf(setOf = trigger);
    set->push_back(other);
  }
  triggers_.clear();
  for (const auto* sets : {&nextOverlaps_, &overlaps_})
    for (const auto& [trigger, others] : *sets)
      if (!others.empty()) triggers_.push_back(trigger);
  std::sort(triggers_.begin(), triggers_.end());
  triggers_.erase(std::unique(triggers_.begin(), triggers_.end()), triggers_.end());

  events_.clear();
  eventsVersion_ = structureVersion();
  for (uint64_t trigger : triggers_) {
    const Collider* t = bySerial(trigger);
    if (!t || t->gameObject().destroyPending()) continue;
    const bool quiet = !anyMayHandleStay(*t);
    static const std::vector<uint64_t> kNone;
    const auto oldIt = overlaps_.find(trigger);
    const auto newIt = nextOverlaps_.find(trigger);
    const std::vector<uint64_t>& before = oldIt != overlaps_.end() ? oldIt->second : kNone;
    const std::vector<uint64_t>& now = newIt != nextOverlaps_.end() ? newIt->second : kNone;
    // Both sets are sorted: whether each of one is in the other, by walking them side by side.
    auto eachWithMembership = [](const std::vector<uint64_t>& of, const std::vector<uint64_t>& in, auto visit) {
      size_t k = 0;
      for (uint64_t o : of) {
        while (k < in.size() && in[k] < o) ++k;
        visit(o, k < in.size() && in[k] == o);
      }
    };
    eachWithMembership(now, before, [&](uint64_t o, bool was) {
      if (!was) events_.push_back({trigger, o, Event::Enter});
    });
    eachWithMembership(now, before, [&](uint64_t o, bool was) {
      if (was) events_.push_back({trigger, o, Event::Stay, quiet});
    });
    eachWithMembership(before, now, [&](uint64_t o, bool still) {
      if (still) return;
      const Collider* other = bySerial(o);
      // Gone with its destroyed object: dropped silently, as a disabled one is.
      if (other && !other->gameObject().destroyPending()) events_.push_back({trigger, o, Event::Exit});
    });
  }
  // Only triggers in the world keep a set.
  triggers_.clear();
  for (const auto& [trigger, others] : nextOverlaps_) {
    const Collider* t = bySerial(trigger);
    if (!t || !t->isTrigger) triggers_.push_back(trigger);
  }
  for (uint64_t trigger : triggers_) dropSet(nextOverlaps_, trigger);
  std::swap(overlaps_, nextOverlaps_);

  ++stepCount_;
  for (const Event& e : events_) raise(e);
}

void PhysicsWorld::provideSets(size_t triggers) {
  // Each trigger keeps a set in this step's and the next step's sets: room and spares for all of
  // them, made when the world grows, so a trigger's first overlap in play allocates nothing.
  for (auto* sets : {&overlaps_, &nextOverlaps_})
    if (float(sets->bucket_count()) * sets->max_load_factor() < float(triggers)) sets->reserve(triggers);
  if (spareSets_.capacity() < 2 * triggers) spareSets_.reserve(2 * triggers);
  if (triggers_.capacity() < 2 * triggers) triggers_.reserve(2 * triggers);
  while (overlaps_.size() + nextOverlaps_.size() + spareSets_.size() < 2 * triggers) {
    decltype(overlaps_) made;
    made[0].reserve(16);
    spareSets_.push_back(made.extract(0));
  }
}

std::vector<uint64_t>& PhysicsWorld::nextSetOf(uint64_t trigger) {
  const auto it = nextOverlaps_.find(trigger);
  if (it != nextOverlaps_.end()) return it->second;
  if (spareSets_.empty()) return nextOverlaps_[trigger];
  auto entry = std::move(spareSets_.back());
  spareSets_.pop_back();
  entry.key() = trigger;
  entry.mapped().clear();
  return nextOverlaps_.insert(std::move(entry)).position->second;
}

void PhysicsWorld::dropSet(decltype(overlaps_)& sets, uint64_t trigger) {
  if (auto entry = sets.extract(trigger)) spareSets_.push_back(std::move(entry));
}

void PhysicsWorld::raise(const Event& e) {
  // Most triggers only mind enters and exits. Only a component added since (the structure
  // changes) can have brought a stay handler to a trigger that had none.
  if (e.kind == Event::Stay && ((e.quiet && structureVersion() == eventsVersion_) || !anyMayHandleStay(e.trigger)))
    return;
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
    switch (e.kind) {
      case Event::Enter: c.onTriggerEnter(*other); break;
      case Event::Stay: c.onTriggerStay(*other); break;
      case Event::Exit: c.onTriggerExit(*other); break;
    }
  }
}

uint64_t PhysicsWorld::structureVersion() const { return engine_ ? engine_->structureVersion() : 0; }

bool PhysicsWorld::anyMayHandleStay(uint64_t trigger) const {
  const Collider* t = bySerial(trigger);
  return t && anyMayHandleStay(*t);
}

bool PhysicsWorld::anyMayHandleStay(const Collider& trigger) const {
  const GameObject& object = trigger.gameObject();
  for (size_t i = 0; i < object.componentCount(); ++i)
    if (object.componentAt(i).mayHandleTriggerStay()) return true;
  return false;
}

void PhysicsWorld::findOverlaps(std::vector<std::pair<uint64_t, uint64_t>>& pairs) {
  placed_.clear();
  const uint64_t pass = ++overlapPass_;
  // With no trigger in the world there is nothing to find: the colliders are not even placed.
  if (std::none_of(colliders_.begin(), colliders_.end(), [](const Collider* c) {
        return c->isTrigger && !c->gameObject().destroyPending();
      }))
    return;
  std::vector<int>& small = smallTriggers_;
  std::vector<int>& large = largeTriggers_;
  small.clear();
  large.clear();
  for (Collider* c : colliders_) {
    if (c->gameObject().destroyPending()) continue;
    const Collider::Placed& p = c->placed();
    // A shape at an infinite or undefined place meets nothing, and no grid can hold it.
    if (!finite(p.bounds)) continue;
    if (c->isTrigger) small.push_back(int(placed_.size()));
    c->overlapIndex_ = int(placed_.size());
    placed_.push_back({c, &p});
  }
  if (changed_.capacity() < colliders_.capacity()) changed_.reserve(colliders_.capacity());
  changed_.resize(placed_.size());
  for (size_t i = 0; i < placed_.size(); ++i) {
    Collider& c = *placed_[i].collider;
    changed_[i] = c.overlapPass_ + 1 != pass || c.overlapStamp_ != c.placed_.stamp || c.overlapTrigger_ != c.isTrigger;
    c.overlapPass_ = pass;
    c.overlapStamp_ = c.placed_.stamp;
    c.overlapTrigger_ = c.isTrigger;
  }
  if (small.empty()) return;

  // Triggers too large for cells are tested against everything; the grid covers the others,
  // its cells grown until it has at most kMaxGridCells.
  Grid grid;
  grid.cell = std::max(cellSize, 1e-3f);
  std::erase_if(small, [&](int t) {
    const bool isLarge = grid.span(placed_[size_t(t)].bounds()) > kMaxCellsPerTrigger;
    if (isLarge) large.push_back(t);
    return isLarge;
  });
  if (!small.empty()) {
    Bounds area = placed_[size_t(small.front())].bounds();
    for (int t : small) {
      area.min = glm::min(area.min, placed_[size_t(t)].bounds().min);
      area.max = glm::max(area.max, placed_[size_t(t)].bounds().max);
    }
    grid.origin = {area.min.x, area.min.z};
    for (;;) {
      const double nx = std::floor((double(area.max.x) - area.min.x) / grid.cell) + 1.0;
      const double nz = std::floor((double(area.max.z) - area.min.z) / grid.cell) + 1.0;
      if (nx * nz <= double(kMaxGridCells)) {
        grid.nx = int(nx), grid.nz = int(nz);
        break;
      }
      grid.cell *= 2.0f;
    }
    // Each cell's triggers, as ranges of one array.
    // Room for the most the grid and its entries can take, so that a grid that spreads as
    // things move about allocates nothing.
    cellStart_.reserve(size_t(kMaxGridCells) + 1);
    cellFill_.reserve(size_t(kMaxGridCells) + 1);
    cellEntries_.reserve(small.size() * size_t(kMaxCellsPerTrigger));
    cellStart_.assign(size_t(grid.nx) * size_t(grid.nz) + 1, 0);
    auto eachCell = [&](int t, auto visit) {
      int x0, x1, z0, z1;
      if (!grid.range(placed_[size_t(t)].bounds(), x0, x1, z0, z1)) return;
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) visit(size_t(z) * size_t(grid.nx) + size_t(x));
    };
    for (int t : small) eachCell(t, [&](size_t cell) { ++cellStart_[cell + 1]; });
    for (size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
    cellEntries_.resize(size_t(cellStart_.back()));
    cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (int t : small) eachCell(t, [&](size_t cell) { cellEntries_[size_t(cellFill_[cell]++)] = t; });
  }

  // Each trigger's overlaps, in the order of the others: a pair may share several cells, but
  // all of them are visited for one collider before the next, so its shapes are tested once.
  size_t triggerCount = 0;
  if (triggerSlot_.capacity() < colliders_.capacity()) triggerSlot_.reserve(colliders_.capacity());
  triggerSlot_.assign(placed_.size(), -1);
  for (size_t i = 0; i < placed_.size(); ++i)
    if (placed_[i].collider->isTrigger) triggerSlot_[i] = int(triggerCount++);
  // Room for every collider in each list, made when the world grows: a step in play never
  // allocates, whatever overlaps and whichever slot a trigger has.
  if (hits_.size() < triggerCount) hits_.resize(triggerCount);
  for (size_t k = 0; k < triggerCount; ++k) {
    hits_[k].clear();
    if (hits_[k].capacity() < colliders_.capacity()) hits_[k].reserve(colliders_.capacity());
  }
  if (lastTested_.capacity() < colliders_.capacity()) lastTested_.reserve(colliders_.capacity());
  lastTested_.assign(triggerCount, -1);
  provideSets(triggerCount);
  auto test = [&](int t, int o) {
    const Placed& trig = placed_[size_t(t)];
    const Placed& other = placed_[size_t(o)];
    const int slot = triggerSlot_[size_t(t)];
    if (lastTested_[size_t(slot)] == o) return;
    lastTested_[size_t(slot)] = o;
    if (&trig.collider->gameObject() == &other.collider->gameObject()) return;
    if (trig.bounds().intersects(other.bounds()) && shapesOverlap(trig.shape(), other.shape())) hits_[size_t(slot)].push_back(o);
  };

  // A large trigger (a zone round the whole level) meets most colliders; the ones that stand
  // still, as it does, keep their answer from the step before.
  auto testLarge = [&](int t, int o) {
    const Placed& trig = placed_[size_t(t)];
    Collider& other = *placed_[size_t(o)].collider;
    if (&trig.collider->gameObject() == &other.gameObject()) return;
    if (!trig.bounds().intersects(placed_[size_t(o)].bounds())) return;
    Collider::OverlapMemo& memo = other.memo_;
    const uint64_t triggerStamp = trig.collider->placed_.stamp, stamp = other.placed_.stamp;
    if (memo.trigger != trig.collider->serial_ || memo.triggerStamp != triggerStamp || memo.stamp != stamp)
      memo = {trig.collider->serial_, triggerStamp, stamp, shapesOverlap(trig.shape(), placed_[size_t(o)].shape())};
    if (memo.overlap) hits_[size_t(triggerSlot_[size_t(t)])].push_back(o);
  };

  // A small trigger and a collider that are both unchanged since the pass before overlap as
  // they did then. A changed collider looks for the unchanged triggers in its cells; a changed
  // trigger (few are) is tried against every collider; the unchanged pairs are kept.
  // Many changed triggers (all on the move) are met through the cells like the rest.
  int changedSmall = 0;
  for (int t : small) changedSmall += changed_[size_t(t)] ? 1 : 0;
  const bool fewChanged = changedSmall <= 3;
  auto testIfStill = [&](int t, int o) {
    if (!fewChanged ? changed_[size_t(o)] || changed_[size_t(t)] : !changed_[size_t(t)]) test(t, o);
  };
  for (int o = 0; o < int(placed_.size()); ++o) {
    for (int t : large) testLarge(t, o);
    if (small.empty() || (fewChanged && !changed_[size_t(o)])) continue;
    const Bounds& b = placed_[size_t(o)].bounds();
    int x0, x1, z0, z1;
    if (!grid.range(b, x0, x1, z0, z1)) continue;
    if (int64_t(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerTrigger) {
      for (int t : small) testIfStill(t, o);  // a large collider meets every trigger
      continue;
    }
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const size_t cell = size_t(z) * size_t(grid.nx) + size_t(x);
        for (int e = cellStart_[cell]; e < cellStart_[cell + 1]; ++e) testIfStill(cellEntries_[size_t(e)], o);
      }
  }
  for (int t : small) {
    if (!changed_[size_t(t)]) {
      keepUnchanged(t, pass);
    } else if (fewChanged) {
      for (int o = 0; o < int(placed_.size()); ++o) test(t, o);
    }
  }
  // Triggers and others both in the order of entry: the pairs come out sorted. Room for two
  // triggers met by every collider, made when the world grows, so a busier step allocates nothing.
  if (pairs.capacity() < 2 * colliders_.capacity()) pairs.reserve(2 * colliders_.capacity());
  if (events_.capacity() < 2 * pairs.capacity()) events_.reserve(2 * pairs.capacity());  // this step's and the last one's
  for (size_t i = 0; i < placed_.size(); ++i)
    if (triggerSlot_[i] >= 0)
      for (int o : hits_[size_t(triggerSlot_[i])]) pairs.push_back({placed_[i].collider->serial_, placed_[size_t(o)].collider->serial_});
}

void PhysicsWorld::keepUnchanged(int t, uint64_t pass) {
  const auto old = overlaps_.find(placed_[size_t(t)].collider->serial_);
  if (old == overlaps_.end() || old->second.empty()) return;
  for (std::vector<int>* list : {&kept_, &merged_})
    if (list->capacity() < colliders_.capacity()) list->reserve(colliders_.capacity());
  kept_.clear();
  for (uint64_t serial : old->second) {
    const Collider* o = bySerial(serial);
    // Still in this pass, and unchanged: the same overlap as before.
    if (o && o->overlapPass_ == pass && !changed_[size_t(o->overlapIndex_)]) kept_.push_back(o->overlapIndex_);
  }
  // Both in the order of the places: merged, the trigger's list stays in order.
  std::vector<int>& hits = hits_[size_t(triggerSlot_[size_t(t)])];
  merged_.clear();
  std::merge(hits.begin(), hits.end(), kept_.begin(), kept_.end(), std::back_inserter(merged_));
  hits.swap(merged_);
}

void PhysicsWorld::moveBodies(float seconds) {
  if (bodies_.empty()) return;
  // Once per step, for all the falling bodies (kinematic ones never read them).
  if (std::any_of(bodies_.begin(), bodies_.end(), [](const RigidBody* b) { return !b->isKinematic; }))
    gatherSolids();
  for (RigidBody* body : bodies_) body->advance(*this, seconds);
  // Parents first: a child's world pose is set after its parent's has moved it. The key keeps
  // the bodies' order within a depth (a stable sort would want a buffer of its own).
  std::vector<std::pair<int64_t, RigidBody*>>& byDepth = byDepth_;
  byDepth.clear();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    RigidBody* body = bodies_[i];
    if (!body->hasNextPose_) continue;
    int64_t depth = 0;
    for (const GameObject* o = body->gameObject().parent(); o; o = o->parent()) ++depth;
    byDepth.push_back({(depth << 32) | int64_t(i), body});
  }
  std::sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [key, body] : byDepth) body->applyPose();
}

void PhysicsWorld::ensureSolids() {
  if (solidsStep_ != stepCount_) gatherSolids();
}

bool PhysicsWorld::keep(std::vector<Solid>& list, size_t at, const Collider& c, const RigidBody* owner) {
  const Collider::Placed& p = c.placed();
  if (at < list.size() && list[at].collider == &c && list[at].stamp == p.stamp && list[at].owner == owner) return false;
  const Solid solid{p.bounds, p.shape, owner, &c, p.stamp};
  if (at < list.size()) list[at] = solid;
  else list.push_back(solid);
  return true;
}

void PhysicsWorld::gatherSolids() {
  solidsStep_ = stepCount_;
  // Room for every collider, made when the world grows, so that a car that comes into the world
  // in play allocates nothing here.
  for (std::vector<Solid>* list : {&statics_, &movers_})
    if (list->capacity() < colliders_.capacity()) list->reserve(colliders_.capacity());
  size_t statics = 0, movers = 0;
  bool staticsChanged = false;
  const uint64_t version = structureVersion();
  for (const Collider* c : colliders_) {
    if (c->isTrigger || c->gameObject().destroyPending()) continue;
    const RigidBody* body = c->bodyAt(version);
    if (body && !body->isKinematic) continue;
    if (body) keep(movers_, movers++, *c, body);
    else staticsChanged = keep(statics_, statics++, *c, nullptr) || staticsChanged;
  }
  staticsChanged = staticsChanged || statics != statics_.size();
  statics_.resize(statics);
  movers_.resize(movers);
  if (staticsChanged) binStatics();
  // Few and all on the move: their flat bounds side by side are quicker to run through than cells.
  if (moverBoxes_.capacity() < colliders_.capacity()) moverBoxes_.reserve(colliders_.capacity());
  moverBoxes_.clear();
  for (const Solid& m : movers_) moverBoxes_.push_back({m.bounds.min.x, m.bounds.min.z, m.bounds.max.x, m.bounds.max.z});
}

void PhysicsWorld::binStatics() {
  glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  for (const Solid& s : statics_)
    if (finite(s.bounds)) {
      low = glm::min(low, glm::vec2(s.bounds.min.x, s.bounds.min.z));
      high = glm::max(high, glm::vec2(s.bounds.max.x, s.bounds.max.z));
    }
  if (low.x > high.x) low = high = glm::vec2(0.0f);
  // Cells about a vehicle long: its query meets a few of them.
  staticCells_.reset(low, high, 8.0f);
  for (size_t i = 0; i < statics_.size(); ++i) {
    const Bounds& b = statics_[i].bounds;
    staticCells_.insert(int(i), {b.min.x, b.min.z}, {b.max.x, b.max.z});
  }
  nearStatics_.reserve(staticCells_.mostFound());
}

template <class Visit>
void PhysicsWorld::eachSolidNear(const Bounds& area, Visit visit) const {
  nearStatics_.clear();
  staticCells_.query({area.min.x, area.min.z}, {area.max.x, area.max.z}, nearStatics_);
  // A mover whose flat bounds miss the area's, or whose figures are undefined, fails the caller's
  // own test of the bounds as well.
  auto near = [&](size_t m) {
    const glm::vec4& box = moverBoxes_[m];
    return box.x <= area.max.x && area.min.x <= box.z && box.y <= area.max.z && area.min.z <= box.w;
  };
  // Both lists are in the order of entry: merged by it, they give the order of a walk over all.
  size_t a = 0, b = 0;
  for (;;) {
    while (b < movers_.size() && !near(b)) ++b;
    const Solid* still = a < nearStatics_.size() ? &statics_[size_t(nearStatics_[a])] : nullptr;
    const Solid* moving = b < movers_.size() ? &movers_[b] : nullptr;
    if (!still && !moving) return;
    if (still && (!moving || still->collider->serial_ < moving->collider->serial_)) {
      ++a;
      visit(*still);
    } else {
      ++b;
      visit(*moving);
    }
  }
}

void PhysicsWorld::solidShapesIn(const Bounds& area, const RigidBody* except, std::vector<WorldShape>& out) const {
  eachSolidNear(area, [&](const Solid& s) {
    if (s.owner != except && s.bounds.intersects(area)) out.push_back(s.shape);
  });
}

}  // namespace platform

namespace platform {

void PhysicsWorld::overlapSolidsWithBox(const WorldShape& box, const GameObject* ignore, std::vector<BoxContact>& out) {
  ensureSolids();
  const Bounds area = boundsOf(box);
  eachSolidNear(area, [&](const Solid& s) {
    if (!s.bounds.intersects(area)) return;
    const GameObject& owner = s.collider->gameObject();
    if (ignore && (&owner == ignore || owner.isChildOf(*ignore))) return;
    const geometry::Penetration pen = geometry::boxIntoBox(box, geometry::boxAround(s.shape));
    if (pen.depth > 0.0f) out.push_back({s.collider, pen.normal, pen.depth});
  });
}

}  // namespace platform
