#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/kits/RoadGraph.h"

namespace platform {
class GameObject;
class MapRoute;
}  // namespace platform
class IntelligentDistanceCalculator;

/// Shows the way by road from the player to the target of whichever destination indicator is
/// running: on the minimap always, and as faint arrows on the road ahead while he drives. The
/// route is worked out again when the target changes or moves, or when the player leaves it.
/// Off with the player's setting (PlayerSettings::routeGuidance).
class RouteGuidance : public platform::Component {
 public:
  const platform::RoadGraph* roads = nullptr;
  /// The hero: his world position is the player's, on foot or seated in a vehicle.
  platform::GameObject* player = nullptr;
  IntelligentDistanceCalculator* onFoot = nullptr;
  IntelligentDistanceCalculator* driving = nullptr;
  platform::MapRoute* mapRoute = nullptr;
  /// Laid along the route ahead, one every `arrowSpacing` metres, while driving.
  std::vector<platform::GameObject*> arrows;
  float arrowSpacing = 9.0f;      ///< metres
  /// Metres farther off the route than the nearest he has been to it that count as leaving it.
  float offRouteDriving = 3.5f;   ///< a lane
  float offRouteOnFoot = 14.0f;   ///< on foot he walks the sidewalks beside the lanes
  float targetMoved = 8.0f;       ///< metres a target may move before the route is redone
  float onFootNearest = 40.0f;    ///< on foot, a target nearer than this needs no route

  /// The route being shown, start to end (empty: none).
  const std::vector<glm::vec2>& route() const { return points_; }
  int replans() const { return replans_; }

 protected:
  void onFrame() override;

 private:
  const platform::GameObject* currentTarget(bool& drivingNow) const;
  /// Room for the longest route the roads allow, so that working one out anew while he
  /// drives allocates nothing.
  void reserveForAnyRoute();
  void replan(glm::vec2 from, const platform::GameObject& target);
  /// Nearest point of the route from the cursor on; moves the cursor there.
  float followCursor(glm::vec2 at);
  void layArrows(bool show);
  void hide();

  platform::Route found_;
  std::vector<glm::vec2> points_;
  size_t cursor_ = 0;  // segment of points_ the player is at
  const platform::GameObject* target_ = nullptr;
  glm::vec2 targetAt_{0.0f};
  glm::vec2 playerAt_{0.0f};
  float closest_ = 0;  // metres: nearest he has been to the route since it was worked out
  int replans_ = 0;
};
