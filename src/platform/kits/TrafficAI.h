#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/kits/JunctionControl.h"
#include "platform/kits/PedestrianCrowd.h"
#include "platform/kits/RoadGraph.h"

namespace platform {

class CarVisual;
class GameObject;
class TrafficAgent;
class VehicleController;

/// How AI traffic drives. Car following is the Intelligent Driver Model; distances in metres,
/// speeds in metres per second, accelerations in metres per second squared.
struct TrafficSettings {
  float desiredSpeed = 12.5f;     ///< on a street's lanes (45 km/h)
  float turnSpeed = 6.0f;         ///< through a junction's turns
  float uTurnSpeed = 3.5f;        ///< turning back at a dead end
  float timeHeadway = 1.2f;       ///< seconds to the vehicle ahead
  float minGap = 2.0f;            ///< bumper to bumper when standing
  float acceleration = 1.4f;      ///< a
  float comfortableBraking = 2.0f;  ///< b
  float maxBraking = 9.0f;        ///< the most any vehicle brakes, in an emergency
  float lookAhead = 50.0f;        ///< of its path, searched for whatever it must stop for
  float requestDistance = 14.0f;  ///< front to stop line when a vehicle asks a junction
  float indicateDistance = 30.0f;  ///< before a turn, indicators on
  float passAfter = 2.5f;         ///< seconds stuck behind a standing obstacle before going round
  float passClearance = 60.0f;    ///< the oncoming lane must be clear this far to go round
  float yieldDistance = 30.0f;    ///< a vehicle to yield to this near behind: pull over and stop
  // Keeping a steady number around the focus, never in sight of the camera.
  float spawnNear = 70.0f;        ///< nearest spawn to the focus
  float spawnFar = 170.0f;        ///< farthest spawn
  float despawnFar = 220.0f;      ///< beyond this from the focus a vehicle goes
  float sightDistance = 120.0f;   ///< nothing farther is in sight (the fog)
  // Level of detail. Near the focus a vehicle with a controller drives on its vehicle model
  // (steering, contacts); farther out, in the fog (which starts at 60 m), it is moved along its
  // lanes directly, keeping its gap the same way, and its controller rests: there the two look
  // alike, and a car closing on the player at both top speeds still has over a second on its
  // model before they can touch. Place, heading and speed carry over both ways.
  float modelRadius = 60.0f;      ///< from the focus: within it, on the vehicle model
  float modelMargin = 10.0f;      ///< off the model only beyond modelRadius + modelMargin: no flip-flopping at the edge
  /// With a viewer: out of its view, a vehicle keeps its model only this near the focus. Coming
  /// into view it takes it again; it leaves it only unseenAngleMargin farther round and
  /// modelMargin farther out.
  float unseenModelRadius = 30.0f;
  /// Degrees off the viewer's facing, seen from its eye, beyond which a vehicle is out of its
  /// view: the picture spans under 55 to either side, and the camera turns little in a step.
  float unseenAngle = 70.0f;
  float unseenAngleMargin = 10.0f;
  /// Metres behind the viewer's eye, along its facing, beyond which nothing shows even as the
  /// camera swings round: there a resting vehicle's object moves only when it looks.
  float behindViewer = 15.0f;
  /// Seconds between a resting vehicle's looks ahead; in between it rolls on with the
  /// acceleration it chose, never beyond the room it saw. Beyond sightDistance, or behindViewer
  /// behind the viewer, its object moves only when it looks. A vehicle standing this long looks
  /// as seldom, near or far.
  float restingLookEvery = 0.12f;
  /// Seconds between the looks of a resting vehicle beyond farLookFrom from the focus, deep in
  /// the fog, where nobody can tell when a driver makes up his mind. Beyond sightDistance, where
  /// nobody sees it and nothing on its model is near, it is also stepped only when it looks,
  /// over the whole time since its last step. 0: as near ones are.
  float farLookEvery = 0.24f;
  float farLookFrom = 75.0f;
};

/// Something AI traffic stops for and does not drive: the hero on foot, the player's car, a
/// car left standing, the motorcade (which `yieldTo` marks: traffic pulls over for it and lets
/// it have the junctions).
struct TrafficObstacle {
  GameObject* object = nullptr;
  glm::vec2 halfSize{0.3f, 0.3f};  ///< half the width, half the length; metres
  bool yieldTo = false;
};

/// AI traffic on a road graph: vehicles that follow their lanes at sensible speeds, keep their
/// distance (IDM), stop for vehicles, obstacles and walkers ahead, take their turn at junctions
/// through a JunctionControl, indicate before they turn, go round a vehicle left standing in
/// their lane, pull over for a vehicle they yield to, and keep their number around a focus by
/// appearing and going out of sight. Runs on the physics step; allocates nothing once started.
///
/// A vehicle with a VehicleController and a TrafficAgent is driven through the controller's
/// pedals and steering at control status 2 (the AI sets it when it puts the vehicle on the
/// road); once anyone else sets another status (the player boards it, or leaves it standing),
/// the AI lets it go for good and treats it as a standing obstacle. A vehicle without them, and
/// one far from the focus or out of the viewer's view (see TrafficSettings::modelRadius,
/// unseenModelRadius and unseenAngle), is moved along its lane directly.
class TrafficAI : public Component {
 public:
  enum class Kind : uint8_t { Car, Bike };
  struct Vehicle {
    GameObject* object = nullptr;
    CarVisual* visual = nullptr;  ///< shows its indicators, when it has one
    VehicleController* controller = nullptr;  ///< drives it at control status 2, when it has one
    TrafficAgent* agent = nullptr;
    bool handedOver = false;  ///< its control status left 2: no longer the AI's
    Kind kind = Kind::Car;
    glm::vec2 halfSize{0.9f, 2.2f};
    bool active = false;      ///< on the road now
    std::array<int, 3> plan{-1, -1, -1};  ///< the lane it is on and the two it takes next
    float s = 0;              ///< metres along plan[0], its centre
    float speed = 0;
    float side = 0;           ///< metres left of its lane: going round something
    float sideTarget = 0;     ///< where it goes over to; a controller-driven one's `side` is measured
    bool passing = false;     ///< going round a standing obstacle
    bool clearing = false;    ///< out of a junction's turn, its tail still in the box
    float yaw = 0;            ///< radians, 0 facing +z
    glm::vec2 heading{0, 1};  ///< the unit vector of `yaw`
    bool resting = false;     ///< far from the focus: looks ahead every few steps; its controller, if any, rests
    float room = 1e9f;        ///< metres it may still roll before it looks ahead again
    float acceleration = 0;   ///< what it chose when it last looked
    bool looked = false;      ///< looked ahead in this step
    float sinceLook = 0;      ///< seconds since it last looked ahead
    float unrolled = 0;       ///< seconds it has not been rolled on for, far out between its looks
    // Left far out (leaveFar) until this step, while the focus travels less than farSlack: each
    // step before then would leave it again, so it is passed over at once.
    uint64_t farUntil = 0;
    double farSlack = 0;
    float objectYaw = 0;      ///< the yaw its object was last turned to by the AI
    // Where the AI last posed it along its lane, to spare posing a standing one again.
    int posedLane = -1;
    uint32_t stretch = 0;     ///< of its lane, where it was last placed: where finding its next place starts
    float posedS = 0, posedSide = 0, posedYaw = 0, posedWant = 0;
    glm::vec2 posedDir{0.0f};
    int indicator = 0;        ///< -1 left, 1 right, 0 none; kNoIndicator until its visual is told
    float stillFor = 0;       ///< seconds standing
    float stuckFor = 0;       ///< seconds standing behind a standing obstacle
    bool stoppedByObstacle = false;  ///< stands for what is not traffic (hero, player, motorcade), maybe through others
    glm::vec2 position{0.0f};
    mutable std::array<uint32_t, 3> seenFrom{};  ///< where lookAhead's search along each lane's box began last
  };

  const RoadGraph* graph = nullptr;
  TrafficSettings settings;
  JunctionControlSettings junctionSettings;
  uint32_t seed = 1;
  const PedestrianCrowd* crowd = nullptr;
  std::vector<TrafficObstacle> obstacles;
  /// The vehicles are kept around it; null: they stay where they are put.
  const GameObject* focus = nullptr;
  /// Whose view they must not appear or vanish in; null or switched off: the focus's own facing.
  const GameObject* viewer = nullptr;
  /// How many vehicles to keep on the road; the rest wait out of the world.
  int wanted = -1;

  /// Gives the AI a vehicle to drive; off the road (its object inactive) from the first step
  /// until it is put on the road.
  size_t add(GameObject& object, Kind kind, glm::vec2 halfSize);
  /// Puts a vehicle on a lane at `s` metres, at `speed` m/s (standing by default); it drives off
  /// at the next step. At the lane's end it takes `turn` if that is one of the lane's next, else
  /// one at random.
  void place(size_t vehicle, int lane, float s, int turn = -1, float speed = 0);
  /// Takes a vehicle off the road (object inactive), its junction released.
  void remove(size_t vehicle);

  const std::vector<Vehicle>& vehicles() const { return vehicles_; }
  const JunctionControl& junctions() const { return *control_; }
  /// Every vehicle and obstacle of this step: what walkers see.
  const std::vector<VehicleFootprint>& footprints() const { return footprints_; }
  double clock() const { return clock_; }

  /// One step of `seconds`; the physics step calls it.
  void step(float seconds);

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  struct Ahead {
    float gap = 1e9f;
    float speed = 0;
    bool obstacle = false;  // a standing thing that is not traffic
    bool stuck = false;     // traffic that stands for an obstacle
    bool yield = false;
  };
  void ensureControl();
  void parkUnplaced();
  uint32_t nextRandom();
  int chooseNext(int lane);
  void extendPlan(Vehicle& v);
  /// Metres along the plan to p when p lies within `reach` of it, shifted as the vehicle is (or,
  /// `onTargetLine`, as it steers to be); -1 when not ahead on it.
  float alongPlan(const Vehicle& v, glm::vec2 p, float reach, bool onTargetLine) const;
  Ahead lookAhead(size_t i) const;
  /// The first of the placed ones in `order` whose `key` is at least `from` (as lower_bound), looked
  /// for from `guess` on.
  size_t firstFrom(const std::vector<int>& order, const std::vector<float>& key, float from, size_t guess) const;
  /// Keeps this step's footprints and walkers in order of x and of z, for lookAhead's searches;
  /// `someUnplaced`: some may be at no definite place (not finite).
  void sortSeen(bool someUnplaced);
  float idm(const Vehicle& v, float wantSpeed, const Ahead& a) const;
  float wantedSpeed(const Vehicle& v) const;
  bool yieldBehind(const Vehicle& v) const;
  /// A vehicle to yield to is moving near p: junctions there are left to it.
  bool yieldNear(glm::vec2 p) const;
  /// Looks ahead and drives one step of `seconds`.
  void drive(size_t i, float seconds);
  /// A resting vehicle between its looks: on with the acceleration it chose, within the room it saw.
  void roll(Vehicle& v, size_t i, float seconds);
  /// Far out a resting vehicle that would not have to look now (`quiet`) looks more seldom and,
  /// out of sight, is left where it is between its looks (see TrafficSettings::farLookEvery):
  /// true when this step leaves it so.
  /// `d2`: its squared distance from the focus.
  bool leaveFar(Vehicle& v, size_t i, bool quiet, float seconds, float d2);
  /// Left far out this step: until its next look, and while the focus cannot have come near
  /// enough to change that, the steps between pass it over.
  void skipFar(Vehicle& v, size_t i);
  /// Whether the steps' far skips still hold; if not, none does.
  void checkFarSkips(float seconds, uint32_t every);
  /// Rolls it on over the time it was left, and poses it there, before anything else moves it.
  void catchUp(Vehicle& v, size_t i);
  /// Moves `side` toward `sideTarget`, as fast as a driver changes lanes.
  void slide(Vehicle& v, float seconds);
  /// Near the focus a vehicle drives on its controller, if it has one, and looks ahead every
  /// step; far out it rests (see modelRadius).
  void chooseModel(Vehicle& v, size_t i, float d2);
  /// Brings a resting vehicle back where it is, to its controller with its speed and heading.
  void wake(Vehicle& v);
  /// Whether the vehicle is to be on its model now, from how far it is from the focus (`d2`, its
  /// squared distance) and whether it is out of the viewer's view (see unseenAngle).
  bool wantsModel(const Vehicle& v, float d2) const;
  float focusDistance2(const Vehicle& v) const;
  /// Where the viewer (or the focus, the viewer switched off) is and faces, for wantsModel.
  void lookFromViewer();
  void setYaw(Vehicle& v, float yaw);
  /// Where a controller left the vehicle: its place on its lanes, moving on to the next lane.
  void track(Vehicle& v, size_t i);
  /// Pedals and steering for the controller, to reach `speed` and stay on the plan.
  void steer(Vehicle& v, float speed, float seconds);
  void handOverReleased();
  /// A footprint that stands for a vehicle the AI does not drive: an obstacle or a handed-over one.
  bool notTraffic(size_t footprint) const;
  void advance(Vehicle& v, size_t i, float distance);
  void pose(Vehicle& v, float seconds, bool moveObject);
  /// Its object where the AI has it, unless it is there already.
  void placeObject(Vehicle& v);
  void refreshFootprints(float seconds);
  void keepPopulation();
  /// One vehicle at a free lane point between `nearest` and spawnFar from `at`; false if none.
  bool spawnOne(glm::vec2 at, float nearest, bool unseen);
  bool inSight(glm::vec2 p) const;
  bool oncomingClear(size_t vehicle) const;
  bool besideObstacle(const Vehicle& v) const;
  float roomOnLane(int lane) const;

  std::vector<Vehicle> vehicles_;
  std::vector<VehicleFootprint> footprints_;
  std::vector<glm::vec2> obstacleLast_;
  std::vector<int> drivingLanes_;
  std::vector<glm::vec4> laneBoxes_;  // each lane's points: min x, min z, max x, max z
  std::vector<int8_t> laneIndicator_;  // what a vehicle on each lane shows: -1 left, 1 right, 0 none
  glm::vec2 eyeAt_{0.0f}, eyeFacing_{0, 1};  // lookFromViewer's
  glm::vec2 focusAt_{0.0f};  // where the focus is this step, lookFromViewer's
  float widestFootprint_ = 0;  // the largest half width among this step's footprints
  float widestVehicle_ = 0;    // the largest half width among the vehicles
  bool yieldMoving_ = false;   // some obstacle to yield to moves this step: only then can anyone yield
  std::vector<float> seenX_, seenZ_;     // this step's footprint centres, then walkers: x and z
  std::vector<int> seenByX_, seenByZ_;   // all of them in order of x, of z; those at no definite place last
  std::vector<int> seenUnplaced_;        // those at no definite place (not finite)
  size_t seenPlaced_ = 0;                // how many are at a definite place: the orders' first ones
  std::vector<float> seenKey_;           // sortSeen's scratch
  std::unique_ptr<JunctionControl> control_;
  double clock_ = 0;
  uint32_t rng_ = 0;
  float populationTimer_ = 0;
  uint64_t steps_ = 0;
  // Worked out by checkFarSkips each step: the steps between far looks, and the distance within
  // which the focus may change what a far car does.
  uint64_t farEvery_ = 1;
  float farReach_ = 0;
  // What the far skips were worked out with, and how far the focus has travelled since start.
  std::array<float, 5> farSkipKey_{};
  double focusTravel_ = 0;
  glm::vec2 focusTravelAt_{0.0f};
  float cosUnseen_[2] = {1, 1};  // wantsModel's: the cosine of the out-of-view angle, resting and not
  // Changes of its vehicles' control status, and how many handOverReleased has seen.
  std::shared_ptr<uint32_t> agentChanges_ = std::make_shared<uint32_t>(1);
  uint32_t agentChangesSeen_ = 0;
  bool parked_ = false;
  bool filled_ = false;
};

}  // namespace platform
