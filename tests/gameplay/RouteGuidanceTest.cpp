#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "common/GamePlayFixture.h"
#include "content/City.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "gameplay/RouteGuidance.h"
#include "platform/visual/MapRoute.h"
#include "state/PlayerSettings.h"

namespace {

float distanceToPolyline(glm::vec2 p, const std::vector<glm::vec2>& line) {
  float best = std::numeric_limits<float>::max();
  for (size_t i = 1; i < line.size(); ++i) {
    const glm::vec2 a = line[i - 1], ab = line[i] - a;
    const float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::length(p - (a + ab * t)));
  }
  return best;
}

class RouteGuidanceTest : public testing_support::GamePlayFixture {
 protected:
  ~RouteGuidanceTest() override { PlayerSettings::current = {}; }

  const content::CityLayout layout = content::cityLayout();
  RouteGuidance& guidance() const { return *scene().findComponent<RouteGuidance>(); }
  IntelligentDistanceCalculator& driving() const { return component<IntelligentDistanceCalculator>("VehicleCamera"); }
  std::vector<platform::GameObject*> arrows() const { return guidance().arrows; }
  glm::vec2 heroAt() const { return {object("Hero").position().x, object("Hero").position().z}; }

  /// As boarding leaves it: the driving indicator on, pointed at `target`.
  void driveTo(platform::GameObject& target) {
    driving().targetDestination = &target;
    driving().setEnabled(true);
    component<IntelligentDistanceCalculator>("PlayerIndicator").setEnabled(false);
    step(2);
  }
  platform::GameObject& carCameraPoint() const { return *gameplay().CarCameraPoints[0]; }
};

TEST_F(RouteGuidanceTest, WhileDrivingTheWayByRoadShowsOnTheMapAndAsArrowsAhead) {
  playLevel(1);
  platform::GameObject& far = *gameplay().CarCameraPoints[3];  // another level's, blocks away
  driveTo(far);
  const std::vector<glm::vec2> route = guidance().route();
  ASSERT_GE(route.size(), 2u);
  const glm::vec3 target = far.position();
  EXPECT_LT(glm::length(route.back() - glm::vec2(target.x, target.z)), 5.0f);
  EXPECT_LT(glm::length(route.front() - heroAt()), 12.0f);
  for (glm::vec2 p : route) EXPECT_TRUE(layout.onRoad({p.x, 0, p.y})) << p.x << "," << p.y;
  // The map shows it from where the player is.
  const auto& map = scene().findComponent<platform::MapRoute>()->points;
  ASSERT_FALSE(map.empty());
  EXPECT_LT(glm::length(glm::vec2(map.back().x, map.back().z) - route.back()), 1e-3f);
  // Arrows lie on the route, one after the other away from the player.
  float last = 0;
  int shown = 0;
  for (const platform::GameObject* arrow : arrows()) {
    if (!arrow->activeInHierarchy()) continue;
    ++shown;
    const glm::vec2 at{arrow->position().x, arrow->position().z};
    EXPECT_LT(distanceToPolyline(at, route), 0.05f);
    EXPECT_GT(glm::length(at - heroAt()), last);
    last = glm::length(at - heroAt());
  }
  EXPECT_EQ(shown, int(arrows().size()));
}

TEST_F(RouteGuidanceTest, TheSettingTurnsItOff) {
  PlayerSettings::current.routeGuidance = false;
  playLevel(1);
  driveTo(carCameraPoint());
  EXPECT_TRUE(guidance().route().empty());
  EXPECT_TRUE(scene().findComponent<platform::MapRoute>()->points.empty());
  for (const platform::GameObject* arrow : arrows()) EXPECT_FALSE(arrow->activeInHierarchy());
  // On again: it shows from the next frame.
  PlayerSettings::current.routeGuidance = true;
  step();
  EXPECT_FALSE(guidance().route().empty());
}

TEST_F(RouteGuidanceTest, ANewTargetOrLeavingTheRouteWorksItOutAgainAndOnlyThen) {
  playLevel(1);
  driveTo(carCameraPoint());
  const int first = guidance().replans();
  step(30);
  EXPECT_EQ(guidance().replans(), first);  // standing on the route: nothing to redo
  // Off the route by more than a lane: half a block over.
  object("Hero").setPosition(object("Hero").position() + glm::vec3(-30, 0, 0));
  step();
  EXPECT_EQ(guidance().replans(), first + 1);
  EXPECT_LT(distanceToPolyline(heroAt(), guidance().route()), 25.0f);
  // A new target.
  driving().targetDestination = gameplay().CarCameraPoints[1];
  step();
  EXPECT_EQ(guidance().replans(), first + 2);
  const glm::vec3 t = gameplay().CarCameraPoints[1]->position();
  EXPECT_LT(glm::length(guidance().route().back() - glm::vec2(t.x, t.z)), 5.0f);
}

TEST_F(RouteGuidanceTest, OnFootANearTargetNeedsNoRouteAndNoArrowsAreLaid) {
  playLevel(1);  // the on-foot indicator points at the car beside the hero
  step(2);
  EXPECT_TRUE(guidance().route().empty());
  // A far one on foot: on the map, not on the road.
  component<IntelligentDistanceCalculator>("PlayerIndicator").targetDestination = &carCameraPoint();
  step(2);
  EXPECT_FALSE(guidance().route().empty());
  for (const platform::GameObject* arrow : arrows()) EXPECT_FALSE(arrow->activeInHierarchy());
}

}  // namespace
