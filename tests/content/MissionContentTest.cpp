// Level 1 played to its end in the real GamePlay scene, the motorcade's route through the
// city's streets, and the mission sandboxes playing by themselves.
#include <gtest/gtest.h>

#include <string>

#include "common/GamePlayFixture.h"
#include "content/City.h"
#include "content/MissionContent.h"
#include "content/Sandboxes.h"
#include "content/StreetRoute.h"
#include "gameplay/Countdown.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "missions/FinishPointScript.h"
#include "platform/anim/Animator.h"
#include "missions/Level1ControllerScript.h"
#include "missions/LevelFailDetectorScript.h"
#include "missions/PresidentControllerScript.h"
#include "platform/core/Time.h"
#include "platform/kits/PathMover.h"
#include "platform/kits/Ragdoll.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/storage/Preferences.h"
#include "state/LevelConstants.h"
#include "state/PrefKeys.h"

using platform::GameObject;
using testing_support::GamePlayFixture;

namespace {

// Places cars and heroes by hand and steps the engine until a flag changes. Some tests below use
// it directly; the escort and drop-off suites derive from it.
class LevelOneTest : public GamePlayFixture {
 protected:
  /// Until the level's car and hero carry bodies of their own, the test gives them one.
  static void giveBody(GameObject& o, glm::vec3 size) {
    // An object that already has a collider keeps it, so calling this on one that brings its own
    // adds no second body.
    if (o.getComponent<platform::BoxCollider>() || o.getComponent<platform::Collider>()) return;
    auto& box = o.addComponent<platform::BoxCollider>();
    box.setSize(size);
    // Half the height up, so the box stands on the object's origin: a car 1.45 high fills 0 to
    // 1.45, not -0.725 to 0.725.
    box.setCenter({0, size.y * 0.5f, 0});
    // Kinematic, because the tests set positions outright and gravity or contacts must not move
    // the object in between.
    o.addComponent<platform::RigidBody>().setKinematic(true);
  }
  // Steps frame by frame until done holds or the given seconds of engine time have passed. Running
  // out of time is not a failure here, so callers check the condition again afterwards.
  void runUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& eachFrame = {}) {
    const double until = engine->time().time() + seconds;
    while (!done() && engine->time().time() < until) {
      // Called before the step, so each frame is simulated with the places it has just set. The
      // default is an empty function, which would throw if called.
      if (eachFrame) eachFrame();
      step();
    }
  }
};

}  // namespace

class EscortLevelTest : public LevelOneTest, public ::testing::WithParamInterface<int> {};

// Each escort level played with the car and the hero moved by hand: into the pickup zone, twelve
// metres behind the president's car to its stop, and on foot into the finish zone. The run
// leaves most of the countdown for the drive to the pickup that a player makes himself.
TEST_P(EscortLevelTest, IsWonByPickingThePresidentUpFollowingHisCarAndSeeingHimOut) {
  const int level = GetParam();
  const int32_t cash = engine->prefs().getInt(PrefKeys::kCash);
  // The level played is also the one stored as unlocked, so winning it has to raise the number by
  // one.
  engine->prefs().setInt(PrefKeys::kUnlockLevel, level);
  playLevel(level);
  GamePlayScript& play = gameplay();
  GameObject& car = *play.car;
  GameObject& hero = *play.currentHero;
  giveBody(car, {1.8f, 1.45f, 4.4f});
  giveBody(hero, {0.6f, 1.8f, 0.6f});
  // Levels count from 1 but the array from 0: level 3 is LevelsObject[2].
  GameObject& root = *play.LevelsObject[size_t(level - 1)];
  auto* pickup = root.getComponentInChildren<Level1ControllerScript>();
  auto* finish = root.getComponentInChildren<FinishPointScript>();
  ASSERT_NE(pickup, nullptr);
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(play.vehicleIntelligentDistanceCalculator->targetDestination, pickup->presidentPickUpPoint)
      << "the driving indicator leads to the pickup";

  // The hero in his car drives it into the pickup zone.
  hero.setActive(false);
  car.setPosition(pickup->gameObject().position());
  runUntil([&] { return pickup->isstarted; }, 1.0);
  ASSERT_TRUE(pickup->isstarted);
  GameObject& car1 = *pickup->Car1;
  // The car sets off some time after the pickup starts, so the prompt, the indicator and the
  // president's new parent are looked at only after this wait.
  runUntil([&] { return car1.getComponent<platform::PathMover>()->isMoving(); }, 14.0);
  EXPECT_EQ(play.promptext->text, "Follow President Car");
  EXPECT_EQ(play.vehicleIntelligentDistanceCalculator->targetDestination, &car1);
  EXPECT_EQ(pickup->President->parent(), &car1);

  // He follows twelve metres behind until the motorcade stops.
  auto* drive = car1.getComponent<platform::PathMover>();
  runUntil([&] { return !drive->isMoving(); }, 120.0, [&] {
    // Set anew each frame from the car ahead, so the follower takes the same corners: with Car1 at
    // z 100 facing +z it stands at z 88.
    car.setPosition(car1.position() - car1.forward() * 12.0f);
    car.setRotation(car1.rotation());
  });
  ASSERT_FALSE(drive->isMoving()) << "the motorcade reached its stop";
  EXPECT_FALSE(GameConstants::levelFailed) << "the route keeps inside the fail zones";

  // Out of the car and on foot into the finish zone.
  hero.setPosition(car.position() + car.right() * 3.0f);
  // Made active only after he is placed, so he appears beside the car and not where he was left.
  // Three metres to the side clears both boxes given above: half of 1.8 and half of 0.6 take up
  // 1.2.
  hero.setActive(true);
  step(5);
  hero.setPosition(finish->gameObject().position());
  runUntil([&] { return GameConstants::levelComplete; }, 8.0);
  EXPECT_TRUE(GameConstants::levelComplete);
  EXPECT_FALSE(GameConstants::levelFailed);
  EXPECT_GT(countdown().timeLeft, 150.0f) << "time enough left for a player's own drive to the pickup";
  EXPECT_EQ(gameOver().gameOverTitle_text->text, "Level COMPLETE");
  EXPECT_EQ(engine->prefs().getInt(PrefKeys::kCash), cash + LevelConstants::levelReward[size_t(level - 1)]);
  EXPECT_EQ(engine->prefs().getInt(PrefKeys::kUnlockLevel), level + 1);
}

// The test asserts a Level1ControllerScript in the level, so only levels with a pickup belong in
// this list; level 9, which has none, is covered by DropOffLevelTest.
INSTANTIATE_TEST_SUITE_P(PickupLevels, EscortLevelTest, ::testing::Values(1, 3, 4, 5, 6, 7));

TEST_F(LevelOneTest, DrivingOutOfThePlayAreaFailsTheLevel) {
  playLevel(1);
  GameObject& car = *gameplay().car;
  giveBody(car, {1.8f, 1.45f, 4.4f});
  step(3);
  car.setPosition({-360, 0, 88});
  runUntil([&] { return GameConstants::levelFailed; }, 3.0);
  EXPECT_TRUE(GameConstants::levelFailed);
  EXPECT_TRUE(logs->contains("level failed called"));
}

TEST(StreetRouteTest, KeepsToTheRightHandLaneAndCutsItsCorners) {
  const content::CityLayout city = content::cityLayout();
  const content::StreetRoute route = content::streetRoute(city, {{60, 148}, {60, 180}, {180, 180}});
  ASSERT_TRUE(route.error.empty()) << route.error;
  // Both legs shift 1.75 to the right of travel: heading +z gives x 61.75, heading +x gives z
  // 178.25. The two lanes would meet at (61.75, 178.25); the corner is cut 5.25 before and after
  // that, at z 173 and x 67.
  const std::vector<glm::vec3> expected = {{61.75f, 0, 148}, {61.75f, 0, 173}, {67, 0, 178.25f}, {180, 0, 178.25f}};
  ASSERT_EQ(route.points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(route.points[i].x, expected[i].x, 1e-4f) << i;
    EXPECT_NEAR(route.points[i].z, expected[i].z, 1e-4f) << i;
    EXPECT_TRUE(city.onRoad(route.points[i])) << i;
  }
}

TEST(StreetRouteTest, RefusesLegsOffTheStreetsOrAslantNamingTheLeg) {
  const content::CityLayout city = content::cityLayout();
  struct Case {
    std::vector<glm::vec2> corners;
    std::string error;
  };
  // Legs are numbered from 0. Going from (60, 148) to (90, 178) changes both coordinates, so it is
  // aslant; two equal places make a leg with no direction, which gets the same message. In the
  // third case the first two legs pass and the last, down from (90, 180), is refused at (90, 170).
  for (const Case& c : {Case{{{60, 148}}, "a route needs at least two places, got 1"},
                        Case{{{60, 148}, {90, 178}}, "leg 0 to 1 does not run along x or z"},
                        Case{{{60, 150}, {60, 180}, {90, 180}, {90, 150}}, "leg 2 to 3 leaves the streets at (90, 170)"},
                        Case{{{60, 150}, {60, 150}}, "leg 0 to 1 does not run along x or z"}}) {
    const content::StreetRoute route = content::streetRoute(city, c.corners);
    EXPECT_EQ(route.error, c.error);
    EXPECT_TRUE(route.points.empty());
  }
}

TEST_F(LevelOneTest, TheLevelsRouteKeepsToTheStreets) {
  // Planned straight from the level's data; value() throws if level 1 has no escort, which fails
  // the test.
  const content::StreetRoute route = content::streetRoute(content::cityLayout(), content::loadLevel(1, content::cityLayout()).level.escort.value().route);
  EXPECT_TRUE(route.error.empty()) << route.error;
  startLevel(1);
  EXPECT_FALSE(logs->contains("motorcade route refused"));
  ASSERT_NE(scene().findComponent<Level1ControllerScript>(), nullptr);
}

class SandboxTest : public GamePlayFixture {};

TEST_F(SandboxTest, EverySandboxIsRegisteredAndPlaysByItself) {
  for (const content::Sandbox& sandbox : content::sandboxes()) {
    SCOPED_TRACE(sandbox.name);
    EXPECT_TRUE(std::string(sandbox.name).ends_with("Sandbox"));
    ASSERT_TRUE(engine->scenes().loadNow(sandbox.name));
    // These flags are static and outlive a scene, so a win or a loss in one sandbox would
    // otherwise carry over into the next.
    GameConstants::ResetAllStatic();
    runFor(5.0);
  }
}

TEST_F(SandboxTest, TheMissionSandboxesShowTheirPieceToItsEnd) {
  ASSERT_TRUE(engine->scenes().loadNow("MotorcadeSandbox"));
  GameConstants::ResetAllStatic();
  runFor(35.0);
  EXPECT_TRUE(GameConstants::levelComplete) << "pickup, drive and drop-off";
  EXPECT_FALSE(GameConstants::levelFailed);

  ASSERT_TRUE(engine->scenes().loadNow("FailZoneSandbox"));
  GameConstants::ResetAllStatic();
  runFor(6.0);
  EXPECT_TRUE(GameConstants::levelFailed);

  ASSERT_TRUE(engine->scenes().loadNow("RagdollSandbox"));
  runFor(8.0);
  for (auto* ragdoll : scene().findComponents<platform::Ragdoll>()) EXPECT_TRUE(ragdoll->resting());
}

class DropOffLevelTest : public LevelOneTest {};

// Level 9's motorcade has arrived before the player: the president sits in his car at the
// finish, the driving indicator leads there, and walking into the finish zone wins.
TEST_F(DropOffLevelTest, WithoutAPickupThePresidentWaitsInHisCarAtTheFinish) {
  engine->prefs().setInt(PrefKeys::kUnlockLevel, 9);
  playLevel(9);
  GamePlayScript& play = gameplay();
  giveBody(*play.currentHero, {0.6f, 1.8f, 0.6f});
  GameObject& root = *play.LevelsObject[8];
  EXPECT_EQ(root.getComponentInChildren<Level1ControllerScript>(), nullptr);
  auto* finish = root.getComponentInChildren<FinishPointScript>();
  ASSERT_NE(finish, nullptr);
  // Looked up as a pointer first, so that a missing president ends the test at the assertion below
  // and is not dereferenced.
  GameObject* president = root.getComponentInChildren<PresidentControllerScript>()
                              ? &root.getComponentInChildren<PresidentControllerScript>()->gameObject()
                              : nullptr;
  ASSERT_NE(president, nullptr);
  GameObject* car1 = president->parent();
  ASSERT_NE(car1, nullptr);
  EXPECT_EQ(car1->name(), "Car1");
  EXPECT_LT(glm::distance(car1->position(), finish->gameObject().position()), 8.0f) << "his car stands by the finish";
  const glm::vec3 target = play.carcamera->targetDestination->position();
  EXPECT_LT(glm::distance(target, car1->position()), 0.01f) << "the driving indicator leads to his car";

  play.currentHero->setPosition(finish->gameObject().position());
  runUntil([&] { return GameConstants::levelComplete; }, 8.0);
  EXPECT_TRUE(GameConstants::levelComplete);
  EXPECT_EQ(president->parent(), car1) << "he gets out beside his car and walks off";
  EXPECT_FALSE(car1->getComponent<platform::PathMover>()->isMoving());
}

// Level 3's incident: the walkers stay hidden until the player's car reaches their stretch of
// the avenue, then walk for three seconds and collapse.
TEST_F(LevelOneTest, TheRagdollIncidentWaitsForThePlayersCar) {
  playLevel(3);
  GameObject& car = *gameplay().car;
  giveBody(car, {1.8f, 1.45f, 4.4f});
  GameObject* figure = gameplay().LevelsObject[2]->findChild("RagdollFigure1");
  GameObject* zone = gameplay().LevelsObject[2]->findChild("RagdollStartZone");
  ASSERT_NE(figure, nullptr);
  ASSERT_NE(zone, nullptr);
  // Longer than the whole three-second walk, so an incident that began with the level would have
  // shown the figure by now.
  runFor(4.0);
  EXPECT_FALSE(figure->activeSelf()) << "nothing happens before the car comes";
  car.setPosition(zone->position());
  step(2);
  EXPECT_TRUE(figure->activeSelf());
  auto* animator = figure->getComponent<platform::Animator>();
  // The two waits bracket the three-second walk: the animator must still run 2.5 seconds in and be
  // off by 3.5.
  runFor(2.5);
  EXPECT_TRUE(animator->enabled()) << "still walking";
  runFor(1.0);
  EXPECT_FALSE(animator->enabled()) << "collapsed";
  EXPECT_FALSE(GameConstants::levelFailed);
}
