#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/AutoplayDriving.h"
#include "app/AutoplayWalkPlanner.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace platform {
class BoxCollider;
class GameObject;
class RoadGraph;
class Scene;
class VehicleController;
}  // namespace platform
class AnimationPlayerScript;
class ChairSitControllerScript;
class FinishPointScript;
class GamePlayScript;
class Level1ControllerScript;

namespace app {

/// How the autoplay bot plays. Seconds are unscaled unless said otherwise; distances in metres.
struct AutoplaySettings {
  BotDrivingSettings driving;
  WalkPlanSettings walking;
  float readSeconds = 0.6f;      ///< a dialog is up this long before the bot presses its button
  float followGap = 16.0f;       ///< behind the president's car, centre to centre
  float arrivedDistance = 1.5f;  ///< left of the way when it counts as there by car
  float reachedOnFoot = 0.35f;   ///< from a point on foot when it counts as there
  float handleReach = 0.5f;      ///< from a door handle to ask to get in (inside its trigger)
  float replanOffRoute = 6.0f;   ///< off its way by car before it plans again
  float stuckSeconds = 2.5f;     ///< not getting on for this long of game time: it backs off or plans again
  float backOffSeconds = 1.5f;   ///< game time it reverses out of a car's being stuck
};

/// One level as the bot played it.
struct AutoplayLevelResult {
  int level = 0;
  bool complete = false;
  double seconds = 0.0;  ///< game time from confirming the objective to the level's end
  int reward = 0;        ///< cash it was paid
  int cash = 0;          ///< cash after it
};

/// Plays the GamePlay scene as a player would, through the input layer only: it reads the
/// scene (the hero, his vehicle, the destination indicators' targets, the mission zones, the
/// president's car, the dialogs) and answers with the virtual axes "Horizontal" and
/// "Vertical", keys (F to get in and out, Space for the handbrake) and presses of buttons by
/// name (the objective's OK, Sit, the level end's Next). It drives the road graph's routes with
/// pure pursuit, slowing for corners and for whatever stands in its way, follows the
/// president's car at a distance, and walks round solids on a grid. Add it to the engine as a
/// system before the UI system.
class AutoplayBot : public platform::EngineSystem {
 public:
  using Press = std::function<void(const std::string& button)>;

  /// `allLevels`: on through the level end's Next button to the last level; otherwise it is
  /// finished when the level it started in ends.
  AutoplayBot(Press press, bool allLevels, AutoplaySettings settings = {});

  void beginFrame(platform::Engine& engine) override;

  /// True once it has nothing more to play.
  bool finished() const { return finished_; }
  const std::vector<AutoplayLevelResult>& results() const { return results_; }

  /// "Autoplay: level 3 complete after 84.2 s, reward 700, cash 1950".
  static std::string describe(const AutoplayLevelResult& result);

 private:
  /// What the bot does with the input this frame.
  struct Controls {
    glm::vec2 stick{0.0f};  ///< "Horizontal", "Vertical"
    bool getInOrOut = false;
    bool handbrake = false;
    std::string press;
  };
  /// What it keeps while one level is played; a new level starts it afresh.
  struct Run {
    uint64_t sceneSerial = 0;  ///< a new scene may be made where the last one was freed
    const GamePlayScript* gameplay = nullptr;
    int level = 0;
    int cashBefore = 0;
    double confirmedAt = -1.0;  ///< game time of the objective's OK; -1 before it
    bool ended = false;
    // The scene's pieces, found once.
    std::vector<Level1ControllerScript*> pickups;
    std::vector<FinishPointScript*> finishes;
    std::vector<AnimationPlayerScript*> entrances;
    std::vector<ChairSitControllerScript*> chairs;
    std::vector<platform::BoxCollider*> solids;
    std::vector<const platform::GameObject*> vehicles, walkers;
    const platform::RoadGraph* roads = nullptr;
    // By car.
    BotPath route;
    float routeS = 0.0f;
    const platform::GameObject* routeTarget = nullptr;
    glm::vec2 routeTargetAt{0.0f};
    bool following = false;
    bool leaderMoved = false;
    bool arrived = false;  ///< got out where the drive was going
    double backOffUntil = -1.0;
    // On foot.
    std::vector<glm::vec2> walk;
    size_t walkIndex = 0;
    glm::vec2 walkGoal{1e9f};
    size_t entranceStep = 0;
    // Whether it is getting anywhere, by car or on foot.
    glm::vec2 progressAt{1e9f};
    double progressTime = 0.0;
    double progressCheckedAt = -1.0;
  };
  struct Frame;

  void startRun(platform::Scene& scene, GamePlayScript& gameplay);
  void decide(platform::Scene& scene, platform::Engine& engine, Controls& out);
  bool answerDialogs(Frame& f, Controls& out);
  void endLevel(Frame& f);
  void drive(Frame& f, platform::VehicleController& vehicle, Controls& out);
  /// A drive by the road graph to `to`, onto a lane running along `toHeading` when given.
  void planRoute(Frame& f, const BotPose& pose, glm::vec2 to, const glm::vec2* toHeading);
  static BotPose poseOf(const platform::VehicleController& vehicle);
  void driveTo(Frame& f, platform::VehicleController& vehicle, const platform::GameObject& target, Controls& out);
  void follow(Frame& f, platform::VehicleController& vehicle, const platform::GameObject& leader, Controls& out);
  /// Along the route at no more than `wanted`, slower for what stands in the way but `ignore`.
  void driveAlong(Frame& f, platform::VehicleController& vehicle, float wanted, Controls& out,
                  const platform::GameObject* ignore = nullptr);
  float trafficLimit(Frame& f, const platform::VehicleController& vehicle, const platform::GameObject* ignore) const;
  /// True when it has been trying and not got on for the stuck time (and starts counting again).
  bool stuck(Frame& f, glm::vec2 at, bool trying);
  void walk(Frame& f, Controls& out);
  void walkIn(Frame& f, Controls& out);
  std::vector<WalkObstacle> obstacles(const Frame& f) const;
  /// Walks toward the goal; true once there.
  bool walkTo(Frame& f, glm::vec2 goal, Controls& out);
  void apply(platform::Input& input, const Controls& controls, double now);

  Press press_;
  bool allLevels_;
  AutoplaySettings settings_;
  Run run_;
  bool finished_ = false;
  std::vector<AutoplayLevelResult> results_;
  // What the input holds from the bot, so that only changes are fed.
  bool fHeld_ = false, spaceHeld_ = false;
  bool seatedLast_ = false;  // in a vehicle when it last looked
  std::string lastPress_;
  double lastPressAt_ = -1e9;
  double dialogSince_ = -1.0;
  // The objects it looks at every frame, by name (a lookup by name walks the whole scene).
  platform::NamedObject gamePlayHolder_{"GamePlayScript"};
  platform::NamedObject gameOverDialog_{"GameOverDialog"}, rateUsDialog_{"RateUsDialog"}, nextButton_{"NextButton"},
      levelFileProblemDialog_{"LevelFileProblemDialog"}, reviveDialog_{"ReviveDialog"},
      objectiveDialog_{"ObjectiveDialog"}, pauseDialog_{"PauseDialog"};
};

}  // namespace app
