#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "common/GamePlayFixture.h"
#include "platform/camera/Camera.h"

namespace {

using testing_support::GamePlayFixture;

class GamePlaySceneTest : public GamePlayFixture, public ::testing::WithParamInterface<int> {};

// The first frame of a level already shows its own hero in front of the camera, instead of the
// camera swinging over from another part of the city.
TEST_P(GamePlaySceneTest, TheFirstFrameLooksAtTheHeroOfTheLevelBeingPlayed) {
  startLevel(GetParam());
  auto& camera = component<platform::Camera>("MainCamera");
  const glm::vec3 hero = gameplay().currentHero->position() + glm::vec3(0, 1, 0);

  const glm::vec3 seen = camera.worldToViewportPoint(hero);
  EXPECT_GT(seen.z, 0.0f);
  EXPECT_LT(seen.z, 10.0f);
  EXPECT_NEAR(seen.x, 0.5f, 0.1f);
  EXPECT_GT(seen.y, 0.2f);
  EXPECT_LT(seen.y, 0.8f);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, GamePlaySceneTest, ::testing::Range(1, 11));

}  // namespace
