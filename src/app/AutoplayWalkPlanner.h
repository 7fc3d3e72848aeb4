#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace app {

/// A solid in the way of a walker, seen from above: a box turned about the vertical.
struct WalkObstacle {
  glm::vec2 center{0.0f};   ///< x, z
  glm::vec2 axisX{1.0f, 0.0f};  ///< unit, the box's own x on the ground; its z is at right angles
  glm::vec2 halfSize{0.5f};     ///< along its x and its z, metres
};

/// How the bot finds its way on foot. Metres.
struct WalkPlanSettings {
  float cell = 0.35f;        ///< grid cell
  float clearance = 0.45f;   ///< kept from every solid: the hero's radius and a little more
  float margin = 14.0f;      ///< room round the start and the goal for going round things
  float maxSide = 160.0f;    ///< the grid's largest side; a longer walk is planned in a grid this big round its start
};

/// The shortest way on foot from `from` to `to` round the obstacles, on a grid of cells (A*,
/// eight neighbours, no corner cutting), straightened where the way is clear. Starts at
/// `from`, ends at `to` (or the free point nearest it when `to` is inside a solid); just the
/// two when no way is found.
std::vector<glm::vec2> planWalk(const std::vector<WalkObstacle>& obstacles, glm::vec2 from, glm::vec2 to,
                                const WalkPlanSettings& settings = {});

/// True when a point lies within `clearance` of an obstacle.
bool walkBlocked(const std::vector<WalkObstacle>& obstacles, glm::vec2 p, float clearance);

}  // namespace app
