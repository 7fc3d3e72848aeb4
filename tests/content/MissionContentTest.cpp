// Level 1 played to its end in the real GamePlay scene, the motorcade's route through the
// city's streets, and the mission sandboxes playing by themselves.
#include <gtest/gtest.h>

#include <string>

#include "common/GamePlayFixture.h"
#include "content/City.h"
#include "content/MissionContent.h"
#include "content/Sandboxes.h"
#include "content/StreetRoute.h"
#include "gameplay/IntelligentDistanceCalculator.h"
#include "missions/FinishPointScript.h"
#include "missions/Level1ControllerScript.h"
#include "missions/LevelFailDetectorScript.h"
#include "platform/core/Time.h"
#include "platform/kits/PathMover.h"
#include "platform/kits/Ragdoll.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/storage/Preferences.h"
#include "state/PrefKeys.h"

using platform::GameObject;
using testing_support::GamePlayFixture;

namespace {

class LevelOneTest : public GamePlayFixture {
 protected:
  /// Until the level's car and hero carry bodies of their own, the test gives them one.
  static void giveBody(GameObject& o, glm::vec3 size) {
    if (o.getComponent<platform::BoxCollider>() || o.getComponent<platform::Collider>()) return;
    auto& box = o.addComponent<platform::BoxCollider>();
    box.size = size;
    box.center = {0, size.y * 0.5f, 0};
    o.addComponent<platform::RigidBody>().isKinematic = true;
  }
  void runUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& eachFrame = {}) {
    const double until = engine->time().time() + seconds;
    while (!done() && engine->time().time() < until) {
      if (eachFrame) eachFrame();
      step();
    }
  }
};

}  // namespace

TEST_F(LevelOneTest, IsWonByPickingThePresidentUpFollowingHisCarAndSeeingHimOut) {
  const int32_t cash = engine->prefs().getInt(PrefKeys::kCash);
  playLevel(1);
  GamePlayScript& play = gameplay();
  GameObject& car = *play.car;
  GameObject& hero = *play.currentHero;
  giveBody(car, {1.8f, 1.45f, 4.4f});
  giveBody(hero, {0.6f, 1.8f, 0.6f});
  auto* pickup = scene().findComponent<Level1ControllerScript>();
  auto* finish = scene().findComponent<FinishPointScript>();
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
  runUntil([&] { return car1.getComponent<platform::PathMover>()->isMoving(); }, 14.0);
  EXPECT_EQ(play.promptext->text, "Follow President Car");
  EXPECT_EQ(play.vehicleIntelligentDistanceCalculator->targetDestination, &car1);
  EXPECT_EQ(pickup->President->parent(), &car1);

  // He follows twelve metres behind until the motorcade stops.
  auto* drive = car1.getComponent<platform::PathMover>();
  runUntil([&] { return !drive->isMoving(); }, 90.0, [&] {
    car.setPosition(car1.position() - car1.forward() * 12.0f);
    car.setRotation(car1.rotation());
  });
  ASSERT_FALSE(drive->isMoving()) << "the motorcade reached its stop";
  EXPECT_FALSE(GameConstants::levelFailed) << "the route keeps inside the fail zone";

  // Out of the car and on foot into the finish zone.
  hero.setPosition(car.position() + car.right() * 3.0f);
  hero.setActive(true);
  step(5);
  hero.setPosition(finish->gameObject().position());
  runUntil([&] { return GameConstants::levelComplete; }, 8.0);
  EXPECT_TRUE(GameConstants::levelComplete);
  EXPECT_FALSE(GameConstants::levelFailed);
  EXPECT_EQ(gameOver().gameOverTitle_text->text, "Level COMPLETE");
  EXPECT_EQ(engine->prefs().getInt(PrefKeys::kCash), cash + 500);
  EXPECT_EQ(engine->prefs().getInt(PrefKeys::kUnlockLevel), 2);
}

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
