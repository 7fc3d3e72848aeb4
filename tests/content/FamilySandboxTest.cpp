/*
 * Plays the family meal in a small scene of its own, with the hero moved by position instead of
 * through keys or a car. One test follows the whole chain, where each stage sets off the next:
 * entrance, chair zone, Sit button, the wife's walk with the tray, food, level complete. The other
 * sits him down the same way and watches only the kitchen door's clip.
 */
#include <gtest/gtest.h>

#include "common/GamePlayFixture.h"
#include "content/FamilyContent.h"
#include "missions/WomenControllerScript.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/kits/PathMover.h"
#include "platform/visual/Figure.h"

using platform::GameObject;

namespace {

/// The family sandbox with the gameplay fixture's UI, so that its buttons are pressed as a
/// player presses them.
class FamilySandboxTest : public testing_support::GamePlayFixture {
 protected:
  // A failed load is fatal here, so gtest skips the test body instead of running it without a
  // scene. The single step gives the scene one frame before the first check.
  void SetUp() override {
    engine->scenes().registerScene("FamilySandbox", content::buildFamilySandbox);
    ASSERT_TRUE(engine->scenes().loadNow("FamilySandbox"));
    step();
  }
  GameObject& hero() { return object("Hero"); }
  /// Walks the hero at 1.5 m/s to `to` (world), a frame at a time.
  void walkTo(glm::vec3 to) {
    const glm::vec3 from = hero().position();
    // At 60 frames a second, 3 m takes 120 frames of 2.5 cm each. The minimum of 1 keeps the
    // division below from being by zero when he is already there.
    const int frames = std::max(1, int(glm::distance(from, to) / 1.5f * 60.0f));
    for (int f = 1; f <= frames; ++f) {
      hero().setPosition(glm::mix(from, to, float(f) / float(frames)));
      step();
    }
  }
  glm::vec3 inRestaurant(glm::vec3 local) { return object("Restaurant").transformPoint(local); }
  WomenControllerScript& wife() { return component<WomenControllerScript>("Wife"); }
};

TEST_F(FamilySandboxTest, TheHeroWalksInSitsDownAndTheWifeServesTheMeal) {
  EXPECT_TRUE(shown("EntranceEffect"));
  walkTo(inRestaurant({0, 0, -9.0f}));
  EXPECT_GE(logs->count("playing"), 1);
  EXPECT_TRUE(shown("PromptDialog"));
  EXPECT_EQ(text("PromptText"), "Go and Eat Food");
  EXPECT_TRUE(component<platform::ClipAnimation>("FrontDoor").isPlaying("door2"));
  EXPECT_FALSE(shown("EntranceEffect"));

  walkTo(inRestaurant({0, 0, -4.0f}));
  EXPECT_FALSE(shown("SitChairButton"));
  EXPECT_FALSE(click("SitChairButton"));
  walkTo(inRestaurant({3.0f, 0, -1.5f}));
  ASSERT_TRUE(shown("SitChairButton"));
  ASSERT_TRUE(click("SitChairButton"));
  step(3);
  EXPECT_EQ(hero().getComponent<platform::Figure>()->action(), platform::FigureAction::Sit);
  EXPECT_NEAR(glm::distance(hero().position(), object("SitPoint").position()), 0.0f, 1e-4f);
  EXPECT_FALSE(shown("SitChairButton"));
  EXPECT_FALSE(shown("SitOnChairPoint"));
  EXPECT_TRUE(shown("Tray"));
  EXPECT_TRUE(wife().sp->isMoving());

  // Taken from the path itself, so the wait still fits if the path's length or her speed changes.
  const float walk = wife().sp->length() / wife().sp->settings().speed;
  runFor(walk + 0.2);
  EXPECT_FALSE(wife().sp->isMoving());
  EXPECT_TRUE(shown("Food"));
  EXPECT_FALSE(shown("Tray"));
  EXPECT_NEAR(glm::distance(object("Wife").position(), object("FoodPoint").position()), 1.2f, 0.3f)
      << "she stands at the table";
  EXPECT_FALSE(GameConstants::levelComplete);
  // Ends about 5.2 s after she arrives, counting the 0.2 s margin above.
  runFor(5.0);
  EXPECT_TRUE(GameConstants::levelComplete);
  EXPECT_EQ(hero().getComponent<platform::Figure>()->action(), platform::FigureAction::Sit);
}

TEST_F(FamilySandboxTest, TheKitchenDoorHoldsStillAsTheWifePassesIt) {
  auto& door = component<platform::ClipAnimation>("KitchenDoor");
  walkTo(inRestaurant({3.0f, 0, -1.5f}));
  ASSERT_TRUE(click("SitChairButton"));
  // A reference, so the loop sees the clip's live speed and time.
  platform::ClipState& swing = *door.state(door.clip);
  bool held = false;
  for (int frame = 0; frame < 3 * 60 && !held; ++frame) {
    step();
    held = swing.speed == 0.0f;
  }
  ASSERT_TRUE(held) << "she passes the kitchen door within her first 3 s";
  const float heldAt = swing.time;
  // Still held after 0.9 s and running again by 1.1 s, which brackets a hold of about one second.
  runFor(0.9);
  EXPECT_EQ(swing.time, heldAt);
  runFor(0.2);
  EXPECT_EQ(swing.speed, 1.0f);
}

}  // namespace
