// What a GamePlay load keeps for the next one: the city's road graph and the level files, made
// once per city, ahead of the load or by it, and never stale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "common/GamePlayFixture.h"
#include "content/CityRoads.h"
#include "content/LevelData.h"
#include "content/LevelWorld.h"
#include "content/Scenes.h"
#include "gameplay/GamePlayScript.h"
#include "state/GameConstants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/RoadMap.h"

namespace {

using testing_support::GamePlayFixture;

class GamePlayLoadTest : public GamePlayFixture {
 protected:
  ~GamePlayLoadTest() override { content::LevelFileOverride::clear(); }

  const platform::RoadGraph* roads() const {
    const auto* map = scene().findComponent<platform::RoadMap>();
    return map ? &map->graph : nullptr;
  }
  /// Where every traffic car, bike and walker stands.
  std::vector<glm::vec3> traffic() const {
    std::vector<glm::vec3> at;
    for (const auto& o : scene().objects())
      if (o->name() == "TrafficCar" || o->name() == "TrafficBike" || o->name() == "Pedestrian") at.push_back(o->position());
    return at;
  }
  /// The traffic of level `levelNo` after a few seconds in play.
  std::vector<glm::vec3> trafficAfterPlaying(int levelNo) {
    playLevel(levelNo);
    runFor(4.0);
    return traffic();
  }
  void overrideLevel(int level, const std::string& heroAt) {
    content::LevelFileOverride::level = level;
    content::LevelFileOverride::file = "trial.json";
    content::LevelFileOverride::text = "{\"level\": " + std::to_string(level) + ", \"hero\": {\"position\": " + heroAt +
                                       "}, \"car\": {\"position\": [-124.75, 0, 152]}, \"carCameraPoint\": [-121.75, 0, 30]}";
  }
  glm::vec3 heroSpawn(int level) const {
    return gameplay().LevelSpawnPoint[size_t(level - 1)]->position();
  }
};

/// One run of level 1 played twice in a fresh engine, the second load with the road graph kept
/// from the first or (`fresh`) built anew; the traffic of the second run and whether it was kept.
struct TwoLoads : GamePlayLoadTest {
  void TestBody() override {}
  std::vector<glm::vec3> run(bool fresh, bool& kept) {
    trafficAfterPlaying(1);
    const platform::RoadGraph* first = roads();
    content::CityLayout elsewhere = content::cityLayout();
    elsewhere.streets.pop_back();
    if (fresh) content::sharedCityRoads(*engine, elsewhere);  // the engine keeps another city's now
    const std::vector<glm::vec3> second = trafficAfterPlaying(1);
    kept = roads() == first;
    return second;
  }
};

}  // namespace

TEST(GamePlayLoadRunsTest, ALevelLoadedAgainReusesTheCityRoadsAndGetsTheSameTraffic) {
  bool kept = false, keptWhenFresh = true;
  std::vector<glm::vec3> reused, rebuilt;
  {  // one engine after the other: the game's singletons are class-level
    TwoLoads game;
    reused = game.run(false, kept);
  }
  GameConstants::ResetForTests();
  {
    TwoLoads game;
    rebuilt = game.run(true, keptWhenFresh);
  }
  EXPECT_TRUE(kept) << "the road graph is built once for the city";
  EXPECT_FALSE(keptWhenFresh);
  ASSERT_FALSE(reused.empty());
  EXPECT_EQ(reused, rebuilt) << "the kept graph plans the same traffic as one built anew";
}

TEST_F(GamePlayLoadTest, WorkDoneAheadIsWhatTheLoadUsesAndAnotherCityGetsItsOwnRoads) {
  for (const auto& work : content::gamePlayWorkAhead())
    while (!work(*engine, std::chrono::steady_clock::now())) {
    }
  const auto ahead = content::sharedCityRoads(*engine, content::cityLayout());
  startLevel(1);
  EXPECT_EQ(roads(), ahead.get()) << "the load found the city's roads made ahead";

  content::CityLayout other = content::cityLayout();
  other.streets.pop_back();
  const auto elsewhere = content::sharedCityRoads(*engine, other);
  EXPECT_NE(elsewhere.get(), ahead.get());
  EXPECT_LT(elsewhere->lanes().size(), ahead->lanes().size());
}

TEST_F(GamePlayLoadTest, AKeptLevelFileIsReadAgainWhenTheFilePutInItsPlaceChanges) {
  startLevel(3);
  const glm::vec3 own = heroSpawn(3);
  const struct {
    const char* title;
    const char* heroAt;  // empty: the override cleared, the level's own file again
    glm::vec3 expected;
  } cases[] = {
      {"a file in its place", "[-128, 0, 156]", {-128, 0, 156}},
      {"the same file changed", "[-128, 0, 162]", {-128, 0, 162}},
      {"the level's own file again", "", own},
      {"the first file once more", "[-128, 0, 156]", {-128, 0, 156}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    if (*c.heroAt) overrideLevel(3, c.heroAt);
    else content::LevelFileOverride::clear();
    // Read ahead, as the menu does, and then loaded: either way the file as it is now.
    content::readLevelFileAhead(*engine, 3, content::cityLayout());
    startLevel(3);
    EXPECT_EQ(heroSpawn(3), c.expected);
  }
  // Half read ahead (as JSON) with another file in its place, and again once the file is
  // changed, and then loaded: the file as it is now.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("half read ahead: ") + c.title);
    overrideLevel(3, "[-128, 0, 150]");
    content::parseLevelFileAhead(*engine, 3, content::cityLayout());
    if (*c.heroAt) overrideLevel(3, c.heroAt);
    else content::LevelFileOverride::clear();
    content::parseLevelFileAhead(*engine, 3, content::cityLayout());
    startLevel(3);
    EXPECT_EQ(heroSpawn(3), c.expected);
  }
}
