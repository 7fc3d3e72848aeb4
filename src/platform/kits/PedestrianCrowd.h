#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/kits/MovingPointGrid.h"
#include "platform/kits/RoadGraph.h"
#include "platform/physics/CellGrid.h"

namespace platform {

class GameObject;
class NavigationObstacle;

/// Where a vehicle stands this step, as walkers and drivers see it (x, z plane).
struct VehicleFootprint {
  glm::vec2 centre{0.0f};
  glm::vec2 forward{0.0f, 1.0f};  ///< unit
  glm::vec2 halfSize{0.9f, 2.2f};  ///< half the width, half the length; metres
  float speed = 0.0f;              ///< metres per second, along forward
  /// Whether a disc of `radius` at p touches the footprint grown by `margin`.
  bool touches(glm::vec2 p, float radius, float margin = 0.0f) const;
};

/// Whether p (x, z) may be in view of `eye`: within `sightDistance` and not well behind it.
bool maybeInSight(const GameObject& eye, glm::vec2 p, float sightDistance);

struct PedestrianSettings {
  float walkSpeed = 1.35f;      ///< metres per second
  float speedSpread = 0.25f;    ///< each walker's speed is off by up to this share
  float radius = 0.3f;          ///< metres
  float keepRight = 0.8f;       ///< metres right of the walk lane's line
  float personalSpace = 0.9f;   ///< metres between walkers' centres they keep
  float lookAhead = 2.5f;       ///< metres ahead that a navigation obstacle is steered round
  float crossingWait = 1.2f;    ///< seconds at least at a kerb before crossing
  float vehicleGap = 16.0f;     ///< metres: a vehicle this near a zebra keeps walkers at the kerb
  float knockSpeed = 2.5f;      ///< metres per second: a vehicle this fast knocks a walker down
  float downTime = 6.0f;        ///< seconds lying before getting up
  float stepBack = 1.2f;        ///< metres from a vehicle on the sidewalk that walkers keep
  float gatherFar = 150.0f;     ///< a walker this far from the focus, out of sight, moves nearer
  float gatherNear = 100.0f;    ///< ... to a corner at most this far
  float sightDistance = 120.0f;  ///< nothing farther is in sight (the fog)
  /// A walker out of sight and at least this far from the focus walks the plain way: straight
  /// on along his path, every `farStepEvery` steps, with no one to make room for.
  float farDistance = 40.0f;
  int farStepEvery = 5;
  /// Walkers nearer or in sight choose their way (steering, the kerb, knocks) every this many
  /// steps and go on as they were in between: under a tenth of a second, which nobody can tell.
  int chooseEvery = 4;
};

/// Walkers on the sidewalks and zebras of a road graph: each walks from corner to corner,
/// picks a way on at random (seeded), waits at the kerb until no vehicle is near the zebra,
/// keeps to the right, steers round navigation obstacles and round each other, steps back
/// from a vehicle on the sidewalk, and is knocked down by one that hits him, lying limp for a
/// while before he gets up and walks on. Moves its walkers' objects on the physics step; they
/// choose their way every PedestrianSettings::chooseEvery steps and keep it in between.
///
/// Walkers nobody can see, far from the focus, go the same ways with less care (see
/// PedestrianSettings::farDistance): they are not steered round others, not knocked down, and
/// move a few steps' worth at a time; in sight again, they go on from where they are.
class PedestrianCrowd : public Component {
 public:
  enum class State : uint8_t { Walking, Waiting, Down };
  struct Walker {
    GameObject* object = nullptr;
    glm::vec2 position{0.0f};
    glm::vec2 velocity{0.0f};
    int lane = -1;       ///< the walk lane he is on or about to cross
    bool forward = true;  ///< walking from the lane's fromNode to its toNode
    State state = State::Walking;
    float speed = 1.35f;
    float timer = 0.0f;  ///< seconds in the current wait or fall
    glm::vec2 fallAxis{1.0f, 0.0f};
    bool far = false;     ///< walking the plain way this step
    float unmoved = 0.0f;  ///< seconds gone by since he last moved, while far
    // Kept from step to step, so that a walker going on as he was works nothing out anew.
    glm::vec2 goal{0.0f};         // target() for goalLane and goalForward
    int goalLane = -1;
    bool goalForward = true;
    glm::vec2 facing{0.0f};       // the unit way he turns to face
    glm::vec2 facedVelocity{0.0f};  // his velocity when facing was last worked out
    glm::quat facingRotation{1, 0, 0, 0};  // his object's rotation facing that way
    bool settled = false;         // his object's rotation is the one his state wants
  };

  const RoadGraph* graph = nullptr;
  PedestrianSettings settings;
  uint32_t seed = 1;
  /// The vehicles of this step (their owner refreshes them); null: none.
  const std::vector<VehicleFootprint>* vehicles = nullptr;
  /// Steered round while enabled; the hero's among them.
  std::vector<const NavigationObstacle*> obstacles;
  /// Walkers are kept around it, moved only out of sight of `viewer` (or of the focus itself).
  const GameObject* focus = nullptr;
  const GameObject* viewer = nullptr;

  /// Puts a walker at a walk node (index), on his way along one of its lanes.
  void add(GameObject& object, int node);
  const std::vector<Walker>& walkers() const { return walkers_; }

  /// One step of `seconds` for every walker; the physics step calls it.
  void step(float seconds);

 protected:
  void onPhysicsStep() override;

 private:
  uint32_t nextRandom();
  glm::vec2 target(const Walker& w) const;
  /// target(w), worked out again only when his lane or way along it changed.
  glm::vec2 goal(Walker& w) const;
  void arrive(Walker& w);
  bool crossingClear(int lane) const;
  /// Where walker i wants to go: on towards his target when `seek`, round others and obstacles.
  glm::vec2 steer(size_t i, bool seek);
  void knock(Walker& w, const VehicleFootprint& v);
  /// Knocks down every walker near or in sight whom a fast vehicle touches.
  void knockDown();
  /// The same, between the steps that choose, for those within farDistance of the focus (or for
  /// all without one): where the player sees it, a hit knocks a walker down at once.
  void knockDownNearFocus();
  void fall(Walker& w, float seconds) const;
  /// Moves walkers far from the focus to corners near it; at first, anywhere near it.
  void gather(bool first);
  void moveTo(Walker& w, int node);
  /// Puts his object where he is and turns it towards where he goes; writes only what changed.
  void place(Walker& w, float seconds) const;
  /// Whether walker i may walk the plain way this step: out of sight, far from the focus.
  bool isFar(const Walker& w) const;
  /// The plain walk of `seconds`: on towards his target, waiting at a kerb as ever.
  void walkPlainly(Walker& w, float seconds);
  /// Never inside an obstacle, whatever the steering did.
  void keepOutOfObstacles(Walker& w) const;
  /// Bins the walkers and this step's vehicles, so each walker looks only at those near him.
  void fillCells();
  /// Walker i has moved: later looks round reach that much farther.
  void noteMoved(size_t i);
  /// The vehicles whose footprint, grown by `reach`, may hold p, in their order.
  const std::vector<int>& vehiclesNear(glm::vec2 p, float reach) const;

  std::vector<Walker> walkers_;
  struct ObstacleNow {
    glm::vec2 at;  // centre
    float radius;
  };
  std::vector<ObstacleNow> obstaclesNow_;  // this step's enabled obstacles, in their order
  /// A box round some discs: a place outside it is in none of them.
  struct ReachBox {
    glm::vec2 low{std::numeric_limits<float>::max()}, high{-std::numeric_limits<float>::max()};
    bool everywhere = false;  // a disc at no definite place or of no definite size was added
    void add(glm::vec2 centre, float reach);
    /// False only for a place definitely outside the box.
    bool mayHold(glm::vec2 p) const {
      return everywhere || !(p.x < low.x || p.x > high.x || p.y < low.y || p.y > high.y);
    }
  };
  ReachBox obstaclesReach_;  // round this step's obstacles, grown by a walker's radius
  MovingPointGrid walkerCells_;  // kept from step to step: few walkers change cells
  CellGrid vehicleCells_;
  std::vector<glm::vec2> binnedAt_;  // each walker's place when binned this step
  float drift_ = 0;         // the farthest a walker has gone from his binned place this step
  float vehicleReach_ = 0;  // the largest half width plus half length of this step's vehicles
  bool cellsMade_ = false;
  mutable std::vector<int> nearWalkers_, nearVehicles_;
  std::vector<int> fastNearFocus_;  // this step's fast vehicles near the focus
  glm::vec2 focusAt_{0.0f}, eyeAt_{0.0f}, eyeFacing_{0.0f, 1.0f};  // this step's
  uint64_t steps_ = 0;
  uint32_t rng_ = 0;
  float gatherTimer_ = 0;
  bool gathered_ = false;
};

}  // namespace platform
