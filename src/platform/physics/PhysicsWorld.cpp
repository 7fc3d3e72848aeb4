#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {

constexpr int64_t kMaxGridCells = 1 << 16;

}  // namespace

namespace {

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
  collider.world_ = this;
  collider.inWorld_ = true;
  solidsStep_ = ~uint64_t(0);
  candidatesValid_ = false;
  membersChanged_ = true;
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
  // The stays still to be heard of as whole sets are written out before any set changes.
  if (raising_)
    for (Event& e : events_)
      if (e.kind == Event::KeptStays) writeOut(e);
  collider.inWorld_ = false;
  collider.overlapPass_ = 0;  // out of the sets: tested afresh when it comes back
  solidsStep_ = ~uint64_t(0);
  candidatesValid_ = false;
  membersChanged_ = true;
  const uint64_t serial = collider.serial_;
  if (auto entry = bySerial_.extract(serial)) spareSerials_.push_back(std::move(entry));
  std::erase(colliders_, &collider);
  dropSet(serial);
  for (auto& [trigger, set] : overlaps_) {
    auto& others = set.others;
    const auto it = std::lower_bound(others.begin(), others.end(), serial, [](const Member& m, uint64_t s) { return m.serial < s; });
    if (it != others.end() && it->serial == serial) others.erase(it);
  }
}

void PhysicsWorld::add(RigidBody& body) {
  if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void PhysicsWorld::remove(RigidBody& body) { std::erase(bodies_, &body); }

void PhysicsWorld::physicsStep(Engine& engine) { step(engine.time().fixedDeltaTime()); }

void PhysicsWorld::step(float seconds) {
  solidsPolled_ = bodiesCarried_ = false;
  moveBodies(seconds);
  // The sets are replaced before any handler runs, so that a handler that takes a collider out
  // of the world finds it gone from them.
  findOverlaps();
  eventsVersion_ = structureVersion();
  ++stepCount_;
  raising_ = true;
  for (size_t k = 0; k < events_.size(); ++k) {
    // Most triggers only mind enters and exits: their stays are dropped here unless a component
    // added since (the structure changes) may have brought a handler. No version comes twice, so
    // one that differs at the start of a block differs all through it.
    if (events_[k].kind == Event::KeptStays) {
      if (structureVersion() == eventsVersion_) continue;
      writeOut(events_[k]);
    }
    const Event& e = events_[k];
    if (e.kind == Event::QuietStays) {
      if (structureVersion() == eventsVersion_) continue;
      for (size_t i = 0; i < e.count; ++i) raise({e.trigger, quietStays_[size_t(e.other) + i], Event::Stay});
      continue;
    }
    raise(e);
  }
  raising_ = false;
}

void PhysicsWorld::writeOut(Event& block) {
  const uint64_t from = quietStays_.size();
  for (const Member& m : overlaps_.find(block.trigger)->second.others) quietStays_.push_back(m.serial);
  block = {block.trigger, from, Event::QuietStays, uint32_t(quietStays_.size() - from)};
}

bool PhysicsWorld::keptQuietly(const Collider& trigger, std::span<const Member> before, const std::vector<int>& hits) {
  // Walking a large set costs more than looking up what changed in it.
  if (before.size() < 2 * changedList_.size() + 8) return false;
  // The trigger unchanged, its hits are among the changed colliders. Each of them must be a hit
  // if and only if it was a member: then none enters or leaves. All three go in the order of
  // serials, so the members are sought from the last one found on, by leaps.
  size_t k = 0, h = 0;
  auto member = [&](Collider& c) {
    const uint64_t serial = c.serial_;
    // Sets seldom change: where the collider was found last time is tried first.
    const size_t hint = c.memberHint_;
    if (hint >= k && hint < before.size() && before[hint].serial == serial) {
      k = hint;
      return true;
    }
    size_t next = k, leap = 1;
    while (next < before.size() && before[next].serial < serial) {
      k = next + 1;
      next = k + leap;
      leap *= 2;
    }
    const auto end = before.begin() + std::ptrdiff_t(std::min(next, before.size()));
    k = size_t(std::lower_bound(before.begin() + std::ptrdiff_t(k), end, serial,
                                [](const Member& m, uint64_t s) { return m.serial < s; }) -
               before.begin());
    if (k >= before.size() || before[k].serial != serial) return false;
    c.memberHint_ = uint32_t(k);
    return true;
  };
  for (int at : changedList_) {
    const bool hit = h < hits.size() && hits[h] == at;
    h += hit ? 1 : 0;
    if (member(*placed_[size_t(at)].collider) != hit) return false;
  }
  if (h != hits.size() || trigger.gameObject().destroyPending() || anyMayHandleStay(trigger)) return false;
  events_.push_back({trigger.serial_, 0, Event::KeptStays});
  return true;
}

void PhysicsWorld::provideSets(size_t triggers) {
  // Each trigger keeps a set: room and spares for all of them, made when the world grows, so a
  // trigger's first overlap in play allocates nothing.
  if (float(overlaps_.bucket_count()) * overlaps_.max_load_factor() < float(triggers)) overlaps_.reserve(triggers);
  if (spareSets_.capacity() < triggers) spareSets_.reserve(triggers);
  if (triggerOrder_.capacity() < 2 * triggers) triggerOrder_.reserve(2 * triggers);
  while (overlaps_.size() + spareSets_.size() < triggers) {
    decltype(overlaps_) made;
    made[0].others.reserve(16);
    spareSets_.push_back(made.extract(0));
  }
}

PhysicsWorld::OverlapSet& PhysicsWorld::setOf(Collider& trigger) {
  const auto it = overlaps_.find(trigger.serial_);
  if (it != overlaps_.end()) return it->second;
  OverlapSet* set;
  if (spareSets_.empty()) {
    set = &overlaps_[trigger.serial_];
  } else {
    auto entry = std::move(spareSets_.back());
    spareSets_.pop_back();
    entry.key() = trigger.serial_;
    entry.mapped().others.clear();
    set = &overlaps_.insert(std::move(entry)).position->second;
  }
  set->trigger = &trigger;
  return *set;
}

void PhysicsWorld::dropSet(uint64_t trigger) {
  if (auto entry = overlaps_.extract(trigger)) spareSets_.push_back(std::move(entry));
}

void PhysicsWorld::raise(const Event& e) {
  if (e.kind == Event::Stay && !anyMayHandleStay(e.trigger)) return;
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
      case Event::QuietStays:
      case Event::KeptStays:
      case Event::Dropped: break;  // expanded or left out before this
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

void PhysicsWorld::findOverlaps() {
  events_.clear();
  quietStays_.clear();
  uint64_t pass = overlapPass_;
  const bool kept = keepPlacings(pass);
  if (kept) {
    testPairs();
  } else {
    pass = ++overlapPass_;
    placed_.clear();
    triggerPlaces_.clear();
    placingsKept_ = false;
    // With no trigger in the world there is nothing to find: the colliders are not even placed.
    if (std::any_of(colliders_.begin(), colliders_.end(), [](const Collider* c) {
          return c->isTrigger() && !c->gameObject().destroyPending();
        })) {
      placeAll(pass);
      if (!triggerPlaces_.empty()) testPairs();
    }
  }
  // The triggers to hear of it, by serial: those in this pass, and those that met something
  // the step before (gone quiet, no triggers any more, or out of the pass).
  triggerOrder_.clear();
  for (int at : triggerPlaces_) triggerOrder_.push_back({placed_[size_t(at)].collider->serial_, at});
  const size_t inPass = triggerOrder_.size();
  for (auto& [serial, set] : overlaps_)
    if (!set.others.empty() && !(set.trigger->overlapPass_ == pass && triggerSlot_[size_t(set.trigger->overlapIndex_)] >= 0))
      triggerOrder_.push_back({serial, -1});
  if (triggerOrder_.size() > inPass) std::sort(triggerOrder_.begin(), triggerOrder_.end());
  // Room for four triggers met by every collider, and for every collider in one trigger's
  // lists, made when the world grows, so a busier step allocates nothing.
  if (events_.capacity() < 4 * colliders_.capacity()) events_.reserve(4 * colliders_.capacity());
  if (quietStays_.capacity() < 4 * colliders_.capacity()) quietStays_.reserve(4 * colliders_.capacity());
  for (auto* list : {&stays_, &exits_})
    if (list->capacity() < colliders_.capacity()) list->reserve(colliders_.capacity());
  if (nextMembers_.capacity() < colliders_.capacity()) nextMembers_.reserve(colliders_.capacity());
  for (auto [serial, at] : triggerOrder_) {
    const auto old = overlaps_.find(serial);
    Collider& t = at >= 0 ? *placed_[size_t(at)].collider : *old->second.trigger;
    static const std::vector<int> kNoHits;
    const std::vector<int>& hits = at >= 0 ? hits_[size_t(triggerSlot_[size_t(at)])] : kNoHits;
    const std::span<const Member> before = old != overlaps_.end() ? std::span<const Member>(old->second.others) : std::span<const Member>();
    // Every collider of the world is in a pass that kept its places, so an unchanged trigger's
    // members that did not change stay, as they are: only the changed ones need a look.
    if (kept && at >= 0 && !changed_[size_t(at)] && !before.empty() && keptQuietly(t, before, hits)) continue;
    // A trigger unchanged since the pass before keeps what is unchanged too.
    const bool changed = mergeSet(t, before, hits, at >= 0 && !changed_[size_t(at)], pass);
    // Only triggers in the world keep a set.
    if (!t.isTrigger()) {
      dropSet(serial);
    } else if (changed) {
      std::vector<Member>& others = setOf(t).others;
      others.assign(nextMembers_.begin(), nextMembers_.end());
    }
  }
}

template <class Visit>
void PhysicsWorld::walkSet(std::span<const Member> before, const std::vector<int>& hits, bool keep, uint64_t pass, Visit visit) const {
  // The set before and the hits tested now are both in serial order: walked side by side.
  auto gone = [&](const Member& m) {
    const Collider& o = *m.collider;
    if (keep && o.overlapPass_ == pass && !changed_[size_t(o.overlapIndex_)]) visit(m, Event::Stay);  // both unchanged: as before
    else visit(m, o.gameObject().destroyPending() ? Event::Dropped : Event::Exit);
  };
  size_t k = 0;
  for (int o : hits) {
    Collider* c = placed_[size_t(o)].collider;
    const Member m{c->serial_, c};
    while (k < before.size() && before[k].serial < m.serial) gone(before[k++]);
    if (k < before.size() && before[k].serial == m.serial) {
      ++k;
      visit(m, Event::Stay);
    } else {
      visit(m, Event::Enter);
    }
  }
  while (k < before.size()) gone(before[k++]);
}

bool PhysicsWorld::mergeSet(const Collider& trigger, std::span<const Member> before, const std::vector<int>& hits, bool keep,
                            uint64_t pass) {
  // Enters go first, then stays, then exits, each in serial order. A trigger whose object is
  // being destroyed hears nothing more; one gone with its destroyed object leaves silently, as a
  // disabled one does. The stays of a trigger that has no stay handler are kept as one block.
  stays_.clear();
  exits_.clear();
  const bool heard = !trigger.gameObject().destroyPending();
  const uint64_t t = trigger.serial_;
  const size_t quietFrom = quietStays_.size();
  bool quiet = true, quietKnown = false, changed = false;
  walkSet(before, hits, keep, pass, [&](const Member& m, Event::Kind change) {
    if (change != Event::Stay) changed = true;
    if (!heard) return;
    if (change == Event::Enter) {
      events_.push_back({t, m.serial, Event::Enter});
    } else if (change == Event::Exit) {
      exits_.push_back({t, m.serial, Event::Exit});
    } else if (change == Event::Stay) {
      if (!quietKnown) quiet = !anyMayHandleStay(trigger), quietKnown = true;
      if (quiet) quietStays_.push_back(m.serial);
      else stays_.push_back({t, m.serial, Event::Stay});
    }
  });
  if (quietStays_.size() > quietFrom) events_.push_back({t, quietFrom, Event::QuietStays, uint32_t(quietStays_.size() - quietFrom)});
  events_.insert(events_.end(), stays_.begin(), stays_.end());
  events_.insert(events_.end(), exits_.begin(), exits_.end());
  if (!changed) return false;
  nextMembers_.clear();
  walkSet(before, hits, keep, pass, [&](const Member& m, Event::Kind change) {
    if (change == Event::Stay || change == Event::Enter) nextMembers_.push_back(m);
  });
  return true;
}

bool PhysicsWorld::keepPlacings(uint64_t pass) {
  // The same colliders as in the last pass, each with the same part, and all of them placed
  // somewhere definite: the last pass's places stand, and only what changed since is marked.
  if (!placingsKept_ || membersChanged_) return false;
  // Where most colliders changed in the last pass and many have told of a change since (all on
  // the move), placing them all again costs less than looking at each first.
  if (!solidsPolled_ && heardAll_ && 4 * changedList_.size() > placed_.size()) return false;
  if (!solidsPolled_) sweepStills();  // since the falling bodies' gather only they have moved
  if (membersChanged_) return false;  // found anew as the structure changed
  // Written by place, not pushed: room for every collider, made when the world grows.
  std::vector<int>& changes = changesSince_;
  if (changes.size() < colliders_.capacity()) changes.resize(colliders_.capacity());
  size_t n = 0;
  auto note = [&](const Collider& c, const Collider::Placed& p) {
    if (c.overlapPass_ != pass || c.isTrigger() != c.overlapTrigger_) return false;
    if (p.stamp == c.overlapStamp_) return true;
    if (!finite(p.bounds)) return false;  // out of the pass now
    changes[n++] = c.overlapIndex_;
    return true;
  };
  for (uint32_t i : stillsToPass_) {
    const Still& still = stills_[i];
    if (still.gone || !note(*still.collider, still.collider->placed_)) return false;
  }
  const size_t fromStills = n;
  // The falling bodies' gather has just placed the solids on kinematic bodies; since then only
  // the falling bodies have moved, and when none carried others along, those placings stand.
  const bool polled = solidsPolled_ && !bodiesCarried_;
  for (const Candidate& k : bodied_) {
    const Collider& c = *k.collider;
    if (c.gameObject().destroyPending()) return false;
    const bool placed = polled && !c.isTrigger() && k.body->isKinematic();
    if (!note(c, placed ? c.placed_ : c.placed())) return false;
  }
  forgetStillsToPass();
  for (int at : changedList_) changed_[size_t(at)] = 0;
  // The bodied ones come in the order of their places already: only the few stills are sorted
  // in among them.
  const auto begin = changes.begin(), middle = begin + std::ptrdiff_t(fromStills), end = begin + std::ptrdiff_t(n);
  if (!std::is_sorted(middle, end)) std::sort(middle, end);
  std::sort(begin, middle);
  changedList_.resize(n);
  std::merge(begin, middle, middle, end, changedList_.begin());
  for (int at : changedList_) {
    changed_[size_t(at)] = 1;
    Collider& c = *placed_[size_t(at)].collider;
    c.overlapStamp_ = c.placed_.stamp;
  }
  return true;
}

void PhysicsWorld::forgetStillsToPass() {
  for (uint32_t i : stillsToPass_) stills_[i].toPass = false;
  stillsToPass_.clear();
}

void PhysicsWorld::placeAll(uint64_t pass) {
  placingsKept_ = false;
  membersChanged_ = false;
  forgetStillsToPass();
  bool left = false;  // a collider in the world is left out of the pass
  if (triggerSlot_.capacity() < colliders_.capacity()) triggerSlot_.reserve(colliders_.capacity());
  if (triggerPlaces_.capacity() < colliders_.capacity()) triggerPlaces_.reserve(colliders_.capacity());
  triggerSlot_.clear();
  size_t triggerCount = 0;
  // The falling bodies' gather has just placed the solids that do not move with physics; since
  // then only the falling bodies have moved, with what they carry: the others' placings stand.
  const bool polled = solidsPolled_ && candidatesValid_ && candidatesVersion_ == structureVersion();
  const size_t count = polled ? candidates_.size() : colliders_.size();
  if (changed_.capacity() < colliders_.capacity()) changed_.reserve(colliders_.capacity());
  if (changedList_.capacity() < colliders_.capacity()) changedList_.reserve(colliders_.capacity());
  changed_.clear();
  changedList_.clear();
  for (size_t i = 0; i < count; ++i) {
    Collider* c = polled ? candidates_[i].collider : colliders_[i];
    if (c->gameObject().destroyPending()) {
      left = true;
      continue;
    }
    const RigidBody* body = polled ? candidates_[i].body : nullptr;
    const bool placed = polled && !c->isTrigger() && (!body || (body->isKinematic() && !bodiesCarried_));
    const Collider::Placed& p = placed ? c->placed_ : c->placed();
    // Unchanged since the pass before: in it (so placed somewhere definite), with the same
    // shape and the same part.
    const bool same = c->overlapPass_ + 1 == pass && c->overlapStamp_ == p.stamp && c->overlapTrigger_ == c->isTrigger();
    // A shape at an infinite or undefined place meets nothing, and no grid can hold it.
    if (!same && !finite(p.bounds)) {
      left = true;
      continue;
    }
    const int at = int(placed_.size());
    if (c->isTrigger()) triggerPlaces_.push_back(at);
    if (!same) changedList_.push_back(at);
    triggerSlot_.push_back(c->isTrigger() ? int(triggerCount++) : -1);
    changed_.push_back(!same);
    c->overlapIndex_ = at;
    c->overlapPass_ = pass;
    c->overlapStamp_ = p.stamp;
    c->overlapTrigger_ = c->isTrigger();
    placed_.push_back({c, &p});
  }
  placingsKept_ = !left && !triggerPlaces_.empty();
}

void PhysicsWorld::testPairs() {
  std::vector<int>& small = smallTriggers_;
  std::vector<int>& large = largeTriggers_;
  small.assign(triggerPlaces_.begin(), triggerPlaces_.end());
  large.clear();
  const size_t triggerCount = triggerPlaces_.size();
  // Triggers too large for cells are tested against everything; the grid covers the others.
  const float cellSize = std::max(this->cellSize, 1e-3f);
  std::erase_if(small, [&](int t) {
    // A trigger unchanged since the pass before spans the cells it spanned then.
    Collider& c = *placed_[size_t(t)].collider;
    if (changed_[size_t(t)] || c.spanCell_ != cellSize) {
      c.spanCell_ = cellSize;
      c.spansMany_ = Grid{{}, cellSize}.span(placed_[size_t(t)].bounds()) > kMaxCellsPerTrigger;
    }
    if (c.spansMany_) large.push_back(t);
    return c.spansMany_;
  });
  if (largeHeld_.capacity() < colliders_.capacity()) largeHeld_.reserve(colliders_.capacity());
  // A small trigger and a collider that are both unchanged since the pass before overlap as
  // they did then. A changed collider looks for the unchanged triggers in its cells; a changed
  // trigger (few are) is tried against every collider; the unchanged pairs are kept.
  // Many changed triggers (all on the move) are met through the cells like the rest.
  int changedSmall = 0;
  for (int t : small) changedSmall += changed_[size_t(t)] ? 1 : 0;
  const bool fewChanged = changedSmall <= 3;
  const Grid grid = binTriggers(fewChanged, cellSize);

  // Each trigger's overlaps, in the order of the others: a pair may share several cells, but
  // all of them are visited for one collider before the next, so its shapes are tested once.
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
  auto testIfStill = [&](int t, int o) {
    if (!fewChanged ? changed_[size_t(o)] || changed_[size_t(t)] : !changed_[size_t(t)]) test(t, o);
  };
  // A pair is tested when either of them changed: with few changed triggers and the large
  // ones unchanged, only the changed colliders need a look.
  const bool onlyChanged = fewChanged && std::none_of(large.begin(), large.end(), [&](int t) { return changed_[size_t(t)] != 0; });
  const size_t visits = onlyChanged ? changedList_.size() : placed_.size();
  // What a large box on the world's axes plainly holds overlaps it: its region is worked out
  // once, not for every collider tested against it.
  largeHeld_.clear();
  for (int t : large)
    largeHeld_.push_back(placed_[size_t(t)].shape().kind == ColliderShape::Box ? geometry::heldRegion(placed_[size_t(t)].shape())
                                                                               : Bounds{glm::vec3(1.0f), glm::vec3(-1.0f)});
  auto testLarge = [&](size_t k, int o) {
    const int t = large[k];
    const Placed& other = placed_[size_t(o)];
    const int slot = triggerSlot_[size_t(t)];
    if (lastTested_[size_t(slot)] == o) return;
    if (!geometry::heldIn(largeHeld_[k], other.shape(), other.bounds()) ||
        &placed_[size_t(t)].collider->gameObject() == &other.collider->gameObject())
      return test(t, o);
    lastTested_[size_t(slot)] = o;
    hits_[size_t(slot)].push_back(o);
  };
  for (size_t v = 0; v < visits; ++v) {
    const int o = onlyChanged ? changedList_[v] : int(v);
    // A large trigger (a zone round the whole level) meets most colliders: the pairs that stand
    // still, as it does, are kept from the pass before.
    for (size_t k = 0; k < large.size(); ++k)
      if (changed_[size_t(o)] || changed_[size_t(large[k])]) testLarge(k, o);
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
        for (int e = cellStart_[cell]; e < cellStart_[cell + 1]; ++e) testIfStill(griddedAt_[size_t(cellEntries_[size_t(e)])], o);
      }
  }
  // A changed small trigger (few are) is tried against every collider.
  if (fewChanged)
    for (int t : small)
      if (changed_[size_t(t)])
        for (int o = 0; o < int(placed_.size()); ++o) test(t, o);
}

PhysicsWorld::Grid PhysicsWorld::binTriggers(bool fewChanged, float cellSize) {
  // With few triggers on the move only the unchanged ones are met through the cells: the same
  // ones as in the pass before keep their cells.
  for (auto* list : {&gridded_, &griddedNow_})
    if (list->capacity() < colliders_.capacity()) list->reserve(colliders_.capacity());
  griddedNow_.clear();
  for (int t : smallTriggers_)
    if (!fewChanged || !changed_[size_t(t)]) griddedNow_.push_back({placed_[size_t(t)].collider, placed_[size_t(t)].collider->placed_.stamp});
  // The binned triggers' places in this pass, by their slots in gridded_.
  if (griddedAt_.capacity() < colliders_.capacity()) griddedAt_.reserve(colliders_.capacity());
  griddedAt_.clear();
  for (const auto& entry : griddedNow_) griddedAt_.push_back(entry.first->overlapIndex_);
  if (fewChanged && gridKept_ && griddedNow_ == gridded_ && gridCellSize_ == cellSize) return grid_;
  gridded_.swap(griddedNow_);
  gridKept_ = fewChanged;
  gridCellSize_ = cellSize;
  Grid grid;
  grid.cell = cellSize;
  if (gridded_.empty()) return grid_ = grid;
  Bounds area = gridded_.front().first->placed_.bounds;
  for (const auto& entry : gridded_) {
    area.min = glm::min(area.min, entry.first->placed_.bounds.min);
    area.max = glm::max(area.max, entry.first->placed_.bounds.max);
  }
  grid.origin = {area.min.x, area.min.z};
  // Its cells grown until it has at most kMaxGridCells.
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
  cellEntries_.reserve(smallTriggers_.size() * size_t(kMaxCellsPerTrigger));
  cellStart_.assign(size_t(grid.nx) * size_t(grid.nz) + 1, 0);
  auto eachCell = [&](const Collider* t, auto visit) {
    int x0, x1, z0, z1;
    if (!grid.range(t->placed_.bounds, x0, x1, z0, z1)) return;
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) visit(size_t(z) * size_t(grid.nx) + size_t(x));
  };
  for (const auto& entry : gridded_) eachCell(entry.first, [&](size_t cell) { ++cellStart_[cell + 1]; });
  for (size_t i = 1; i < cellStart_.size(); ++i) cellStart_[i] += cellStart_[i - 1];
  cellEntries_.resize(size_t(cellStart_.back()));
  cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t k = 0; k < gridded_.size(); ++k)
    eachCell(gridded_[k].first, [&](size_t cell) { cellEntries_[size_t(cellFill_[cell]++)] = int(k); });
  return grid_ = grid;
}

void PhysicsWorld::moveBodies(float seconds) {
  if (bodies_.empty()) return;
  // Once per step, for all the falling bodies (kinematic ones never read them).
  if (std::any_of(bodies_.begin(), bodies_.end(), [](const RigidBody* b) { return !b->isKinematic(); })) {
    gatherSolids();
    solidsPolled_ = true;
  }
  const uint64_t version = structureVersion();
  // Parents first: a child's world pose is set after its parent's has moved it. The key keeps
  // the bodies' order within a depth (a stable sort would want a buffer of its own). Only a
  // falling body's step gives it a pose to set, and no step moves another's parents.
  std::vector<std::pair<int64_t, RigidBody*>>& byDepth = byDepth_;
  byDepth.clear();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    RigidBody* body = bodies_[i];
    if (body->isKinematic() && seconds > 0.0f && !body->gameObject().destroyPending()) {
      body->followTransform(seconds);
      continue;
    }
    body->advance(*this, seconds, version);
    if (!body->hasNextPose_) continue;
    int64_t depth = 0;
    for (const GameObject* o = body->gameObject().parent(); o; o = o->parent()) ++depth;
    byDepth.push_back({(depth << 32) | int64_t(i), body});
  }
  std::sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [key, body] : byDepth) {
    // A body with children may carry other bodies' colliders along.
    if (!body->gameObject().children().empty()) bodiesCarried_ = true;
    body->applyPose(*this);
  }
}

void PhysicsWorld::objectChanged(GameObject& object) {
  // Where many of them move, looking at every still costs less than finding each one heard of.
  if (heardAll_) return;
  if (heard_.size() < heardRoom_) heard_.push_back(&object);
  else heardAll_ = true;
}

void PhysicsWorld::refreshCandidates() {
  const uint64_t version = structureVersion();
  if (candidatesValid_ && candidatesVersion_ == version) return;
  // Room for every collider, made when the world grows, so that a car that comes into the world
  // in play allocates nothing here.
  const size_t room = colliders_.capacity();
  if (candidates_.capacity() < room) candidates_.reserve(room);
  if (bodied_.capacity() < room) bodied_.reserve(room);
  if (stills_.capacity() < room) stills_.reserve(room);
  if (stillsByObject_.capacity() < room) stillsByObject_.reserve(room);
  if (heard_.capacity() < room) heard_.reserve(room);
  candidates_.clear();
  bodied_.clear();
  if (heardStills_.capacity() < room) heardStills_.reserve(room);
  stills_.clear();
  stillsByObject_.clear();
  heardStills_.clear();
  for (Collider* c : colliders_) {
    const Candidate k{c, c->bodyAt(version)};
    candidates_.push_back(k);
    if (k.body) {
      c->stillIndex_ = ~uint32_t(0);
      c->moverIndex_ = uint32_t(bodied_.size());
      bodied_.push_back(k);
    } else {
      c->moverIndex_ = ~uint32_t(0);
      c->stillIndex_ = uint32_t(stills_.size());
      stillsByObject_.push_back({&c->gameObject(), c->stillIndex_});
      stills_.push_back({c});
    }
  }
  std::sort(stillsByObject_.begin(), stillsByObject_.end());
  // The movers' watches, one per place in bodied_ for each that may come, made when the world grows.
  while (moverWatches_.size() < room) moverWatches_.emplace_back(this, uint32_t(moverWatches_.size()));
  for (auto* list : {&nextOnObject_, &firstOnObject_}) {
    if (list->capacity() < room) list->reserve(room);
    list->assign(bodied_.size(), ~uint32_t(0));
  }
  if (moverSlot_.capacity() < room) moverSlot_.reserve(room);
  if (moverHeard_.capacity() < room) moverHeard_.reserve(room);
  if (heardMovers_.capacity() < room) heardMovers_.reserve(room);
  moverHeard_.assign(bodied_.size(), 0);
  heardMovers_.clear();
  // Colliders of one object are chained from the first, which its watch is named by.
  for (uint32_t i = 0; i < bodied_.size(); ++i) {
    if (firstOnObject_[i] != ~uint32_t(0)) continue;
    firstOnObject_[i] = i;
    uint32_t last = i;
    for (uint32_t j = i + 1; j < bodied_.size(); ++j)
      if (&bodied_[j].collider->gameObject() == &bodied_[i].collider->gameObject()) {
        firstOnObject_[j] = i;
        nextOnObject_[last] = j;
        last = j;
      }
  }
  moversKept_ = false;
  heardRoom_ = std::min(heard_.capacity(), stills_.size() / 8 + 4);
  heard_.clear();
  stillsToPass_.clear();  // the stills are new: the next pass places every collider
  if (stillsToPass_.capacity() < room) stillsToPass_.reserve(room);
  heardAll_ = staticsStale_ = membersChanged_ = true;
  candidatesVersion_ = version;
  candidatesValid_ = true;
}

void PhysicsWorld::figuresChanged(const Collider& collider) {
  // Found anew, the stills are all looked at, and so are the movers.
  const uint32_t at = collider.stillIndex_;
  if (at < stills_.size() && stills_[at].collider == &collider) {
    if (!heardAll_) hear(at);
  } else if (collider.moverIndex_ < bodied_.size() && bodied_[collider.moverIndex_].collider == &collider) {
    heardMover(collider.moverIndex_);
  }
}

void PhysicsWorld::partChanged(const Collider& collider) {
  figuresChanged(collider);
  if (collider.stillIndex_ >= stills_.size() || stills_[collider.stillIndex_].collider != &collider) moversKept_ = false;
}

void PhysicsWorld::sweepStills() {
  refreshCandidates();
  const bool all = heardAll_;
  if (!all)
    for (const GameObject* object : heard_) {
      auto at = std::lower_bound(stillsByObject_.begin(), stillsByObject_.end(), std::pair<const GameObject*, uint32_t>{object, 0});
      for (; at != stillsByObject_.end() && at->first == object; ++at) hear(at->second);
    }
  heard_.clear();
  if (all) {
    for (Still& s : stills_) lookAt(s);
  } else {
    // Looked at in the order they were heard of: what comes of it does not depend on the order.
    for (uint32_t i : heardStills_) lookAt(stills_[i]);
  }
  for (uint32_t i : heardStills_) stills_[i].heard = false;
  heardStills_.clear();
  heardAll_ = false;
}

void PhysicsWorld::lookAt(Still& s) {
  Collider& c = *s.collider;
  const uint64_t stamp = c.placed().stamp;
  GameObject& object = c.gameObject();
  object.watchNextChange(*this);
  const bool gone = object.destroyPending();
  if (stamp == s.stamp && c.isTrigger() == s.trigger && gone == s.gone) return;
  s.stamp = stamp;
  s.trigger = c.isTrigger();
  s.gone = gone;
  staticsStale_ = true;
  if (!s.toPass) {
    s.toPass = true;
    stillsToPass_.push_back(uint32_t(&s - stills_.data()));
  }
}

void PhysicsWorld::ensureSolids() {
  if (solidsStep_ != stepCount_) gatherSolids();
}

void PhysicsWorld::gatherSolids() {
  solidsStep_ = stepCount_;
  // Room for every collider, made when the world grows, so that a car that comes into the world
  // in play allocates nothing here.
  const size_t room = colliders_.capacity();
  if (statics_.capacity() < room) statics_.reserve(room);
  if (staticKeys_.capacity() < room) staticKeys_.reserve(room);
  if (nearMovers_.size() < room) nearMovers_.resize(room);
  sweepStills();
  if (staticsStale_) fileStatics();
  // Room for every collider in each list, so the places are written, not pushed.
  if (movers_.size() < room) {
    movers_.resize(room);
    moverKeys_.resize(room, SolidKey{nullptr, 0, nullptr});
    moverBoxes_.resize(room);
  }
  if (!moversKept_) return listMovers();
  for (uint32_t i : heardMovers_) {
    moverHeard_[i] = 0;
    if (!moversKept_) continue;
    const Candidate& k = bodied_[i];
    const Collider& c = *k.collider;
    // Not a mover (a trigger or one on a falling body, sharing a mover's object): none yet, as
    // becoming one makes the list anew.
    if (moverSlot_[i] < 0) continue;
    // One that is to be destroyed leaves the list: it is made anew.
    if (c.isTrigger() || !k.body->isKinematic() || c.gameObject().destroyPending()) {
      moversKept_ = false;
      continue;
    }
    putMover(size_t(moverSlot_[i]), k);
    c.gameObject().watchNextChange(moverWatches_[firstOnObject_[i]]);
  }
  heardMovers_.clear();
  if (!moversKept_) listMovers();
}

void PhysicsWorld::listMovers() {
  moverSlot_.assign(bodied_.size(), -1);
  for (uint32_t i : heardMovers_) moverHeard_[i] = 0;
  heardMovers_.clear();
  size_t movers = 0;
  for (uint32_t i = 0; i < bodied_.size(); ++i) {
    const Candidate& k = bodied_[i];
    const Collider& c = *k.collider;
    if (c.isTrigger() || !k.body->isKinematic() || c.gameObject().destroyPending()) continue;
    moverSlot_[i] = int(movers);
    putMover(movers++, k);
    c.gameObject().watchNextChange(moverWatches_[firstOnObject_[i]]);
  }
  moverCount_ = movers;
  moversKept_ = true;
}

void PhysicsWorld::putMover(size_t slot, const Candidate& k) {
  const Collider& c = *k.collider;
  const uint64_t stamp = c.placed().stamp;
  SolidKey& key = moverKeys_[slot];
  const SolidKey now{&c, stamp, k.body};
  if (key == now) return;
  key = now;
  put(movers_[slot], c, k.body);
  // Few and all on the move: their flat bounds side by side are quicker to run through than cells.
  const Bounds& b = c.placed_.bounds;
  moverBoxes_[slot] = {b.min.x, b.min.z, b.max.x, b.max.z};
}

void PhysicsWorld::fileStatics() {
  staticsStale_ = false;
  size_t statics = 0;
  bool changed = false;
  for (const Still& s : stills_) {
    if (s.trigger || s.gone) continue;
    const Collider& c = *s.collider;
    if (statics < staticKeys_.size() && staticKeys_[statics] == SolidKey{&c, s.stamp, nullptr}) {
      ++statics;
      continue;
    }
    putSolid(statics_, staticKeys_, statics++, c, nullptr);
    changed = true;
  }
  changed = changed || statics != statics_.size();
  statics_.resize(statics);
  staticKeys_.resize(statics);
  if (changed) binStatics();
}

void PhysicsWorld::putSolid(std::vector<Solid>& list, std::vector<SolidKey>& keys, size_t at, const Collider& c, const RigidBody* owner) {
  const SolidKey key{&c, c.placed_.stamp, owner};
  if (at < keys.size()) {
    keys[at] = key;
  } else {
    keys.push_back(key);
    list.emplace_back();
  }
  put(list[at], c, owner);
}

void PhysicsWorld::put(Solid& solid, const Collider& c, const RigidBody* owner) {
  const Collider::Placed& p = c.placed_;
  solid.bounds = p.bounds;
  solid.shape = p.shape;
  solid.owner = owner;
  solid.collider = &c;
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
  const glm::vec4* boxes = moverBoxes_.data();
  const size_t movers = moverCount_;
  int* near = nearMovers_.data();
  size_t found = 0;
  for (size_t m = 0; m < movers; ++m) {
    const glm::vec4& box = boxes[m];
    if (box.x <= area.max.x && area.min.x <= box.z && box.y <= area.max.z && area.min.z <= box.w) near[found++] = int(m);
  }
  // Both lists are in the order of entry: merged by it, they give the order of a walk over all.
  size_t a = 0, b = 0;
  while (a < nearStatics_.size() || b < found) {
    const Solid* still = a < nearStatics_.size() ? &statics_[size_t(nearStatics_[a])] : nullptr;
    const Solid* moving = b < found ? &movers_[size_t(near[b])] : nullptr;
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
