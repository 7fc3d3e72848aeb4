#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "content/City.h"
#include "content/CityRoads.h"
#include "content/Interiors.h"
#include "content/Landmarks.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/visual/MapLabel.h"

using content::CityLayout;
using content::Landmark;
using content::LandmarkKind;

namespace {

constexpr float kWalkerRadius = 0.3f;

const std::vector<std::pair<LandmarkKind, const char*>> kAll = {
    {LandmarkKind::MeetingHall, "MeetingHall"}, {LandmarkKind::Residence, "Residence"},
    {LandmarkKind::Airport, "Airport"},         {LandmarkKind::Restaurant, "Restaurant"},
    {LandmarkKind::FamilyHome, "FamilyHome"},
};

/// The city as the gameplay scene has it, with the two buildings one walks into; built once.
class LandmarksTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    loadScene("City", [this](platform::Scene& s) {
      layout = content::buildCity(s);
      interiors = content::buildCityInteriors(s);
    });
    for (const auto& o : engine->scenes().activeScene()->objects())
      for (const auto* c : o->getComponents<platform::BoxCollider>())
        if (!c->isTrigger() && c->gameObject().activeInHierarchy()) solids.push_back(c->bounds());
  }
  bool blocked(glm::vec2 p) const {
    for (const auto& b : solids)
      if (p.x + kWalkerRadius > b.min.x && p.x - kWalkerRadius < b.max.x && p.y + kWalkerRadius > b.min.z &&
          p.y - kWalkerRadius < b.max.z && b.min.y < 1.5f && b.max.y > 0.2f)
        return true;
    return false;
  }
  CityLayout layout;
  content::CityInteriors interiors;
  std::vector<platform::Bounds> solids;
};

}  // namespace

TEST_F(LandmarksTest, TheCityHasOneOfEachKindUnderItsOwnLabel) {
  ASSERT_EQ(layout.landmarks.size(), kAll.size());
  std::set<std::string> names;
  for (const auto& [kind, what] : kAll) {
    SCOPED_TRACE(what);
    const Landmark& l = layout.landmark(kind);
    EXPECT_EQ(l.kind, kind);
    EXPECT_TRUE(names.insert(l.name).second) << "two landmarks called " << l.name;
    const platform::GameObject* object = engine->scenes().activeScene()->find(content::landmarkObjectName(l));
    ASSERT_NE(object, nullptr);
    const auto* label = object->getComponent<platform::MapLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, l.name);
    EXPECT_LT(glm::distance(glm::vec2(object->position().x, object->position().z), l.position), 0.01f);
  }
  // A layout not made by the city has none, and asking gives an empty one rather than a crash.
  EXPECT_TRUE(CityLayout{}.landmark(LandmarkKind::Airport).name.empty());
}

TEST_F(LandmarksTest, EachFrontageIsAParkingPlaceOnTheStreetAndTheDoorIsAClearWalkFromIt) {
  const platform::RoadGraph roads = content::cityRoads(layout);
  for (const auto& [kind, what] : kAll) {
    SCOPED_TRACE(what);
    const Landmark& l = layout.landmark(kind);
    EXPECT_TRUE(layout.onRoad({l.frontage.x, 0, l.frontage.y}));
    EXPECT_LT(roads.nearest(l.frontage, platform::laneMask(platform::LaneKind::Parking)).distance, 0.5f);
    EXPECT_LT(roads.nearest(l.frontage, platform::kRoadLanes).distance, 4.0f);
    EXPECT_FALSE(layout.onRoad({l.door.x, 0, l.door.y}));
    // Straight from the car to the door, 10 cm at a time, nothing solid in the way.
    const int steps = int(glm::distance(l.frontage, l.door) / 0.1f);
    for (int k = 0; k <= steps; ++k) {
      const glm::vec2 p = glm::mix(l.frontage, l.door, float(k) / float(steps));
      ASSERT_FALSE(blocked(p)) << "blocked at " << p.x << ", " << p.y;
    }
  }
}

TEST_F(LandmarksTest, EveryLandmarkIsADriveFromEveryOther) {
  const platform::RoadGraph roads = content::cityRoads(layout);
  platform::Route route;
  for (const Landmark& from : layout.landmarks)
    for (const Landmark& to : layout.landmarks) {
      if (&from == &to) continue;
      roads.route(from.frontage, to.frontage, route);
      EXPECT_TRUE(route.found) << from.name << " to " << to.name;
      // Arriving, the frontage is on the near side of the street: no turning back at an
      // avenue's end. (Leaving the airport a car does turn back there: nothing in the city is
      // west of it.)
      if (from.kind == LandmarkKind::Airport) continue;
      const glm::vec2 d = glm::abs(to.frontage - from.frontage);
      EXPECT_LT(route.length, (d.x + d.y) * 1.3f + 400.0f) << from.name << " to " << to.name;
    }
}

TEST_F(LandmarksTest, TheBuildingsThePlayerDoesNotEnterStandRightBehindTheirDoors) {
  for (LandmarkKind kind : {LandmarkKind::MeetingHall, LandmarkKind::Residence, LandmarkKind::Airport}) {
    const Landmark& l = layout.landmark(kind);
    SCOPED_TRACE(l.name);
    EXPECT_FALSE(blocked(l.door));
    EXPECT_TRUE(blocked(l.door - l.facing * 3.0f));  // three steps on is the building itself
    EXPECT_TRUE(blocked(l.position));
  }
}

TEST_F(LandmarksTest, TheRestaurantAndTheHomeHaveTheirDoorsWhereTheFamilyMealWaits) {
  for (const auto& [kind, interior] : {std::pair{LandmarkKind::Restaurant, &interiors.restaurant},
                                       std::pair{LandmarkKind::FamilyHome, &interiors.home}}) {
    const Landmark& l = layout.landmark(kind);
    SCOPED_TRACE(l.name);
    const glm::vec3 approach = interior->world(interior->approach);
    const glm::vec3 doorway = interior->world(interior->doorway);
    EXPECT_LT(glm::distance(glm::vec2(approach.x, approach.z), l.door), 0.05f);
    // The doorway lies from the door point back into the building, along the facing.
    EXPECT_GT(glm::dot(l.door - glm::vec2(doorway.x, doorway.z), l.facing), 1.0f);
    EXPECT_LT(glm::distance(glm::vec2(interior->root->position().x, interior->root->position().z), l.position), 0.05f);
  }
}

TEST_F(LandmarksTest, TheAirportStandsOnItsOwnGroundsOutsideTheRing) {
  const Landmark& airport = layout.landmark(LandmarkKind::Airport);
  const glm::vec4 grounds = content::airportGrounds();
  EXPECT_LT(grounds.z, -CityLayout::kCityEdge);
  EXPECT_GT(airport.position.x, grounds.x);
  EXPECT_LT(airport.position.x, grounds.z);
  EXPECT_GT(airport.position.y, grounds.y);
  EXPECT_LT(airport.position.y, grounds.w);
  // No tree of the countryside stands on the grounds.
  const platform::GameObject* country = engine->scenes().activeScene()->find("Country");
  ASSERT_NE(country, nullptr);
  for (const platform::GameObject* tree : country->children()) {
    const glm::vec3 p = tree->position();
    EXPECT_FALSE(p.x > grounds.x && p.x < grounds.z && p.z > grounds.y && p.z < grounds.w) << p.x << ", " << p.z;
  }
}
