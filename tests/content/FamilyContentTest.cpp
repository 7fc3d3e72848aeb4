#include <gtest/gtest.h>

#include <map>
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
#include "platform/visual/Environment.h"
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
      if (!c->isTrigger() && c->gameObject().activeInHierarchy()) out.push_back(c->bounds());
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
  /// The meal set under level `n`'s root; nullptr when it has none.
  GameObject* mealOf(int n) {
    GameObject& root = object("Level" + std::to_string(n));
    for (GameObject* c : root.children())
      if (c->name() == "RestaurantMeal" || c->name() == "FamilyHomeMeal") return c;
    return nullptr;
  }
  /// The object called `name` within `under`.
  static GameObject* within(GameObject& under, const std::string& name) {
    for (GameObject* c : under.children()) {
      if (c->name() == name) return c;
      if (GameObject* found = within(*c, name)) return found;
    }
    return nullptr;
  }
  static bool drawn(const GameObject& o) {
    for (const auto* mesh : o.getComponents<platform::MeshRenderer>())
      if (!mesh->enabled()) return false;
    return true;
  }
};

TEST_F(FamilyLevelTest, TheFamilyLevelsHaveTheirDinnersSetAndTheSitButtonWaitsForTheChair) {
  const std::map<int, std::string> meals = {{2, "RestaurantMeal"}, {8, "FamilyHomeMeal"}, {10, "FamilyHomeMeal"}};
  for (int level = 1; level <= LevelConstants::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    playLevel(level);
    for (int n = 1; n <= LevelConstants::kLevelCount; ++n) {
      GameObject* m = mealOf(n);
      ASSERT_EQ(m != nullptr, meals.count(n) == 1) << "level " << n;
      if (!m) continue;
      EXPECT_EQ(m->name(), meals.at(n));
      EXPECT_EQ(m->activeInHierarchy(), n == level) << "level " << n << "'s meal";
    }
    EXPECT_TRUE(meal().isChildOf(object("Level2")));
    EXPECT_FALSE(shown("SitChairButton"));
    EXPECT_TRUE(object("SitChairButton").isChildOf(object("GamePlayUI")));
    GamePlayScript& g = gameplay();
    EXPECT_EQ(g.Player, g.currentHero);
    ASSERT_NE(g.level2Contoller, nullptr);
    // The sit steps serve the played level's meal, or level 2's in a level without one.
    GameObject& served = *mealOf(meals.count(level) ? level : 2);
    for (GameObject* part : {g.sitpoint, g.Female, &g.level2Contoller->gameObject(), g.level2Contoller->RestuarentPoint,
                             g.level2Contoller->sitOnChairPoint, g.level2Contoller->enterypointParticle})
      EXPECT_TRUE(part && part->isChildOf(served));
    EXPECT_EQ(g.sitChairBtn, &object("SitChairButton"));
    // Only the evening is lit by a low, warm sun.
    const auto& light = *object("Environment").getComponent<platform::Environment>();
    EXPECT_EQ(light.sunColor != platform::Environment{}.sunColor, level == 10);
    EXPECT_EQ(light.sunDirection.y > -0.5f, level == 10) << "the sun low";
    // Only the evening has the gift on the table, standing on its top from the start.
    GameObject* gift = within(served, "Gift");
    EXPECT_EQ(gift != nullptr, level == 10);
    if (gift) {
      EXPECT_TRUE(gift->activeInHierarchy());
      const glm::vec3 top = within(served, "FoodPoint")->position();
      EXPECT_NEAR(gift->position().y, top.y, 0.01f);
      EXPECT_LT(glm::distance(glm::vec2(gift->position().x, gift->position().z), glm::vec2(top.x, top.z)), 0.8f);
    }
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

namespace {

// Levels 8 and 10 as a player plays them: round the back of his car to its door, F, down the
// street to the house with the garden, F; then on foot he steers by eye, the stick pointed each
// frame from him to where he is going as his camera sees it: to the garden gate, in at the door,
// round to his chair; Sit; the wife brings the food from the kitchen and the level is won.
class FamilyHomeRunTest : public FamilyLevelTest {
 protected:
  FamilyHomeRunTest() { engine->addSystem(script); }
  ~FamilyHomeRunTest() override { engine->removeSystem(script); }
  GameObject& hero() const { return *gameplay().currentHero; }
  GameObject& inMeal(const std::string& name) {
    GameObject* o = within(*mealOf(level), name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  double now() const { return engine->time().unscaledTime(); }
  static glm::vec2 flat(const GameObject& o) { return {o.position().x, o.position().z}; }
  void runUntil(double at) { runFor(start + at - now()); }

  /// Round the back of the car and in.
  void getIn() {
    script.setAxis("Horizontal", -1.0f, start + 0.5, 0.85);
    script.setAxis("Vertical", 1.0f, start + 1.35, 0.75);
    script.pressKey(platform::Key::F, start + 2.5, 0.3);
    runUntil(8.5);
  }
  void key(platform::Key k, bool down) {
    script.at(now(), [this, k, down] { engine->input().setKey(k, down); });
  }
  /// Drives straight on down his lane and stops with the car's middle at `stop`, as a driver does
  /// who watches the road: W while it is clear, off the pedal behind whatever stands in his lane,
  /// S to brake for the stop. Then F, and out. False when he does not get there in time.
  bool driveTo(glm::vec2 stop, double seconds) {
    using platform::Key;
    GameObject& car = *gameplay().car;
    const double until = now() + seconds;
    glm::vec2 last = flat(car);
    bool stopped = false;
    while (now() < until && !stopped) {
      const glm::vec2 at = flat(car);
      const float speed = glm::length(at - last) * 60.0f;
      last = at;
      const glm::vec3 f3 = car.forward();
      const glm::vec2 ahead = glm::normalize(glm::vec2(f3.x, f3.z)), right{ahead.y, -ahead.x};
      const float left = glm::dot(stop - at, ahead);
      bool blocked = false;
      for (const auto& o : scene().objects())
        if ((o->name() == "TrafficCar" || o->name() == "TrafficBike" || o->name() == "Pedestrian") &&
            o->activeInHierarchy()) {
          const glm::vec2 d = flat(*o) - at;
          blocked = blocked || (glm::dot(d, ahead) > 0 && glm::dot(d, ahead) < 16 && std::fabs(glm::dot(d, right)) < 2.6f);
        }
      const float brakeFrom = speed * speed / 12.0f + 2.0f;  // metres to stop at about 6 m/s2
      const bool brake = left < brakeFrom && speed > 0.5f;
      key(Key::W, !blocked && left > brakeFrom);
      key(Key::S, brake || (blocked && speed > 2.0f));
      stopped = left < 3.0f && speed < 0.3f;
      step();
    }
    key(Key::W, false);
    key(Key::S, false);
    step();
    if (!stopped) return false;
    script.pressKey(Key::F, now() + 0.5, 0.3);
    runFor(5.0);
    return true;
  }

  /// Walks through `points` (x, z) on the stick, within `seconds`; false when he does not get there.
  bool walkThrough(const std::vector<glm::vec2>& points, double seconds) {
    const GameObject& camera = object("MainCamera");
    const double until = now() + seconds;
    for (const glm::vec2& target : points) {
      while (true) {
        const glm::vec2 at{hero().position().x, hero().position().z};
        const glm::vec2 to = target - at;
        if (glm::length(to) < 0.25f) break;
        if (now() > until) {
          steer(glm::vec2(0.0f));
          return false;
        }
        glm::vec3 f = camera.forward();
        const glm::vec2 forward = glm::normalize(glm::vec2(f.x, f.z));
        const glm::vec2 right{forward.y, -forward.x};
        const float push = glm::length(to) < 1.5f ? 0.45f : 1.0f;  // slower near it, as one lines up
        const glm::vec2 stick = glm::normalize(glm::vec2(glm::dot(to, right), glm::dot(to, forward))) * push;
        steer(stick);
        step();
      }
    }
    steer(glm::vec2(0.0f));
    step();
    return true;
  }
  void steer(glm::vec2 stick) {
    script.setAxis("Horizontal", stick.x, now());
    script.setAxis("Vertical", stick.y, now());
  }

  /// After the drive: out of the car within `carWithin` metres of the door, then on foot through the gate, the door and
  /// `inside` to the chair; Sit, and the food 5 s before the level is won.
  void walkInAndDine(const std::vector<glm::vec2>& beforeDoor, const std::vector<glm::vec2>& inside, int reward,
                     float carWithin) {
    EXPECT_FALSE(hero().getComponent<DriveVehicle>()->gettingOnCar) << "out of his car";
    EXPECT_LT(glm::distance(gameplay().car->position(), inMeal("RestuarentPoint").position()), carWithin);
    EXPECT_TRUE(inMeal("EntranceEffect").activeInHierarchy());
    const glm::vec2 approach = flat(inMeal("RestuarentPoint")), doorway = flat(inMeal("EntranceZone"));
    std::vector<glm::vec2> way = beforeDoor;
    way.push_back(approach);
    way.push_back(doorway + glm::normalize(doorway - approach) * 1.2f);
    way.insert(way.end(), inside.begin(), inside.end());
    way.push_back(flat(inMeal("ChairZone")));
    ASSERT_TRUE(walkThrough(way, 40.0)) << "stopped at " << hero().position().x << ", " << hero().position().z;
    EXPECT_GE(logs->count("playing"), 1) << "the door opened for him";
    EXPECT_FALSE(inMeal("EntranceEffect").activeInHierarchy());
    runFor(0.3);
    ASSERT_TRUE(click("SitChairButton")) << "standing in the chair zone";
    step(3);
    EXPECT_EQ(hero().getComponent<platform::Figure>()->action(), platform::FigureAction::Sit);
    EXPECT_LT(glm::distance(hero().position(), inMeal("SitPoint").position()), 0.01f);
    EXPECT_TRUE(inMeal("Tray").activeInHierarchy());
    const double sat = now();
    while (!inMeal("Food").activeInHierarchy() && now() < sat + 20) step();
    ASSERT_TRUE(inMeal("Food").activeInHierarchy()) << "served";
    runFor(4.8);
    EXPECT_FALSE(GameConstants::levelComplete) << "not before 5 s after the food is on the table";
    runFor(0.4);
    EXPECT_TRUE(GameConstants::levelComplete);
    EXPECT_EQ(text("GameOverTitle"), "Level COMPLETE");
    EXPECT_EQ(engine->prefs().getInt(PrefKeys::kCash), 250 + reward);
    EXPECT_GT(countdown().timeLeft, 200.0f) << "won well inside the time";
  }

  platform::ScriptedInput script;
  double start = 0.0;
  int level = 0;
};

TEST_F(FamilyHomeRunTest, LevelEightTheHeroDrivesHomeSitsDownAtTheFamilyTableAndIsServed) {
  engine->prefs().setInt(PrefKeys::kCash, 250);
  level = 8;
  playLevel(level);
  start = now();
  getIn();
  // Some 110 m south, to stop by the garden gate.
  const glm::vec2 gate = flat(inMeal("RestuarentPoint"));
  ASSERT_TRUE(driveTo({gameplay().car->position().x, gate.y + 3.5f}, 60.0));
  // Out on the street side: past the car's front, then over the sidewalk to the gate.
  const glm::vec3 car = gameplay().car->position();
  walkInAndDine({{car.x + 1.6f, car.z - 4.0f}}, {}, LevelConstants::levelReward[7], 10.0f);
}

TEST_F(FamilyHomeRunTest, LevelTenTheHeroComesHomeOverTheBridgeToTheGiftOnTheTable) {
  engine->prefs().setInt(PrefKeys::kCash, 250);
  level = 10;
  playLevel(level);
  start = now();
  EXPECT_TRUE(inMeal("Gift").activeInHierarchy()) << "on the table from the start";
  getIn();
  // North over the river, to stop across the street from the house.
  ASSERT_TRUE(driveTo({gameplay().car->position().x, flat(inMeal("RestuarentPoint")).y - 2.0f}, 90.0));
  // Across the street to the gate; inside, round the table's end to the chair on its far side.
  const glm::vec2 table = flat(inMeal("FoodPoint")), chair = flat(inMeal("ChairZone"));
  const glm::vec2 across = glm::normalize(chair - table);
  const glm::vec2 toDoor = flat(inMeal("EntranceZone")) - table;
  const glm::vec2 side = glm::normalize(toDoor - across * glm::dot(toDoor, across));
  walkInAndDine({}, {table - across * 1.6f + side * 1.5f, table + across * 1.6f + side * 1.5f},
                LevelConstants::levelReward[9], 17.0f);  // the width of the street
}

}  // namespace
