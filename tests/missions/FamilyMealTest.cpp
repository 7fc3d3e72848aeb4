/*
 * Plays a family meal in a small room: entering opens the door and prompts the player, the chair
 * zone offers a sit button, and sitting down sends the wife off with the tray. At the end of her
 * path the food goes on the table, and the level completes five seconds later. Most tests move a
 * tagged body between zones or call the button's handler, then read the prompt, clips, animators
 * and static flags. Two smaller groups check the animator state that clears her flags and a
 * handler that holds a clip for one second. The waits run on game time, so a pause holds them.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/EngineFixture.h"
#include "gameplay/GamePlayScript.h"
#include "missions/AnimationHandler.h"
#include "missions/AnimationPlayerScript.h"
#include "missions/ChairSitControllerScript.h"
#include "missions/WomenControllerScript.h"
#include "missions/WomenPlaceTrayStateListener.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/kits/PathMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"
#include "state/GameConstants.h"

using platform::GameObject;
using testing_support::EngineFixture;

namespace {

constexpr float kDoorSeconds = 1.0f;

/// A room in a small scene: the gameplay controller with its prompt, the entrance zone at the
/// door with its clip, the chair zone with the sit button, and two walkers: the hero and a car.
class FamilyMealTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The objects are linked by hand here, and the pointers kept in the fixture belong to this
    // scene.
    loadScene("Room", [this](platform::Scene& s) {
      gameplay = &s.createObject("GamePlayScript").addComponent<GamePlayScript>();
      auto& prompt = s.createObject("PromptDialog");
      prompt.setActive(false);
      gameplay->promptdialog = &prompt;
      gameplay->promptext = &s.createObject("PromptText", &prompt).addComponent<platform::Text>();

      auto& zone = s.createObject("EntranceZone");
      zone.addComponent<platform::BoxCollider>().setTrigger(true);
      door = &zone.addComponent<platform::ClipAnimation>();
      door->addClip("door2", kDoorSeconds);
      // The door stays shut and still until somebody enters; the tests rely on it not playing at
      // the start.
      door->playAutomatically = false;
      entrance = &zone.addComponent<AnimationPlayerScript>();
      entrance->doorOpeningAnimation = door;
      entrance->enterypointParticle = &s.createObject("EntranceEffect");
      entrance->sitOnChairPoint = &s.createObject("ChairMarker");

      auto& chairZone = s.createObject("ChairZone");
      chairZone.setPosition({10, 0, 0});
      chairZone.addComponent<platform::BoxCollider>().setTrigger(true);
      sitButton = &s.createObject("SitButton");
      // Hidden from the start, so that a visible button can only come from the chair zone.
      sitButton->setActive(false);
      chairZone.addComponent<ChairSitControllerScript>().eatbtn = sitButton;

      hero = &walker(s, "Hero", "Player");
      heroAnimator = &hero->addComponent<platform::Animator>();
      heroAnimator->addState({"Idle", 1.0f});
      heroAnimator->addBool("sit");
      car = &walker(s, "Car", "PlayerCar");

      auto& seat = s.createObject("SitPoint");
      seat.setPosition({10.5f, 0, 0.8f});
      // A turn of 30 degrees differs from the hero's default rotation, so the seating test can
      // tell that rotation is copied as well as position.
      seat.setRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
      buildWife(s);
      gameplay->Player = hero;
      gameplay->sitpoint = &seat;
      gameplay->Female = &wife->gameObject();
      gameplay->sitChairBtn = sitButton;
      gameplay->level2Contoller = entrance;
    });
    step();
  }

  /// The wife walks 4 m from the kitchen at 2 m/s, and puts the food down at the end.
  void buildWife(platform::Scene& s) {
    auto& o = s.createObject("Wife");
    o.setPosition(kKitchen);
    auto& animator = o.addComponent<platform::Animator>();
    animator.addState({"Idle", 1.0f});
    animator.addState({"walk", 1.0f});
    animator.addState({"place", 1.0f}).loop = false;
    animator.addBool("walk");
    animator.addBool("place");
    animator.addTransition({"Idle", "walk", {{"walk", platform::AnimatorCondition::Mode::IsTrue}}});
    animator.addTransition({"", "place", {{"place", platform::AnimatorCondition::Mode::IsTrue}}});
    animator.addTransition({"place", "Idle", {}, 1.0f});
    // Entering "place" clears both flags. If "walk" stayed true, the Idle-to-walk transition would
    // set her walking on the spot as soon as "place" had led back to Idle.
    animator.addStateListener<WomenPlaceTrayStateListener>("place");
    platform::PathMoverSettings settings;
    settings.speed = 2.0f;
    auto& mover = o.addComponent<platform::PathMover>(settings);
    // Two legs of 2 m each: at 2 m/s the way takes two seconds, the figure the tests' waits are
    // built on.
    mover.setPath({"KitchenToTable", {kKitchen, kKitchen + glm::vec3(2, 0, 0), kKitchen + glm::vec3(4, 0, 0)}});
    wife = &o.addComponent<WomenControllerScript>();
    wife->sp = &mover;
    wife->animator = &animator;
    wife->Food = &s.createObject("Food");
    wife->Food->setActive(false);
    wife->FoodHand = &s.createObject("Tray", &o);
    wife->FoodHand->setActive(false);
    // The end of the path is what puts the food down, so a walk that is restarted before its end
    // never places anything. The time is noted for the checks of the five seconds that follow.
    mover.addEndListener([this] {
      wife->PlaceFood();
      placedAt = engine->time().time();
    });
  }

  static GameObject& walker(platform::Scene& s, const std::string& name, const std::string& tag) {
    auto& o = s.createObject(name);
    o.setTag(tag);
    // Both walkers start outside the two zones, so the first move into one is a real entry.
    o.setPosition(kAway);
    o.addComponent<platform::SphereCollider>().setRadius(0.3f);
    // Kinematic, so that it stays where a test puts it, with no fall or push from physics, and is
    // still seen by the triggers.
    o.addComponent<platform::RigidBody>().setKinematic(true);
    return o;
  }
  /// Puts the walker somewhere and lets a physics step see it there.
  void moveTo(GameObject& o, glm::vec3 at) {
    o.setPosition(at);
    step(2);
  }
  float doorTime() const { return door->state("door2")->time; }
  float doorSpeed() const { return door->state("door2")->speed; }

  static constexpr glm::vec3 kAway{0, 0, -30};
  static constexpr glm::vec3 kKitchen{20, 0, 5};
  static constexpr glm::vec3 kAtDoor{0, 0, 0};
  static constexpr glm::vec3 kAtChair{10, 0, 0};

  GamePlayScript* gameplay = nullptr;
  platform::ClipAnimation* door = nullptr;
  AnimationPlayerScript* entrance = nullptr;
  GameObject* sitButton = nullptr;
  GameObject* hero = nullptr;
  platform::Animator* heroAnimator = nullptr;
  GameObject* car = nullptr;
  WomenControllerScript* wife = nullptr;
  // Negative means that no walk has ended yet.
  double placedAt = -1.0;  // scaled seconds when the food went on the table
};

TEST_F(FamilyMealTest, EveryEntryPromptsAndOpensTheDoorFromItsClosedPose) {
  for (int entry = 1; entry <= 3; ++entry) {
    SCOPED_TRACE(entry);
    // Emptied on each pass, so the text checked below must have been written by this entry.
    gameplay->promptext->text.clear();
    moveTo(*hero, kAtDoor);
    EXPECT_EQ(logs->count("playing"), entry);
    EXPECT_EQ(gameplay->promptext->text, "Go and Eat Food");
    EXPECT_TRUE(gameplay->promptdialog->activeSelf());
    EXPECT_TRUE(door->isPlaying("door2"));
    EXPECT_EQ(doorSpeed(), 1.0f);
    EXPECT_LT(doorTime(), 0.05f) << "opens from the closed pose";
    EXPECT_FALSE(entrance->enterypointParticle->activeSelf());
    // Well short of the one-second clip. Leaving now must jump to the clip's end before closing,
    // and the next entry, 0.3 s into that closing, must jump back to zero.
    runFor(0.4);  // the door only part open
    moveTo(*hero, kAway);
    EXPECT_EQ(doorSpeed(), -1.0f);
    EXPECT_TRUE(door->isPlaying("door2"));
    EXPECT_GT(doorTime(), kDoorSeconds - 0.05f) << "closes from the clip's end, also half open";
    runFor(0.3);  // and re-entered while half closed
  }
}

TEST_F(FamilyMealTest, LeavingAfterTheDoorHasClosedPlaysTheClosingAgain) {
  moveTo(*hero, kAtDoor);
  // Two seconds outlast the one-second clip both here and after the exit, so the door is fully
  // shut and at rest before the quick visit.
  runFor(2.0);
  moveTo(*hero, kAway);
  runFor(2.0);
  EXPECT_FALSE(door->isPlaying());
  EXPECT_EQ(doorTime(), 0.0f);
  moveTo(*hero, kAtDoor);
  // Only a few frames after the entry: the door has barely begun to open, yet the exit starts the
  // full closing clip.
  moveTo(*hero, kAway);
  EXPECT_TRUE(door->isPlaying("door2"));
  EXPECT_EQ(doorSpeed(), -1.0f);
}

TEST_F(FamilyMealTest, OnlyThePlayerOpensTheDoorOrShowsTheSitButton) {
  // The car comes from the same helper as the hero, with the same collider and body, so its tag is
  // what keeps the zones from reacting.
  moveTo(*car, kAtDoor);
  moveTo(*car, kAway);
  moveTo(*car, kAtChair);
  EXPECT_EQ(logs->count("playing"), 0);
  EXPECT_TRUE(gameplay->promptext->text.empty());
  EXPECT_FALSE(gameplay->promptdialog->activeSelf());
  EXPECT_FALSE(door->isPlaying());
  EXPECT_TRUE(entrance->enterypointParticle->activeSelf());
  EXPECT_FALSE(sitButton->activeSelf());
  // A car leaving the chair zone does not hide the hero's button either.
  moveTo(*hero, kAtChair);
  moveTo(*car, kAway);
  EXPECT_TRUE(sitButton->activeSelf());
}

TEST_F(FamilyMealTest, TheChairZoneShowsTheSitButtonWhileThePlayerStandsInIt) {
  // Twice, because the button has to follow each entry and exit rather than appear once.
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    moveTo(*hero, kAtChair);
    EXPECT_TRUE(sitButton->activeSelf());
    moveTo(*hero, kAway);
    EXPECT_FALSE(sitButton->activeSelf());
  }
}

TEST_F(FamilyMealTest, ThePromptStaysUpTwoSecondsAndTheDoorHoldsWhilePaused) {
  moveTo(*hero, kAtDoor);
  const float openedTo = doorTime();
  engine->time().setTimeScale(0.0f);
  // Longer than the two seconds the prompt stays up, so a wait in real time would have hidden it
  // by now.
  runFor(3.0);
  EXPECT_TRUE(gameplay->promptdialog->activeSelf());
  EXPECT_EQ(doorTime(), openedTo);
  engine->time().setTimeScale(1.0f);
  runFor(2.1);
  EXPECT_FALSE(gameplay->promptdialog->activeSelf());
  // The one-second clip has ended and holds its last pose, so the time is exactly the clip's
  // length.
  EXPECT_EQ(doorTime(), kDoorSeconds);
}

TEST_F(FamilyMealTest, SittingDownSeatsTheHeroAndSendsTheWifeOffWithTheTray) {
  moveTo(*hero, kAtChair);
  ASSERT_TRUE(sitButton->activeSelf());
  gameplay->OnSitChairBtn();
  EXPECT_EQ(hero->position(), gameplay->sitpoint->position());
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(hero->rotation(), gameplay->sitpoint->rotation())), 1.0f, 1e-6f);
  EXPECT_TRUE(heroAnimator->getBool("sit"));
  EXPECT_TRUE(wife->FoodHand->activeSelf());
  EXPECT_TRUE(wife->animator->getBool("walk"));
  EXPECT_TRUE(wife->sp->isMoving());
  EXPECT_FALSE(wife->Food->activeSelf());
  EXPECT_FALSE(sitButton->activeSelf());
  EXPECT_FALSE(entrance->sitOnChairPoint->activeSelf());
  // One second at 2 m/s is about 2 m; asking for more than 1 m leaves room for the start.
  runFor(1.0);
  EXPECT_TRUE(wife->animator->isInState("walk"));
  EXPECT_GT(wife->gameObject().position().x, kKitchen.x + 1.0f);
}

TEST_F(FamilyMealTest, TheChairZoneShowsTheButtonAgainAfterSitting) {
  moveTo(*hero, kAtChair);
  gameplay->OnSitChairBtn();
  // Sitting down hid the button without the hero leaving the zone, so a real exit and a new entry
  // are needed to bring it back.
  moveTo(*hero, kAway);
  moveTo(*hero, kAtChair);
  EXPECT_TRUE(sitButton->activeSelf());
}

TEST_F(FamilyMealTest, TheFoodGoesOnTheTableAtTheEndOfHerWayAndTheLevelCompletesFiveSecondsLater) {
  // Called directly, with the hero far from the chair: the handler does not ask whether he stands
  // in the zone.
  gameplay->OnSitChairBtn();
  runFor(2.2);  // 4 m at 2 m/s
  ASSERT_GT(placedAt, 0.0);
  EXPECT_TRUE(wife->Food->activeSelf());
  EXPECT_FALSE(wife->FoodHand->activeSelf());
  EXPECT_EQ(logs->count("hi i am playing"), 1);
  EXPECT_TRUE(wife->animator->isInState("place"));
  EXPECT_FALSE(wife->animator->getBool("walk"));
  // The request is already withdrawn although she is still in the state: the listener cleared it
  // on entry.
  EXPECT_FALSE(wife->animator->getBool("place"));
  // Measured from the moment the food was placed rather than from the button, so the frame in
  // which the walk ended does not matter. The next 0.2 s lead from 4.9 s to 5.1 s.
  runFor(placedAt + 4.9 - engine->time().time());
  EXPECT_FALSE(GameConstants::levelComplete);
  runFor(0.2);
  EXPECT_TRUE(GameConstants::levelComplete);
}

TEST_F(FamilyMealTest, SittingDownAgainSendsTheWifeOffFromTheKitchenOnceMore) {
  gameplay->OnSitChairBtn();
  runFor(1.0);
  // Halfway along, the second call puts her back at the first waypoint and the two seconds start
  // over.
  gameplay->OnSitChairBtn();
  step();
  EXPECT_LT(wife->gameObject().position().x, kKitchen.x + 0.1f) << "back at the start of her way";
  EXPECT_TRUE(wife->sp->isMoving());
  // The first walk would have ended one second after the restart. At 1.9 s nothing is placed, so
  // it is gone, and the new one needs its full two seconds.
  runFor(1.9);
  EXPECT_LT(placedAt, 0.0) << "the first walk never ends";
  runFor(0.3);
  EXPECT_GT(placedAt, 0.0);
  // Once more after the food is on the table: the tray again, a second walk, a second completion.
  const double firstPlace = placedAt;
  gameplay->OnSitChairBtn();
  EXPECT_TRUE(wife->FoodHand->activeSelf());
  runFor(2.2);
  EXPECT_GT(placedAt, firstPlace);
  EXPECT_EQ(logs->count("hi i am playing"), 2);
}

TEST_F(FamilyMealTest, PauseHoldsTheWifeAndThePendingCompletion) {
  gameplay->OnSitChairBtn();
  runFor(0.5);
  const glm::vec3 where = wife->gameObject().position();
  engine->time().setTimeScale(0.0f);
  runFor(10.0);
  EXPECT_EQ(wife->gameObject().position(), where);
  engine->time().setTimeScale(1.0f);
  // 0.5 + 2.0 = 2.5 s of walking time, so the food has been on the table for about half a second
  // when the second pause begins.
  runFor(2.0);
  ASSERT_GT(placedAt, 0.0);
  engine->time().setTimeScale(0.0f);
  // Twice the five seconds of the pending completion, yet it must not come while the scale is
  // zero.
  runFor(10.0);
  EXPECT_FALSE(GameConstants::levelComplete);
  engine->time().setTimeScale(1.0f);
  runFor(5.1);
  EXPECT_TRUE(GameConstants::levelComplete);
}

// ---- The tray-placing state ----------------------------------------------------------------

TEST(WomenPlaceTrayStateListenerTest, EnteringTheStateResetsWalkAndPlaceAndSaysSo) {
  platform::Engine engine;
  // Declared after the engine whose log it reads, and so destroyed before it.
  platform::LogCapture logs(engine.log());
  platform::Animator* animator = nullptr;
  // The builder runs when the scene is loaded, not here, so the animator pointer is null until
  // loadNow.
  engine.scenes().registerScene("Wife", [&](platform::Scene& s) {
    animator = &s.createObject("Wife").addComponent<platform::Animator>();
    animator->addState({"Idle", 1.0f});
    animator->addState({"walk", 1.0f});
    animator->addState({"place", 1.5f});
    animator->addBool("walk");
    animator->addBool("place");
    animator->addTransition({"Idle", "walk", {{"walk", platform::AnimatorCondition::Mode::IsTrue}}});
    animator->addTransition({"walk", "place", {{"place", platform::AnimatorCondition::Mode::IsTrue}}});
    animator->addStateListener<WomenPlaceTrayStateListener>("place");
  });
  engine.scenes().loadNow("Wife");
  engine.runFor(0.1);
  // In this machine "place" can be reached only from "walk", so she has to be walking before it is
  // requested. "walk" is then still true on entry, which makes its reset visible.
  animator->setBool("walk", true);
  engine.runFor(0.1);
  ASSERT_TRUE(animator->isInState("walk"));
  EXPECT_EQ(logs.count("hi i am playing"), 0);
  animator->setBool("place", true);
  engine.runFor(0.1);
  EXPECT_TRUE(animator->isInState("place"));
  EXPECT_FALSE(animator->getBool("walk"));
  EXPECT_FALSE(animator->getBool("place"));
  EXPECT_EQ(logs.count("hi i am playing"), 1);
}

// ---- A clip held for a second ----------------------------------------------------------------

class AnimationHandlerTest : public EngineFixture {
 protected:
  void SetUp() override {
    loadScene("RevolvingDoor", [this](platform::Scene& s) {
      auto& door = s.createObject("RevolvingDoor");
      clips = &door.addComponent<platform::ClipAnimation>();
      auto& turn = clips->addClip("Revolve", 4.0f);
      // Looping, so the clip is still running whenever a test looks at it and a stop can only come
      // from the handler.
      turn.loop = true;
      handler = &door.addComponent<AnimationHandler>();
    });
    step();
  }
  float speed() const { return clips->state("Revolve")->speed; }

  platform::ClipAnimation* clips = nullptr;
  AnimationHandler* handler = nullptr;
};

TEST_F(AnimationHandlerTest, APauseHoldsTheDefaultClipForOneSecond) {
  // The test never assigns this field; the handler found the clip component on its own object.
  ASSERT_EQ(handler->animationComponent, clips);
  handler->PauseAnimation();
  const float heldAt = clips->state("Revolve")->time;
  // The hold is bracketed at 0.95 s and 1.05 s. Speed zero freezes the clip's time, so it goes on
  // from the same pose.
  runFor(0.95);
  EXPECT_EQ(speed(), 0.0f);
  EXPECT_EQ(clips->state("Revolve")->time, heldAt);
  runFor(0.1);
  EXPECT_EQ(speed(), 1.0f);
  EXPECT_GT(clips->state("Revolve")->time, heldAt);
}

TEST_F(AnimationHandlerTest, ASecondPauseWithinTheSecondSchedulesASecondResume) {
  handler->PauseAnimation();
  runFor(0.5);
  handler->PauseAnimation();
  EXPECT_EQ(speed(), 0.0f);
  runFor(0.55);  // 1.05 s after the first call
  EXPECT_EQ(speed(), 1.0f) << "the first resume keeps its time";
  clips->state("Revolve")->speed = 0.25f;  // so that the second resume shows
  runFor(0.4);   // 1.45 s after the first, 0.95 s after the second call
  EXPECT_EQ(speed(), 0.25f);
  runFor(0.1);
  EXPECT_EQ(speed(), 1.0f);
}

TEST_F(AnimationHandlerTest, APausedGameHoldsTheResume) {
  handler->PauseAnimation();
  engine->time().setTimeScale(0.0f);
  runFor(3.0);
  EXPECT_EQ(speed(), 0.0f);
  engine->time().setTimeScale(1.0f);
  // The three paused seconds did not count, so the whole second is still to run.
  runFor(1.05);
  EXPECT_EQ(speed(), 1.0f);
}

}  // namespace
