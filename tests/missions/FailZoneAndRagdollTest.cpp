/*
 * Checks two delayed reactions: a level that fails two seconds after the player's car leaves a
 * trigger zone, and a walking figure that collapses into its ragdoll after three seconds. The zone
 * tests move bodies out of a box by hand and watch the log for the immediate reaction and the
 * static flag for the delayed one. The figure tests let a path walk run and inspect its components
 * around the three-second mark. Both delays run on game time, so a pause holds them.
 */
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "missions/ZoneFixture.h"
#include "gameplay/GamePlayScript.h"
#include "missions/LevelFailDetectorScript.h"
#include "missions/humanRigdoll.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/kits/PathMover.h"
#include "platform/kits/Ragdoll.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/visual/Figure.h"
#include "state/GameConstants.h"

using platform::GameObject;

namespace {

// The car and the walker start in the middle of the zone, because the detector reacts to leaving
// it.
class FailZoneTest : public testing_support::ZoneFixture {
 protected:
  void SetUp() override {
    GameConstants::ResetAllStatic();
    loadScene("Area", [this](platform::Scene& s) {
      gameplay = &s.createObject("GamePlayScript").addComponent<GamePlayScript>();
      zone = &s.createObject("LevelFailZone");
      auto& box = zone->addComponent<platform::BoxCollider>();
      box.setTrigger(true);
      box.setSize({20, 10, 20});
      zone->addComponent<LevelFailDetectorScript>().gameplayscript = gameplay;
      car = &body(s, "PlayerCar", glm::vec3(1), glm::vec3(0));
      walker = &body(s, "Player", glm::vec3(1), glm::vec3(0));
    });
    // Lets physics register both bodies inside the box before a test moves one out.
    step(2);
  }
  void TearDown() override { GameConstants::ResetAllStatic(); }
  GamePlayScript* gameplay = nullptr;
  GameObject* zone = nullptr;
  GameObject* car = nullptr;
  GameObject* walker = nullptr;
};

// Twice the box's full width of 20 away from its object, so the bodies are clear of it.
constexpr glm::vec3 kOutside{40, 0, 0};

}  // namespace

TEST_F(FailZoneTest, TheCarLeavingFailsTheLevelTwoSecondsLaterAndOtherTagsOnlyLog) {
  // The walker goes first: "Player" is also part of "PlayerCar", so its count is taken before the
  // car's tag is logged.
  moveTo(*walker, kOutside);
  EXPECT_EQ(logs->count("Player"), 1);
  EXPECT_EQ(logs->count("level failed called"), 0);
  const double left = moveTo(*car, kOutside);
  EXPECT_EQ(logs->count("PlayerCar"), 2) << "the tag, then the tag once more";
  EXPECT_EQ(logs->count("level failed called"), 1);
  runTo(left + 1.95);
  EXPECT_FALSE(GameConstants::levelFailed);
  runTo(left + 2.05);
  EXPECT_TRUE(GameConstants::levelFailed);
}

TEST_F(FailZoneTest, LeavingReturningAndLeavingAgainWithinTwoSecondsFailsTwice) {
  const double first = moveTo(*car, kOutside);
  runTo(first + 0.5);
  moveTo(*car, {0, 0, 0});
  runTo(first + 1.0);
  const double second = moveTo(*car, kOutside);
  ASSERT_LT(second - first, 2.0);
  EXPECT_EQ(logs->count("level failed called"), 2);
  runTo(first + 2.05);
  EXPECT_TRUE(GameConstants::levelFailed);
  // Cleared by hand: the first exit has set the flag at 2 s, and only a fresh false can show the
  // second exit setting it again at about 3 s.
  GameConstants::levelFailed = false;
  runTo(second + 2.05);
  EXPECT_TRUE(GameConstants::levelFailed) << "the second sequence fails the level too";
}

TEST_F(FailZoneTest, AZoneSwitchedOffDuringItsTwoSecondsFailsNothing) {
  const double left = moveTo(*car, kOutside);
  runTo(left + 1.0);
  // Halfway through the wait. The pending failure runs on the zone, so it ends when the zone is
  // switched off.
  zone->setActive(false);
  runTo(left + 4.0);
  EXPECT_FALSE(GameConstants::levelFailed);
}

TEST_F(FailZoneTest, LeavingWhilePausedFailsTwoSecondsOfGameTimeAfterTheResume) {
  engine->time().setTimeScale(0.0f);
  car->setPosition(kOutside);
  step(30);
  EXPECT_EQ(logs->count("level failed called"), 0) << "no physics step runs while paused";
  engine->time().setTimeScale(1.0f);
  // The car is already outside; this call lets the physics steps after the resume notice it and
  // gives the time they ran. The two seconds count from there, not from the move made during the
  // pause.
  const double resumed = moveTo(*car, kOutside);
  runTo(resumed + 1.95);
  EXPECT_FALSE(GameConstants::levelFailed);
  runTo(resumed + 2.05);
  EXPECT_TRUE(GameConstants::levelFailed);
}

namespace {

class RagdollFigureTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    loadScene("Street", [this](platform::Scene& s) {
      figure = &s.createObject("Walker");
      auto& look = figure->addComponent<platform::Figure>();
      figure->addComponent<platform::Animator>().addState({"walk", 1.0f});
      auto& mover = figure->addComponent<platform::PathMover>();
      mover.settings().speed = 1.5f;
      mover.setPath(platform::WaypointPath("Walk", {{0, 0, 0}, {0, 0, 30}}));
      mover.start();
      auto& ragdoll = figure->addComponent<platform::Ragdoll>();
      ragdoll.animatedLook = &look;
      // Creates the body parts as children, so it has to come before the forearm is looked up by
      // name and before humanRigdoll is added.
      ragdoll.buildHumanoid(look.look);
      // One inactive part, to show that the collapse passes over inactive children.
      figure->findChild("RagdollForearmR")->setActive(false);
      figure->addComponent<humanRigdoll>();
    });
  }
  GameObject* figure = nullptr;
};

}  // namespace

TEST_F(RagdollFigureTest, WalksKinematicForThreeSecondsThenCollapsesAndRests) {
  auto& ragdoll = *figure->getComponent<platform::Ragdoll>();
  auto* torso = figure->findChild("RagdollTorso")->getComponent<platform::RigidBody>();
  auto* forearm = figure->findChild("RagdollForearmR")->getComponent<platform::RigidBody>();
  forearm->setKinematic(false);  // left as the scene set it: the part is inactive
  // Both sides of the three-second mark are checked, at 2.9 s and at 3.1 s.
  runFor(2.9);
  EXPECT_TRUE(torso->isKinematic());
  EXPECT_TRUE(figure->getComponent<platform::Animator>()->enabled());
  EXPECT_TRUE(figure->getComponent<platform::PathMover>()->isMoving());
  EXPECT_FALSE(ragdoll.collapsed());
  runFor(0.2);
  EXPECT_FALSE(torso->isKinematic());
  EXPECT_FALSE(figure->getComponent<platform::Animator>()->enabled());
  EXPECT_FALSE(figure->getComponent<platform::PathMover>()->enabled());
  EXPECT_FALSE(figure->getComponent<platform::PathMover>()->isMoving());
  EXPECT_FALSE(forearm->isKinematic()) << "not touched on an inactive child";
  EXPECT_TRUE(ragdoll.collapsed());
  const float walked = figure->position().z;
  // 3 s at 1.5 m/s is 4.5 m; the tolerance covers the frames around the stop.
  EXPECT_NEAR(walked, 4.5f, 0.2f) << "stopped where it was on its path";
  runFor(5.0);
  EXPECT_TRUE(ragdoll.resting());
  // The figure's own object stays where the walk ended; it is the parts that fall, as the head's
  // height shows.
  EXPECT_EQ(figure->position().z, walked);
  EXPECT_LT(figure->findChild("RagdollHead")->position().y, 0.5f);
}

TEST_F(RagdollFigureTest, APausedGameHoldsTheCollapse) {
  runFor(1.0);
  engine->time().setTimeScale(0.0f);
  runFor(5.0);
  EXPECT_FALSE(figure->getComponent<platform::Ragdoll>()->collapsed());
  engine->time().setTimeScale(1.0f);
  // 1.0 + 1.9 = 2.9 s of game time; the five paused seconds add nothing. The next 0.2 s cross the
  // mark.
  runFor(1.9);
  EXPECT_FALSE(figure->getComponent<platform::Ragdoll>()->collapsed());
  runFor(0.2);
  EXPECT_TRUE(figure->getComponent<platform::Ragdoll>()->collapsed());
}
