#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CellGrid.h"
#include "platform/physics/Collider.h"

namespace platform {

class RigidBody;

/// The engine's physics: moves the non-kinematic rigid bodies, then finds what overlaps every
/// trigger collider and raises enter, stay and exit on the components of the trigger's object.
///
/// - A trigger sees every collider in the world (triggers too) except those of its own object.
/// - Per step, triggers go in the order they first entered the world; for each, enters, then
///   stays, then exits, each in the order the other colliders first entered the world.
/// - A collider that leaves the world (disabled, object inactive or destroyed) is dropped from
///   every overlap set silently; a handler that disables one stops its further events at once.
/// - Broad phase: a uniform grid over x and z of the triggers' bounds (cells of `cellSize`,
///   grown when the triggers spread far); triggers larger than `kMaxCellsPerTrigger` cells are
///   tested against every collider.
///
/// One per engine, made on first use: `PhysicsWorld::of(engine)`.
class PhysicsWorld : public EngineSystem, private GameObject::ChangeWatcher {
 public:
  static constexpr int kMaxCellsPerTrigger = 64;

  static PhysicsWorld& of(Engine& engine);

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< units per second squared
  bool hasGround = true;                  ///< a plane at y = groundHeight under everything
  float groundHeight = 0.0f;
  float cellSize = 4.0f;                  ///< broad-phase grid, world units
  float friction = 0.6f;

  void physicsStep(Engine& engine) override;
  /// One step of `seconds`: motion, then trigger events.
  void step(float seconds);

  size_t colliderCount() const { return colliders_.size(); }
  /// Colliders the world keeps track of: those in it, however many came and went before.
  size_t trackedColliders() const { return bySerial_.size(); }

  /// What a moving box (a vehicle) runs into: the solid colliders that do not move with physics
  /// (static, or on a kinematic body) whose shape overlaps `box`, each with the push that takes
  /// the box out of it. Colliders on `ignore` and its descendants are left out. Shapes are taken
  /// as placed at the first query or motion of the current step; a sphere or capsule counts as
  /// the box around it. Appends to `out`, in no particular order.
  struct BoxContact {
    const Collider* collider;
    glm::vec3 normal;  ///< out of the collider, toward the box
    float depth;       ///< > 0
  };
  void overlapSolidsWithBox(const WorldShape& box, const GameObject* ignore, std::vector<BoxContact>& out);

  // Called by the components as they enter and leave the world.
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(RigidBody& body);
  void remove(RigidBody& body);

 private:
  struct Event {
    // QuietStays: the stays of a trigger no component of which had a stay handler as they were
    // found, `count` of them from `other` on in quietStays_; KeptStays: such stays, one of each
    // member of the trigger's set, which stood as it was. Dropped: not an event, a collider
    // taken out of a set silently.
    enum Kind : uint8_t { Enter, Stay, Exit, QuietStays, KeptStays, Dropped };
    uint64_t trigger;
    uint64_t other;
    Kind kind;
    uint32_t count = 0;
  };

  friend class RigidBody;
  friend class Collider;
  struct Solid {
    Bounds bounds;
    WorldShape shape;
    const RigidBody* owner;
    const Collider* collider;
  };
  /// What a solid was copied from: the collider, its placement's stamp and its body.
  struct SolidKey {
    const Collider* collider;
    uint64_t stamp;
    const RigidBody* owner;
    bool operator==(const SolidKey&) const = default;
  };
  /// A collider of the world with its rigid body, as found for the engine's structure version.
  struct Candidate {
    Collider* collider;
    const RigidBody* body;
  };

  void objectChanged(GameObject& object) override;
  /// The colliders in the world with their bodies, found anew when the structure changes or a
  /// collider comes or goes.
  void refreshCandidates();
  /// Places anew the colliders with no body whose object or own figures told of a change; the
  /// others stand as they were.
  void sweepStills();
  void moveBodies(float seconds);
  /// The solid (non-trigger) colliders that do not move with physics (no rigid body, or a
  /// kinematic one), placed as they are at the start of the step.
  void gatherSolids();
  /// Gathers them once per step for the queries.
  void ensureSolids();
  /// Files the solids with no body from the stills as they were last placed.
  void fileStatics();
  /// Bins the solids with no body anew.
  void binStatics();
  /// Calls visit on each solid whose bounds may meet `area`, in the order of entry.
  template <class Visit>
  void eachSolidNear(const Bounds& area, Visit visit) const;
  /// Those of them whose bounds meet `area`, `except`'s own left out.
  void solidShapesIn(const Bounds& area, const RigidBody* except, std::vector<WorldShape>& out) const;
  /// Cells of a grid over x and z (the city is flat) from `origin` with square cells.
  struct Grid {
    glm::vec2 origin{0.0f};
    float cell = 1.0f;
    int nx = 0, nz = 0;
    /// Cells that b covers; in double, as far-off bounds give counts no integer holds.
    double span(const Bounds& b) const {
      const double c = cell;
      return (std::floor(b.max.x / c) - std::floor(b.min.x / c) + 1.0) * (std::floor(b.max.z / c) - std::floor(b.min.z / c) + 1.0);
    }
    int index(float v, float o, int n) const { return int(std::clamp(std::floor((v - o) / cell), 0.0f, float(n - 1))); }
    /// The cells that b meets, as x0, x1, z0, z1; false when it misses the grid.
    bool range(const Bounds& b, int& x0, int& x1, int& z0, int& z1) const {
      if (nx == 0 || nz == 0) return false;  // no cells: nothing binned
      const float maxX = origin.x + float(nx) * cell, maxZ = origin.y + float(nz) * cell;
      if (b.max.x < origin.x || b.max.z < origin.y || b.min.x > maxX || b.min.z > maxZ) return false;
      x0 = index(b.min.x, origin.x, nx), x1 = index(b.max.x, origin.x, nx);
      z0 = index(b.min.z, origin.y, nz), z1 = index(b.max.z, origin.y, nz);
      return true;
    }
  };
  /// Places the colliders, finds what overlaps each trigger now, replaces the sets with it and
  /// writes the step's events.
  void findOverlaps();
  /// Marks what changed since the last pass when the same colliders, each with the same part,
  /// stand in this one; false when the colliders must be placed anew.
  bool keepPlacings(uint64_t pass);
  /// Places every collider for the pass and marks what changed since the one before.
  void placeAll(uint64_t pass);
  /// Fills hits_ for each trigger of the pass.
  void testPairs();
  void forgetStillsToPass();
  /// The small triggers' cells, binned anew unless they are the same as in the pass before.
  Grid binTriggers(bool fewChanged, float cellSize);
  struct Member {
    uint64_t serial;
    Collider* collider;  // in the world while in a set: one that leaves is taken out of them
  };
  /// The trigger's new set in nextMembers_, from the set `before` and the `hits` tested in this
  /// pass (places in placed_), keeping the unchanged others of `before` when `keep`; adds the
  /// trigger's enters, stays and exits to events_.
  /// Whether the set changed.
  bool mergeSet(const Collider& trigger, std::span<const Member> before, const std::vector<int>& hits, bool keep, uint64_t pass);
  /// Visits each member of `before` and each hit, in serial order, with what became of it.
  template <class Visit>
  void walkSet(std::span<const Member> before, const std::vector<int>& hits, bool keep, uint64_t pass, Visit visit) const;
  void raise(const Event& e);
  /// The stays of a KeptStays block written out, as a QuietStays block.
  void writeOut(Event& block);
  /// For an unchanged trigger in a pass that kept its places: when no changed collider enters
  /// or leaves it and it has no stay handler, adds its stays as a KeptStays block.
  bool keptQuietly(const Collider& trigger, std::span<const Member> before, const std::vector<int>& hits);
  bool raising_ = false;  // the step's events are being raised
  /// Whether a component of the trigger's object may have a stay handler of its own.
  bool anyMayHandleStay(uint64_t trigger) const;
  bool anyMayHandleStay(const Collider& trigger) const;
  uint64_t structureVersion() const;
  Collider* bySerial(uint64_t serial) const;

  const Engine* engine_ = nullptr;  // the colliders', known from the first to enter
  uint64_t eventsVersion_ = 0;      // the engine's structure version as this step's events were made
  uint64_t nextSerial_ = 1;
  std::vector<Collider*> colliders_;  // in the world, in order of first entry
  std::unordered_map<uint64_t, Collider*> bySerial_;  // those in the world only, so it never grows with reloads
  std::vector<RigidBody*> bodies_;
  struct OverlapSet {
    Collider* trigger = nullptr;
    std::vector<Member> others;  // by serial
  };
  std::unordered_map<uint64_t, OverlapSet> overlaps_;  // trigger's serial -> what overlaps it
  // Map entries of colliders that left the world, kept for the next to enter: traffic that
  // leaves the road and comes back, door handles that pass, cost no allocation.
  std::vector<decltype(bySerial_)::node_type> spareSerials_;
  std::vector<decltype(overlaps_)::node_type> spareSets_;
  /// The trigger's set, made from a spare entry when it has none.
  OverlapSet& setOf(Collider& trigger);
  void dropSet(uint64_t trigger);
  void provideSets(size_t triggers);

  // Scratch of step, kept to spare allocations.
  std::vector<std::pair<uint64_t, int>> triggerOrder_;  // serial, place in placed_ or -1
  std::vector<Member> nextMembers_;
  std::vector<Event> events_, stays_, exits_;
  std::vector<uint64_t> quietStays_;  // the others of the quiet stays' blocks

  // Scratch of findOverlaps, kept to spare allocations.
  struct Placed {
    Collider* collider;
    const Collider::Placed* at;  // the collider's own, placed once per step: no copy
    const WorldShape& shape() const { return at->shape; }
    const Bounds& bounds() const { return at->bounds; }
  };
  std::vector<Placed> placed_;
  std::vector<int> cellStart_, cellFill_;
  std::vector<int> cellEntries_;  // slots in gridded_
  std::vector<int> griddedAt_;     // per slot in gridded_: its place in placed_ in this pass
  // The small triggers binned in the cells, with their stamps: while the same stand still,
  // the cells are kept.
  std::vector<std::pair<Collider*, uint64_t>> gridded_, griddedNow_;
  Grid grid_;
  float gridCellSize_ = 0.0f;
  bool gridKept_ = false;
  std::vector<int> smallTriggers_, largeTriggers_;
  std::vector<Bounds> largeHeld_;  // per large trigger: the region it plainly holds
  std::vector<int> triggerPlaces_;  // places in placed_ of the triggers, in order
  std::vector<int> changesSince_;
  // The pass's places are kept for the next: every collider in the world is in it.
  bool placingsKept_ = false;
  bool membersChanged_ = true;  // colliders came or went, or the stills were found anew
  std::vector<int> triggerSlot_;  // per place in placed_: the trigger's slot in hits_, or -1
  std::vector<std::vector<int>> hits_;  // per trigger: places in placed_ of what it overlaps
  std::vector<int> lastTested_;  // per trigger: the place last tested against it
  std::vector<char> changed_;    // per place in placed_: placed anew, or new to the pass, since the pass before
  std::vector<int> changedList_;  // the places in placed_ that changed
  uint64_t overlapPass_ = 0;
  // The solids as gathered for this step: those with no body, binned in cells that are made
  // anew only when one of them moves, comes or goes; and those on kinematic bodies.
  // The movers' lists hold room for every collider; the first moverCount_ are this step's.
  std::vector<Solid> statics_, movers_;
  std::vector<SolidKey> staticKeys_, moverKeys_;
  size_t moverCount_ = 0;
  /// Keys the statics' list's place `at` (growing the lists to it) and puts the collider there.
  static void putSolid(std::vector<Solid>& list, std::vector<SolidKey>& keys, size_t at, const Collider& c, const RigidBody* owner);
  /// Copies the collider's placement into `solid`.
  static void put(Solid& solid, const Collider& c, const RigidBody* owner);
  bool solidsPolled_ = false;    // the falling bodies' gather of this step placed the solids
  bool bodiesCarried_ = false;   // a body of this step moved children along
  // Every collider in the world with its body, found anew when the structure changes or a
  // collider comes or goes.
  std::vector<Candidate> candidates_;
  uint64_t candidatesVersion_ = 0;
  bool candidatesValid_ = false;
  std::vector<Candidate> bodied_;  // those of them with a body
  // Those with no body, with what they were last filed among the solids with.
  struct Still {
    Collider* collider;
    uint64_t stamp = 0;
    bool trigger = false;
    bool gone = false;   // its object to be destroyed
    bool heard = false;  // in heardStills_
    bool toPass = false; // in stillsToPass_
  };
  std::vector<Still> stills_;
  // The movers (solid colliders on kinematic bodies) are watched as the stills are: while the
  // same ones stand in the list, a gather looks again only at those whose object or figures
  // told of a change. Each object is watched through the watch of its first collider in bodied_.
  struct MoverWatch final : GameObject::ChangeWatcher {
    PhysicsWorld* world;
    uint32_t at;  // in bodied_
    MoverWatch(PhysicsWorld* w, uint32_t i) : world(w), at(i) {}
    void objectChanged(GameObject&) override { world->heardMover(at); }
  };
  /// Never shrinks nor moves: an object may still be told to tell one that is no longer its
  /// collider's, which only makes the world look again.
  std::deque<MoverWatch> moverWatches_;
  std::vector<int> moverSlot_;         // per place in bodied_: its place among the movers, or -1
  std::vector<uint32_t> nextOnObject_;  // per place in bodied_: the next one of its object, or ~0
  std::vector<uint32_t> firstOnObject_;  // per place in bodied_: the first one of its object
  std::vector<char> moverHeard_;       // per place in bodied_: in heardMovers_
  std::vector<uint32_t> heardMovers_;  // places in bodied_ told of a change since the last gather
  bool moversKept_ = false;            // the movers' list stands for the same colliders
  void heardMover(uint32_t at) {
    if (!moversKept_ || at >= moverHeard_.size()) return;
    for (uint32_t i = firstOnObject_[at]; i != ~uint32_t(0); i = nextOnObject_[i])
      if (!moverHeard_[i]) moverHeard_[i] = 1, heardMovers_.push_back(i);
  }
  /// Makes the movers' list from every collider on a body, each watched from now on.
  void listMovers();
  /// Puts the mover at `slot` in the list as it is placed now.
  void putMover(size_t slot, const Candidate& k);
  std::vector<std::pair<const GameObject*, uint32_t>> stillsByObject_;  // place in stills_, by object
  std::vector<const GameObject*> heard_;  // objects that told of a change since the last sweep
  size_t heardRoom_ = 0;                  // the most kept in it
  bool heardAll_ = true;                  // more told than heard_ holds, or new stills: each is looked at
  std::vector<uint32_t> heardStills_;     // stills told of a change since the last sweep, by their place
  bool staticsStale_ = true;              // a still changed since the solids were last filed
  std::vector<uint32_t> stillsToPass_;    // stills placed otherwise since the last trigger pass
  /// A collider's figures changed: it is looked at again in the next gather.
  void figuresChanged(const Collider& collider);
  /// A collider became a trigger or a solid: it is looked at again in the next gather, and a
  /// mover's list is made anew.
  void partChanged(const Collider& collider);
  /// A body became kinematic or not: the movers are found anew.
  void kinematicChanged() { moversKept_ = false; }
  void hear(uint32_t still) {
    Still& s = stills_[still];
    if (s.heard) return;
    s.heard = true;
    heardStills_.push_back(still);
  }
  /// Places the still anew where it changed, and notes what changed of it.
  void lookAt(Still& s);
  CellGrid staticCells_;
  mutable std::vector<int> nearStatics_;
  mutable std::vector<int> nearMovers_;  // room for every collider: a query writes its first places
  std::vector<glm::vec4> moverBoxes_;  // the movers' bounds over x and z: min x, min z, max x, max z
  std::vector<std::pair<int64_t, RigidBody*>> byDepth_;
  uint64_t stepCount_ = 0;
  uint64_t solidsStep_ = ~uint64_t(0);  // the step the solids were gathered in; none yet
};

}  // namespace platform
