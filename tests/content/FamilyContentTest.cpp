#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/GamePlayFixture.h"
#include "content/City.h"
#include "content/FamilyContent.h"
#include "content/Interiors.h"
#include "gameplay/GamePlayScript.h"
#include "missions/AnimationPlayerScript.h"
#include "vehicles/DriveVehicle.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/core/Scene.h"
#include "platform/input/ScriptedInput.h"
#include "platform/kits/Cutaway.h"
#include "platform/physics/BoxCollider.h"
#include "platform/visual/Figure.h"
#include "platform/visual/MeshRenderer.h"
#include "state/PrefKeys.h"
#include "state/LevelConstants.h"

using content::CityLayout;
using content::Interior;
using platform::GameObject;

namespace {

constexpr float kWalkerRadius = 0.3f;  // metres, the hero's and the wife's

std::vector<platform::Bounds> solids(const platform::Scene& scene) {
  std::vector<platform::Bounds> out;
  for (const auto& o : scene.objects())
    for (const auto* c : o->getComponents<platform::BoxCollider>())
      if (!c->isTrigger && c->gameObject().activeInHierarchy()) out.push_back(c->bounds());
  return out;
}

/// The solid that a walker of `radius` standing at p would stand in; nullptr for none.
const platform::Bounds* blockedAt(const std::vector<platform::Bounds>& boxes, glm::vec3 p, float radius) {
  for (const auto& b : boxes)
    if (p.x + radius > b.min.x && p.x - radius < b.max.x && p.z + radius > b.min.z && p.z - radius < b.max.z &&
        b.min.y < 1.5f && b.max.y > 0.2f)
      return &b;
  return nullptr;
}

/// Every 10 cm along the polyline through `points` (building-local), in the world.
std::vector<glm::vec3> walk(const Interior& in, const std::vector<glm::vec3>& points) {
  std::vector<glm::vec3> out;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::vec3 a = in.world(points[i]), b = in.world(points[i + 1]);
    const int n = std::max(1, int(glm::distance(a, b) / 0.1f));
    for (int k = 0; k <= n; ++k) out.push_back(glm::mix(a, b, float(k) / float(n)));
  }
  return out;
}

/// Where along `path` a walker of `radius` first meets a solid; empty when nowhere.
std::string firstBlocked(const std::vector<platform::Bounds>& boxes, const std::vector<glm::vec3>& path, float radius) {
  for (const glm::vec3& p : path)
    if (blockedAt(boxes, p, radius)) return "blocked at " + std::to_string(p.x) + ", " + std::to_string(p.z);
  return {};
}

/// The city with its two buildings, as the gameplay scene has them.
class CityInteriorsTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    loadScene("City", [this](platform::Scene& s) {
      layout = content::buildCity(s);
      interiors = content::buildCityInteriors(s);
    });
  }
  std::vector<std::pair<const char*, const Interior*>> both() const {
    return {{"restaurant", &interiors.restaurant}, {"home", &interiors.home}};
  }

  CityLayout layout;
  content::CityInteriors interiors;
};

TEST_F(CityInteriorsTest, EachDoorOpensOnASidewalkAndTheWayFromItToTheSeatIsClear) {
  const auto boxes = solids(*engine->scenes().activeScene());
  for (const auto& [name, in] : both()) {
    SCOPED_TRACE(name);
    const glm::vec3 street = in->approach + glm::vec3(0, 0, -2.0f);
    EXPECT_TRUE(layout.onSidewalk(in->world(street))) << "the door faces a street";
    const glm::vec3 beforeChair = in->seat + glm::vec3(0, 0, -0.6f);
    const auto path =
        walk(*in, {street, in->approach, in->doorway, in->doorway + glm::vec3(0, 0, 1.5f), beforeChair, in->seat});
    EXPECT_EQ(firstBlocked(boxes, path, kWalkerRadius), "");
  }
}

TEST_F(CityInteriorsTest, TheCooksWayFromTheKitchenToTheTableIsClear) {
  const auto boxes = solids(*engine->scenes().activeScene());
  for (const auto& [name, in] : both()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(firstBlocked(boxes, walk(*in, in->kitchenPath), 0.2f), "");
  }
}

TEST_F(CityInteriorsTest, TheWallsBesideTheDoorAndAllRoundAreSolid) {
  const auto boxes = solids(*engine->scenes().activeScene());
  for (const auto& [name, in] : both()) {
    SCOPED_TRACE(name);
    const glm::vec3 half = in->cutaway->interiorHalfSize;
    const glm::vec3 wallPoints[] = {{2.0f, 0, -half.z}, {-2.0f, 0, -half.z}, {0, 0, half.z},
                                    {half.x, 0, 1.0f},  {-half.x, 0, -1.0f}};
    for (const glm::vec3& p : wallPoints) EXPECT_NE(blockedAt(boxes, in->world(p), 0.0f), nullptr) << p.x << ", " << p.z;
  }
}

// ---- In the gameplay scene -------------------------------------------------------------------

class FamilyLevelTest : public testing_support::GamePlayFixture {
 protected:
  GameObject& meal() { return object("RestaurantMeal"); }
  static bool drawn(const GameObject& o) {
    for (const auto* mesh : o.getComponents<platform::MeshRenderer>())
      if (!mesh->enabled()) return false;
    return true;
  }
};

TEST_F(FamilyLevelTest, OnlyLevelTwoHasItsDinnerSetAndTheSitButtonWaitsForTheChair) {
  for (int level = 1; level <= LevelConstants::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    playLevel(level);
    EXPECT_EQ(meal().activeInHierarchy(), level == 2);
    EXPECT_TRUE(meal().isChildOf(object("Level2")));
    EXPECT_FALSE(shown("SitChairButton"));
    EXPECT_TRUE(object("SitChairButton").isChildOf(object("GamePlayUI")));
    GamePlayScript& g = gameplay();
    EXPECT_EQ(g.Player, g.currentHero);
    ASSERT_NE(g.level2Contoller, nullptr);
    for (GameObject* part : {g.sitpoint, g.Female, &g.level2Contoller->gameObject(), g.level2Contoller->RestuarentPoint,
                             g.level2Contoller->sitOnChairPoint, g.level2Contoller->enterypointParticle})
      EXPECT_TRUE(part && part->isChildOf(meal()));
    EXPECT_EQ(g.sitChairBtn, &object("SitChairButton"));
  }
}

TEST_F(FamilyLevelTest, TheRestaurantOpensToTheFollowCameraWhileTheHeroIsInside) {
  playLevel(2);
  GameObject& restaurant = object("Restaurant");
  GameObject& hero = *gameplay().currentHero;
  struct Case {
    const char* where;
    glm::vec3 local;
    bool inside;
  };
  for (const Case c : {Case{"by the table", {3.0f, 0, -2.0f}, true}, Case{"on the street", {0, 0, -14.0f}, false}}) {
    SCOPED_TRACE(c.where);
    hero.setPosition(restaurant.transformPoint(c.local));
    hero.setRotation(restaurant.rotation());  // facing in, so the camera swings round behind him
    runFor(3.0);
    EXPECT_EQ(drawn(*restaurant.findChild("Roof")), !c.inside);
    EXPECT_EQ(drawn(*restaurant.findChild("FrontWall")), !c.inside) << "the camera looks in through the front";
    EXPECT_TRUE(drawn(*restaurant.findChild("BackWall")));
  }
}

// Level 2 as a player plays it, through the keys, axes and buttons the app feeds: round the
// back of his car to its door, F, down his street to the restaurant, F again, round the car's
// front, in at the door, across to his chair, Sit; the wife brings the food and the level is won.
class LevelTwoRunTest : public FamilyLevelTest {
 protected:
  LevelTwoRunTest() { engine->addSystem(script); }
  ~LevelTwoRunTest() override { engine->removeSystem(script); }
  GameObject& hero() const { return *gameplay().currentHero; }
  /// Runs until `at` seconds after the objective was confirmed.
  void runUntil(double at) { runFor(start + at - engine->time().unscaledTime()); }

  platform::ScriptedInput script;
  double start = 0.0;
};

TEST_F(LevelTwoRunTest, TheHeroDrivesToTheRestaurantSitsDownAndIsServed) {
  engine->prefs().setInt(PrefKeys::kCash, 250);
  playLevel(2);
  start = engine->time().unscaledTime();
  using platform::Key;
  script.setAxis("Horizontal", -1.0f, start + 0.5, 0.85);
  script.setAxis("Vertical", 1.0f, start + 1.35, 0.75);
  script.pressKey(Key::F, start + 2.5, 0.3);
  script.pressKey(Key::W, start + 8.5, 5.95);    // about 55 m down the street
  script.pressKey(Key::S, start + 14.45, 3.0);
  script.pressKey(Key::F, start + 18.0, 0.3);
  script.pressKey(Key::W, start + 23.5, 1.4);    // past the car's front
  script.pressKey(Key::D, start + 25.0, 2.7);    // across the sidewalk and in at the door
  script.pressKey(Key::D, start + 30.0, 0.6);    // to his chair, once the view has settled

  runUntil(22.0);
  EXPECT_FALSE(hero().getComponent<DriveVehicle>()->gettingOnCar) << "out of his car";
  EXPECT_LT(glm::distance(gameplay().car->position(), object("RestuarentPoint").position()), 12.0f);
  EXPECT_TRUE(shown("EntranceEffect"));
  runUntil(27.8);
  EXPECT_GE(logs->count("playing"), 1);
  const platform::ClipState& door = *object("FrontDoor").getComponent<platform::ClipAnimation>()->state("door2");
  EXPECT_EQ(door.speed, -1.0f) << "opened as he came in, closing behind him";
  EXPECT_FALSE(shown("EntranceEffect"));
  EXPECT_FALSE(shown("SitChairButton"));
  runUntil(31.0);
  ASSERT_TRUE(click("SitChairButton")) << "standing in the chair zone";
  step(3);
  EXPECT_EQ(hero().getComponent<platform::Figure>()->action(), platform::FigureAction::Sit);
  EXPECT_TRUE(shown("Tray"));
  runUntil(41.0);
  EXPECT_TRUE(shown("Food"));
  EXPECT_FALSE(GameConstants::levelComplete) << "not before 5 s after the food is on the table";
  runUntil(44.0);
  EXPECT_TRUE(GameConstants::levelComplete);
  EXPECT_EQ(text("GameOverTitle"), "Level COMPLETE");
  EXPECT_EQ(engine->prefs().getInt(PrefKeys::kCash), 1250);
}

}  // namespace
