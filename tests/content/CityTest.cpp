/*
 * Checks the generated city's geometry, both built alone and inside the gameplay scene. Some tests
 * build scenes in a headless engine and read back object positions, mesh parts and collider
 * bounds, while others put points to the city layout's own road and sidewalk queries. Two helpers
 * join these views: one gathers the fixed obstacles of a loaded scene, the other tells whether a
 * point lies within one of them. The scene has to be loaded before its obstacles are gathered, as
 * the boxes are copied out at that moment.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "common/EngineFixture.h"
#include "common/GamePlayFixture.h"
#include "content/City.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/visual/MeshRenderer.h"
#include "state/LevelConstants.h"

using content::CityLayout;

namespace {

// Triggers are left out because they block nothing, and colliders with a rigid body because their
// bounds hold only for the moment they are read.
std::vector<platform::Bounds> solids(const platform::Scene& scene) {
  std::vector<platform::Bounds> out;
  for (const auto& o : scene.objects())
    for (const auto* c : o->getComponents<platform::BoxCollider>())
      if (!c->isTrigger() && !c->attachedRigidBody()) out.push_back(c->bounds());  // vehicles move
  return out;
}

// Height is ignored, so a point above or below a box counts as inside it. The comparisons are
// strict: a point exactly on a face is outside, and an empty list gives false.
bool insideAny(const std::vector<platform::Bounds>& boxes, glm::vec3 p) {
  for (const auto& b : boxes)
    if (p.x > b.min.x && p.x < b.max.x && p.z > b.min.z && p.z < b.max.z) return true;
  return false;
}

class CityTest : public testing_support::EngineFixture {
 protected:
  /// Every object of the scene with its place and its parts, in creation order, as text.
  static std::string describe(const platform::Scene& scene) {
    // Floats go through the stream at its default six significant digits, so two scenes compare
    // equal when their rounded values and their creation order agree.
    std::ostringstream out;
    for (const auto& o : scene.objects()) {
      const glm::vec3 p = o->position();
      out << o->name() << ' ' << p.x << ' ' << p.y << ' ' << p.z << '\n';
      for (const auto* m : o->getComponents<platform::MeshRenderer>())
        out << int(m->shape) << ' ' << m->color.r << ' ' << m->color.g << ' ' << m->color.b << ' ' << m->size.x
            << ' ' << m->size.y << ' ' << m->size.z << ' ' << m->offset.x << ' ' << m->offset.y << ' '
            << m->offset.z << '\n';
      for (const auto* c : o->getComponents<platform::BoxCollider>())
        out << "collider " << c->size().x << ' ' << c->size().y << ' ' << c->size().z << '\n';
    }
    return out.str();
  }
};

TEST_F(CityTest, TwoBuildsMakeTheSameCity) {
  std::string first, second;
  loadScene("CityA", [&](platform::Scene& s) { content::buildCity(s); });
  // Described before the second load, since the active scene is a different one afterwards.
  first = describe(*engine->scenes().activeScene());
  loadScene("CityB", [&](platform::Scene& s) { content::buildCity(s); });
  second = describe(*engine->scenes().activeScene());
  // Two empty descriptions would also be equal, so this makes sure there is a city to compare.
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(first, second);
}

TEST_F(CityTest, StaysWithinAPartBudgetAndEveryBuildingIsSolid) {
  auto& scene = loadScene("City", [](platform::Scene& s) { content::buildCity(s); });
  const auto boxes = solids(scene);
  size_t parts = 0, buildings = 0;
  for (const auto& o : scene.objects()) {
    parts += o->getComponents<platform::MeshRenderer>().size();
    if (o->name() == "Building") {
      ++buildings;
      EXPECT_TRUE(insideAny(boxes, o->position())) << o->position().x << ", " << o->position().z;
    }
  }
  // Together with the building count below, this means that buildings share colliders: 101
  // buildings within at most 99 boxes put at least two in the same box.
  EXPECT_LT(boxes.size(), 100u);  // every physics step places each of them
  EXPECT_GT(buildings, 100u);
  EXPECT_GT(parts, 2000u);
  EXPECT_LT(parts, 5000u);
}

TEST_F(CityTest, RoadsSidewalksAndLotsAreTold) {
  const CityLayout city = content::cityLayout();
  const float p = CityLayout::kPitch;
  struct Case {
    glm::vec3 at;
    bool road, sidewalk;
  };
  // Both answers are checked for each point, so a road point must also not be sidewalk. The avenue
  // at x = 0 is still road near kAvenueEnd, while the street at x = p has ended 20 past kCityEdge.
  const Case cases[] = {
      {{0, 0, p / 2}, true, false},                     // an avenue's centre line
      {{p, 0, p}, true, false},                         // a junction
      {{p + 8, 0, p / 2}, false, true},                 // beside a street
      {{p / 2, 0, p / 2}, false, false},                // the middle of a block
      {{0, 0, CityLayout::kAvenueEnd - 10}, true, false},  // an avenue far out in the country
      {{p, 0, CityLayout::kCityEdge + 20}, false, false},  // past a street's end
      {{CityLayout::kCityEdge - 8, 0, p / 2}, true, false},  // the ring road
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.z);
    EXPECT_EQ(city.onRoad(c.at), c.road);
    EXPECT_EQ(city.onSidewalk(c.at), c.sidewalk);
  }
  // Nobody walks where the river flows, between bridges.
  const glm::vec4 r = city.river;
  // The river's y and w are its two bounds along z, so their mean is midstream; x = p / 2 lies
  // halfway between the roads at 0 and p.
  EXPECT_FALSE(city.onSidewalk({p / 2, 0, (r.y + r.w) / 2}));
  EXPECT_FALSE(city.onRoad({p / 2, 0, (r.y + r.w) / 2}));
}

using CityInGamePlayTest = testing_support::GamePlayFixture;

TEST_F(CityInGamePlayTest, EveryLevelStartsOnTheStreetsClearOfBuildings) {
  // One load serves the whole loop, because the roots of all levels are looked up in this same
  // scene.
  startLevel(1);
  // The local variable hides the fixture's method of the same name, hence the explicit this.
  const platform::Scene& scene = this->scene();
  const CityLayout city = content::cityLayout();
  const auto boxes = solids(scene);
  std::vector<glm::vec3> heroes;
  for (int level = 1; level <= LevelConstants::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    const platform::GameObject* root = scene.find("Level" + std::to_string(level));
    // Stops the test here, as the lines below dereference the root.
    ASSERT_NE(root, nullptr);
    const glm::vec3 hero = root->findChild("HeroSpawn")->position();
    const platform::GameObject& car = *root->findChild("CarSpawn");
    const glm::vec3 goal = root->findChild("CarCameraPoint")->position();
    EXPECT_TRUE(city.onSidewalk(hero));
    EXPECT_TRUE(city.onRoad(car.position()));
    EXPECT_TRUE(city.onRoad(goal));
    for (glm::vec3 p : {hero, car.position(), goal}) EXPECT_FALSE(insideAny(boxes, p));
    // Parked beside him, along the street.
    EXPECT_LT(glm::distance(hero, car.position()), 8.0f);
    const glm::vec2 street = city.streetDirection(car.position());
    const glm::vec3 facing = car.forward();
    // The absolute value accepts a car facing either way along the street. For unit vectors, 0.99
    // allows about 8 degrees of deviation.
    EXPECT_GT(std::abs(glm::dot(street, glm::vec2(facing.x, facing.z))), 0.99f);
    // Compared before this hero is added, or he would be measured against himself at distance 0.
    // Level 1 finds the list empty, and level 3 is held against levels 1 and 2, so each pair is
    // checked once.
    for (const glm::vec3& other : heroes) EXPECT_GT(glm::distance(hero, other), 30.0f);
    heroes.push_back(hero);
  }
}

}  // namespace
