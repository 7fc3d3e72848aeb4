#include <gtest/gtest.h>

#include "common/GamePlayFixture.h"

namespace {

using MainMenuSceneTest = testing_support::GamePlayFixture;

TEST_F(MainMenuSceneTest, PlayStartsTheFirstLevel) {
  GameConstants::levelNo = 0;
  ASSERT_TRUE(engine->scenes().loadNow(content::kMainMenuScene));
  ASSERT_TRUE(click("PlayButton"));
  step(3);

  EXPECT_EQ(scene().name(), content::kGamePlayScene);
  EXPECT_EQ(GameConstants::levelNo, 1);
  EXPECT_TRUE(shown("ObjectiveDialog"));
}

}  // namespace
