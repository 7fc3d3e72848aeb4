// The pickup, the motorcade, the car door and the drop-off, played out on open ground with the
// escort pieces the levels use; the player's car and the hero are moved by hand.
#include <gtest/gtest.h>

#include <string>

#include "content/MissionContent.h"
#include "missions/ZoneFixture.h"
#include "gameplay/GamePlayScript.h"
#include "missions/CarDoorAnimation.h"
#include "missions/FinishPointScript.h"
#include "missions/Level1ControllerScript.h"
#include "missions/PresidentControllerScript.h"
#include "missions/SplineMoveCarControllerScript.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/kits/PathMover.h"
#include "platform/kits/Spin.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Text.h"
#include "state/GameConstants.h"

using platform::GameObject;
using platform::PathMover;

namespace {

constexpr glm::vec3 kAway{-20, 0, 40};  // in the play area, outside the pickup and finish zones
// The tests add 2 to x to stand the hero beside the car, still inside the same zone.
constexpr glm::vec3 kInPickup{3.5f, 0, 7};
constexpr glm::vec3 kInFinish{29, 0, 61.5f};

// A small open-ground scene with the escort's pieces, a prompt dialog, and two bodies tagged as
// the zones expect. The car and the hero start outside both zones, so that moving one in or out by
// hand gives a clean entry or exit. Times in the tests are measured from the value moveTo returns.
class EscortTest : public testing_support::ZoneFixture {
 protected:
  void SetUp() override {
    // levelFailed and levelComplete are static and outlive the scene; a flag left by an earlier
    // test would make the checks here pass or fail for the wrong reason.
    GameConstants::ResetAllStatic();
    loadScene("Escort", [this](platform::Scene& s) {
      gameplay = &s.createObject("GamePlayScript").addComponent<GamePlayScript>();
      auto& prompt = s.createObject("PromptDialog");
      prompt.setActive(false);
      gameplay->promptdialog = &prompt;
      gameplay->promptext = &s.createObject("PromptText", &prompt).addComponent<platform::Text>();
      auto& level = s.createObject("Level");
      // The returned struct holds pointers to objects in this scene, so loading the scene again
      // must refill it, as SetUp does.
      escort = content::buildEscort(s, level, content::openGroundEscort(), nullptr, false);
      car = &body(s, "PlayerCar", {1.8f, 1.4f, 4.4f}, kAway);
      hero = &body(s, "Player", {0.6f, 1.8f, 0.6f}, kAway);
    });
    step();
  }
  void TearDown() override { GameConstants::ResetAllStatic(); }

  Level1ControllerScript& pickup() const { return *escort.pickup; }
  FinishPointScript& finish() const { return *escort.finish; }
  GameObject& president() const { return *escort.president; }
  platform::Animator& presidentAnimator() const { return *president().getComponent<platform::Animator>(); }
  PathMover& presidentMover() const { return *president().getComponent<PathMover>(); }
  PathMover& mover(GameObject* o) const { return *o->getComponent<PathMover>(); }
  const std::string& prompt() const { return gameplay->promptext->text; }
  // The door's clip tells its whole state: speed 1 is opening, -1 is closing, and time runs from
  // 0, shut, to the clip's end, open.
  platform::ClipState& doorClip() const {
    auto* door = escort.car1->getComponent<CarDoorAnimation>();
    return *door->doorOpeningAnimation->state("CarDoorAnimation");
  }

  GamePlayScript* gameplay = nullptr;
  content::Escort escort;
  GameObject* car = nullptr;
  GameObject* hero = nullptr;
};

}  // namespace

TEST_F(EscortTest, ThePickupRunsThirteenSecondsFromTheCarsArrivalToTheMotorcade) {
  ASSERT_TRUE(escort.error.empty());
  EXPECT_TRUE(logs->contains(std::to_string(presidentMover().waypointCount()))) << "the walk's waypoint count";
  const glm::vec3 standing = president().position();
  const double t0 = moveTo(*car, kInPickup);
  EXPECT_TRUE(pickup().isstarted);
  // Each step is bracketed by 0.05 s: just before its time nothing has happened yet, just after it
  // has. The steps checked are at 3 s (the walk), 11 s (the ride) and 13 s (the drive).
  runTo(t0 + 2.95);
  EXPECT_TRUE(pickup().presidentPickUpPoint->activeSelf());
  EXPECT_FALSE(presidentAnimator().getBool("walk"));
  EXPECT_EQ(president().position(), standing);
  runTo(t0 + 3.05);
  EXPECT_FALSE(pickup().presidentPickUpPoint->activeSelf());
  EXPECT_EQ(prompt(), "Wait President is coming dont move");
  EXPECT_TRUE(presidentAnimator().getBool("walk"));
  EXPECT_TRUE(presidentMover().isMoving());
  EXPECT_TRUE(pickup().ispresidentmoving);
  runTo(t0 + 10.95);
  EXPECT_NE(president().parent(), escort.car1);
  runTo(t0 + 11.05);
  EXPECT_EQ(president().parent(), escort.car1) << "rides with the car from 11 s on";
  runTo(t0 + 12.95);
  EXPECT_FALSE(mover(escort.car1).isMoving());
  EXPECT_FALSE(mover(escort.car2).isMoving());
  runTo(t0 + 13.05);
  EXPECT_EQ(prompt(), "Follow President Car");
  EXPECT_TRUE(mover(escort.car1).isMoving());
  EXPECT_TRUE(mover(escort.car2).isMoving());
  const glm::vec3 seat = president().position();
  // 2.95 s after the seat position was read; more than 20 m in that time is far beyond walking
  // pace, so it is the car that carries him.
  runTo(t0 + 16.0);
  EXPECT_GT(glm::length(president().position() - seat), 20.0f) << "the president travels with his car";
  EXPECT_EQ(president().position(), president().parent()->getComponent<PathMover>()->gameObject().transformPoint(
                                        president().localPosition()));
}

TEST_F(EscortTest, TheCarArrivingAgainOrLeavingStartsNothingMore) {
  const double t0 = moveTo(*car, kInPickup);
  // The flow is already started, so neither this exit nor the next entry may log a failure. The
  // log is the place to look, because levelFailed itself follows two seconds later.
  moveTo(*car, kAway);  // a "PlayerCar" leaving changes nothing
  moveTo(*car, kInPickup);
  runTo(t0 + 3.05);
  EXPECT_TRUE(presidentMover().isMoving());
  const float walked = presidentMover().distance();
  runTo(t0 + 5.5);
  EXPECT_GT(presidentMover().distance(), walked) << "no second Move restarted the walk";
  EXPECT_EQ(logs->count("level failed called"), 0);
}

TEST_F(EscortTest, ThePlayerLeavingInTheFirstThreeSecondsCancelsThePickupSilently) {
  // The hero has to be inside first: it is his exit that cancels, and he cannot leave a zone he
  // never entered.
  moveTo(*hero, kInPickup + glm::vec3(2, 0, 0));
  const double t0 = moveTo(*car, kInPickup);
  moveTo(*hero, kAway);
  // The waiting sequence reads this flag when its three seconds are up, and goes no further if it
  // is false. The collider stays on, unlike after a failure, so a later arrival can start the
  // pickup again.
  EXPECT_FALSE(pickup().isstarted);
  runTo(t0 + 6.0);
  EXPECT_TRUE(pickup().presidentPickUpPoint->activeSelf());
  EXPECT_FALSE(presidentAnimator().getBool("walk"));
  EXPECT_FALSE(pickup().ispresidentmoving);
  EXPECT_TRUE(pickup().gameObject().getComponent<platform::BoxCollider>()->enabled());
  EXPECT_EQ(logs->count("level failed called"), 0);
}

// Cancelling only clears isstarted; it does not stop the waiting sequence. If a new arrival sets
// the flag again before the first three seconds are up, both sequences pass the check and each
// runs every step, about one second apart.
TEST_F(EscortTest, ACancelAndANewArrivalWithinThreeSecondsRunTwoPickups) {
  moveTo(*hero, kInPickup + glm::vec3(2, 0, 0));
  const double t0 = moveTo(*car, kInPickup);
  moveTo(*hero, kAway);  // cancels: isstarted false
  moveTo(*car, kAway);
  runTo(t0 + 1.0);
  const double t1 = moveTo(*car, kInPickup);  // a second sequence; the first finds isstarted true again
  runTo(t0 + 3.05);
  EXPECT_TRUE(presidentMover().isMoving()) << "the first sequence went on";
  // The first sequence started the walk at t0 + 3, roughly t1 + 2, so he has walked for about 0.9
  // s, or 1.4 m at 1.6 m/s.
  runTo(t1 + 2.9);
  const float walked = presidentMover().distance();
  EXPECT_GT(walked, 1.0f);
  // The second Move came at t1 + 3 and put him back at the start: 0.05 s of walking is under 0.1
  // m.
  runTo(t1 + 3.05);
  EXPECT_LT(presidentMover().distance(), walked) << "the second Move started the walk again";
  runTo(t0 + 13.05);
  EXPECT_TRUE(mover(escort.car1).isMoving());
  // The cars show the same pattern: started at t0 + 13, about t1 + 12, and sent off again from the
  // start of their path at t1 + 13.
  runTo(t1 + 12.9);
  const float driven = mover(escort.car1).distance();
  runTo(t1 + 13.05);
  EXPECT_LT(mover(escort.car1).distance(), driven) << "the second sequence started the cars again";
}

TEST_F(EscortTest, ThePlayerLeavingOnceThePresidentWalksFailsTheLevelTwoSecondsLater) {
  for (double leaveAt : {5.0, 20.0}) {  // while he walks, and after the motorcade has left
    SCOPED_TRACE(leaveAt);
    // Failing switches the pickup's collider off, so each pass needs a newly built scene; the one
    // gtest prepared is simply replaced.
    SetUp();
    moveTo(*hero, kInPickup + glm::vec3(2, 0, 0));
    const double t0 = moveTo(*car, kInPickup);
    runTo(t0 + leaveAt);
    const double left = moveTo(*hero, kAway);
    EXPECT_TRUE(logs->contains("level failed called"));
    EXPECT_FALSE(pickup().gameObject().getComponent<platform::BoxCollider>()->enabled());
    EXPECT_FALSE(pickup().isstarted);
    // The log line comes at once, but the flag is set only two seconds after the exit.
    runTo(left + 1.95);
    EXPECT_FALSE(GameConstants::levelFailed);
    runTo(left + 2.05);
    EXPECT_TRUE(GameConstants::levelFailed);
    GameConstants::ResetAllStatic();
  }
}

TEST_F(EscortTest, ASensorRidingInThePlayersCarIsNobodyInTheZones) {
  // The hero's reach for door handles, a trigger, stays on while he sits in his car.
  auto& reach = engine->scenes().activeScene()->createObject("Reach", car);
  // With this tag the sensor looks like the hero to a zone; being a trigger is what must rule it
  // out. If it counted, driving into the finish would start the drop-off, and driving out of the
  // pickup would fail the level.
  reach.setTag("Player");
  reach.addComponent<platform::BoxCollider>().setTrigger(true);
  const double t0 = moveTo(*car, kInPickup);
  // Past the three-second step, when the player leaving the pickup would fail the level rather
  // than quietly cancel it.
  runTo(t0 + 4.0);
  ASSERT_TRUE(pickup().ispresidentmoving);
  moveTo(*car, kInFinish);
  EXPECT_FALSE(finish().isstarted) << "arriving by car does not start the drop-off";
  runTo(now() + 3.0);
  EXPECT_EQ(logs->count("level failed called"), 0) << "driving off is no walking away";
  EXPECT_TRUE(pickup().isstarted);
}

TEST_F(EscortTest, ThePresidentRidesAtElevenSecondsEvenBeforeHeReachesTheCar) {
  // From 3 s to 11 s he covers only 8 × 0.1 = 0.8 m. He is attached to the car by the clock all
  // the same, while the messages and the "car" pose, which belong to the end of his path, have not
  // come.
  presidentMover().settings().speed = 0.1f;
  const double t0 = moveTo(*car, kInPickup);
  runTo(t0 + 11.05);
  EXPECT_EQ(president().parent(), escort.car1);
  EXPECT_FALSE(logs->contains("hi i am called"));
  EXPECT_FALSE(presidentAnimator().getBool("car"));
}

TEST_F(EscortTest, AtTheEndOfEveryPathThePresidentIsSeatedOneSecondLater) {
  auto& controller = *president().getComponent<PresidentControllerScript>();
  // The second pass shows that the end of the path is reported for each path given, not just for
  // the first.
  for (int walk = 0; walk < 2; ++walk) {
    SCOPED_TRACE(walk);
    logs->clear();
    // Cleared along with the log, so that the second pass cannot succeed on what the first one
    // left behind.
    presidentAnimator().setBool("car", false);
    controller.ChangePath(platform::WaypointPath("Short", {{0, 0, 30}, {0, 0, 31.6f}}));
    EXPECT_TRUE(presidentAnimator().getBool("walk"));
    runFor(0.95);
    EXPECT_FALSE(logs->contains("hi i am called"));
    runFor(0.1);  // 1.6 m at 1.6 m/s
    EXPECT_TRUE(logs->contains("hi i am called"));
    EXPECT_TRUE(logs->contains("playing"));
    EXPECT_TRUE(presidentAnimator().getBool("car"));
    EXPECT_NEAR(doorClip().time, 0.0f, 0.05f);
    const double ended = now();
    runTo(ended + 0.95);
    EXPECT_NE(president().position(), controller.point->position());
    runTo(ended + 1.05);
    EXPECT_EQ(president().position(), controller.point->position());
    EXPECT_FALSE(presidentMover().isMoving());
  }
}

TEST_F(EscortTest, AnEmptyWalkStillEndsThePickupTheWrittenWay) {
  // With no waypoints the walk ends as soon as it starts at 3 s, and he is seated a second later,
  // at 4 s. The ride at 11 s and the drive at 13 s keep their times, since they do not wait for
  // the walk.
  presidentMover().setPath(platform::WaypointPath("Nowhere", {}));
  const double t0 = moveTo(*car, kInPickup);
  runTo(t0 + 3.2);
  EXPECT_TRUE(logs->contains("path 'Nowhere' has 0 waypoints: nothing to follow"));
  EXPECT_TRUE(logs->contains("hi i am called")) << "the end of an empty path is reached at once";
  runTo(t0 + 4.2);
  EXPECT_EQ(president().position(), president().getComponent<PresidentControllerScript>()->point->position());
  runTo(t0 + 13.05);
  EXPECT_EQ(president().parent(), escort.car1);
  EXPECT_TRUE(mover(escort.car1).isMoving());
}

// Each call opens the door from the start and schedules its own closing two seconds later; a new
// call does not cancel the earlier closing. With calls at 0 s and 1 s the door starts to close at
// 2 s, then jumps back to fully open and closes again at 3 s.
TEST_F(EscortTest, TheDoorPlayedTwiceWithinTwoSecondsClosesTwice) {
  auto& door = *escort.car1->getComponent<CarDoorAnimation>();
  door.PlayAnimation();
  EXPECT_EQ(doorClip().speed, 1.0f);
  runFor(1.0);
  EXPECT_GT(doorClip().time, 0.5f);
  door.PlayAnimation();
  EXPECT_NEAR(doorClip().time, 0.0f, 1e-6f) << "the second call opens from the start again";
  EXPECT_EQ(logs->count("playing"), 2);
  runFor(1.05);
  EXPECT_EQ(doorClip().speed, -1.0f) << "the first closing, 2 s after the first call";
  runFor(0.5);
  const float closing = doorClip().time;
  // At 3.05 s. While closing, the clip's time only falls, so a value higher than at 2.55 s means
  // it was set back to the end.
  runFor(0.5);
  EXPECT_EQ(doorClip().speed, -1.0f);
  EXPECT_GT(doorClip().time, closing) << "the second closing starts again from the clip's end";
  runFor(2.0);
  EXPECT_NEAR(doorClip().time, 0.0f, 1e-4f) << "shut";
}

TEST_F(EscortTest, WheelsStandStillUntilTheCarStartsThenTurnAtOneHundredFiftyAboutX) {
  auto& controller = *escort.car2->getComponent<SplineMoveCarControllerScript>();
  ASSERT_EQ(controller.wheels.size(), 4u);
  EXPECT_EQ(controller.sp, escort.car2->getComponent<PathMover>());
  for (GameObject* wheel : controller.wheels) EXPECT_EQ(wheel->getComponent<platform::Spin>()->rate(), glm::vec3(0));
  // EnableRotation sets x alone and keeps this 30 on y. StopRotation clears all three axes, which
  // is why the wheels have (150, 0, 0) after StartMovement.
  controller.wheels[0]->getComponent<platform::Spin>()->setRate({0, 30, 0});
  controller.EnableRotation();
  EXPECT_EQ(controller.wheels[0]->getComponent<platform::Spin>()->rate(), glm::vec3(150, 30, 0)) << "y and z kept";
  controller.StopRotation();
  controller.StartMovement();
  EXPECT_TRUE(controller.sp->isMoving());
  for (GameObject* wheel : controller.wheels)
    EXPECT_EQ(wheel->getComponent<platform::Spin>()->rate(), glm::vec3(150, 0, 0));
  controller.Stop();
  EXPECT_FALSE(controller.sp->isMoving());
  for (GameObject* wheel : controller.wheels) EXPECT_EQ(wheel->getComponent<platform::Spin>()->rate(), glm::vec3(0));

  // The drive must not depend on the wheel list: with nothing to turn, the mover is started all
  // the same.
  controller.wheels.clear();
  controller.StartMovement();
  EXPECT_TRUE(controller.sp->isMoving()) << "a car without wheels still drives";
}

TEST_F(EscortTest, TheMotorcadeHaltsAtTheEndOfItsDrive) {
  const double t0 = moveTo(*car, kInPickup);
  runTo(t0 + 13.05);
  auto& spin = *escort.car1->getComponent<SplineMoveCarControllerScript>()->wheels[0]->getComponent<platform::Spin>();
  EXPECT_EQ(spin.rate().x, 150.0f);
  // Long enough for the whole drive. The wheels' spin is a component apart from the mover, so it
  // has to be stopped as well when the path ends.
  runFor(20.0);
  EXPECT_FALSE(mover(escort.car1).isMoving());
  EXPECT_EQ(spin.rate(), glm::vec3(0)) << "the scene's Stop at the end of the path";
  EXPECT_EQ(escort.car1->position(), mover(escort.car1).path().points.back());
  EXPECT_GT(glm::length(escort.car2->position() - escort.car1->position()), 7.0f) << "the escort stops ahead";
}

TEST_F(EscortTest, TheDropOffStandsThePresidentOutAtThreeWalksAtFourAndAHalfAndEndsAtSixAndAHalf) {
  // Puts him in the riding pose without playing the pickup, so that the drop-off has something to
  // clear at 3 s.
  presidentAnimator().setBool("car", true);
  const double t0 = moveTo(*hero, kInFinish);
  EXPECT_TRUE(finish().isstarted);
  runTo(t0 + 2.95);
  EXPECT_TRUE(finish().gameObject().getComponent<platform::BoxCollider>()->enabled());
  EXPECT_TRUE(presidentAnimator().getBool("car"));
  runTo(t0 + 3.05);
  EXPECT_FALSE(finish().gameObject().getComponent<platform::BoxCollider>()->enabled());
  EXPECT_EQ(president().position(), finish().pposition->position());
  EXPECT_FALSE(presidentAnimator().getBool("car"));
  EXPECT_TRUE(logs->contains("playing"));
  EXPECT_TRUE(finish().ispresidentmoving);
  runTo(t0 + 4.45);
  // He stands beside the car for a second and a half, then walks from 4.5 s; completion follows at
  // 6.5 s without waiting for the walk to end.
  EXPECT_FALSE(presidentMover().isMoving());
  runTo(t0 + 4.55);
  EXPECT_TRUE(presidentMover().isMoving());
  EXPECT_EQ(presidentMover().path().name, "PresidentDropOffWalk");
  runTo(t0 + 6.45);
  EXPECT_FALSE(GameConstants::levelComplete);
  runTo(t0 + 6.55);
  EXPECT_TRUE(GameConstants::levelComplete);
  // The collider went off at 3 s, so this exit and entry are not noticed at all.
  moveTo(*hero, kAway);
  moveTo(*hero, kInFinish);
  EXPECT_EQ(logs->count("playing"), 1) << "the zone, off, starts no second drop-off";
}

TEST_F(EscortTest, LeavingTheFinishZoneEarlyLeavesItDeadForTheRestOfTheLevel) {
  moveTo(*car, kInFinish);  // a car counts for nothing here
  EXPECT_FALSE(finish().isstarted);
  moveTo(*car, kAway);
  const double t0 = moveTo(*hero, kInFinish);
  moveTo(*hero, kAway);
  EXPECT_FALSE(finish().gameObject().getComponent<platform::BoxCollider>()->enabled());
  // Well past the 6.5 s at which a drop-off left to run would complete the level.
  runTo(t0 + 8.0);
  EXPECT_FALSE(logs->contains("playing")) << "the door did not move";
  EXPECT_FALSE(GameConstants::levelComplete);
  moveTo(*hero, kInFinish);
  EXPECT_FALSE(finish().isstarted);
}

// The waits and the door's clip run on game time. Each part stops the clock in the middle of a
// wait, steps many frames, and then expects just the remainder: 1 s for the pickup after 2 s
// played, and about 3.45 s for the drop-off after 3.05 s.
TEST_F(EscortTest, APausedGameHoldsThePickupTheDoorAndTheDropOff) {
  const double t0 = moveTo(*car, kInPickup);
  runTo(t0 + 2.0);
  engine->time().setTimeScale(0.0f);
  for (int i = 0; i < 600; ++i) step();
  EXPECT_TRUE(pickup().presidentPickUpPoint->activeSelf());
  engine->time().setTimeScale(1.0f);
  const double resumed = now();
  runTo(resumed + 0.95);
  EXPECT_TRUE(pickup().presidentPickUpPoint->activeSelf());
  runTo(resumed + 1.05);
  EXPECT_FALSE(pickup().presidentPickUpPoint->activeSelf()) << "3 s of game time after the arrival";

  const double d0 = moveTo(*hero, kInFinish);
  runTo(d0 + 3.05);
  EXPECT_NEAR(doorClip().time, 0.05f, 0.05f);
  engine->time().setTimeScale(0.0f);
  const float doorAt = doorClip().time;
  for (int i = 0; i < 600; ++i) step();
  EXPECT_EQ(doorClip().time, doorAt);
  EXPECT_FALSE(GameConstants::levelComplete);
  engine->time().setTimeScale(1.0f);
  const double again = now();
  // 3.05 + 3.5 = 6.55 s of game time since the hero entered, just past the completion at 6.5 s.
  runTo(again + 3.5);
  EXPECT_TRUE(GameConstants::levelComplete);
}
