/*
 * Checks that an obstacle blocks points within its scaled radius, widened by the walker's own, and
 * not above its top, and only while enabled on an active object.
 */
#include "platform/physics/NavigationObstacle.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

using namespace platform;

namespace {

class NavigationObstacleTest : public testing_support::EngineFixture {};

TEST_F(NavigationObstacleTest, BlocksWalkersOnlyWhileEnabledAndActive) {
  NavigationObstacle* obstacle = nullptr;
  GameObject* hero = nullptr;
  loadScene("Street", [&](Scene& s) {
    hero = &s.createObject("Hero");
    hero->setPosition({10, 0, 0});
    hero->setLocalScale({2, 1, 2});
    obstacle = &hero->addComponent<NavigationObstacle>();
    obstacle->center = {0, 1, 0};
  });
  // The hero stands at x 10 with a scaled radius of 1, so the edge is at 11: a point at 11.1 is
  // clear, but a walker of radius 0.2 there reaches 10.9.
  struct Case {
    glm::vec3 at;
    float walkerRadius;
    bool blocked;
  } cases[] = {
      {{10.9f, 0.5f, 0}, 0.0f, true},   // radius 0.5 scaled by 2
      {{11.1f, 0.5f, 0}, 0.0f, false},
      {{11.1f, 0.5f, 0}, 0.2f, true},
      {{10, 2.5f, 0}, 0.0f, false},     // above its top
  };
  for (const auto& c : cases) EXPECT_EQ(obstacle->blocks(c.at, c.walkerRadius), c.blocked) << c.at.x << "," << c.at.y;
  obstacle->setEnabled(false);
  EXPECT_FALSE(obstacle->blocks({10, 0.5f, 0}));
  // Enabled again first, so only the inactive object can explain the next result.
  obstacle->setEnabled(true);
  hero->setActive(false);
  EXPECT_FALSE(obstacle->blocks({10, 0.5f, 0}));
}

}  // namespace
