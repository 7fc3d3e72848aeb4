#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/City.h"
#include "content/LevelData.h"
#include "state/LevelConstants.h"

namespace {

using content::LevelLoad;
using nlohmann::json;

const content::CityLayout& city() {
  static const content::CityLayout layout = content::cityLayout();
  return layout;
}

// Level 3 as a good file: the hero on a sidewalk, his car and its target on the street.
json goodLevel3() {
  return json::parse(R"({
    "level": 3,
    "hero": {"position": [-128, 0, 156], "yaw": 180},
    "car": {"position": [-124.75, 0, 152], "yaw": 180},
    "carCameraPoint": [-121.75, 0, 30],
    "traffic": {"cars": 10, "bikes": 2, "pedestrians": 5, "seed": 9}
  })");
}

LevelLoad parse(const json& doc, const std::string& file = "level03.json") {
  return content::parseLevel(file, doc.dump(), city());
}

}  // namespace

TEST(LevelDataTest, EveryLevelTheGameCarriesLoadsWithItsOwnStart) {
  std::set<std::pair<float, float>> heroes;
  for (int n = 1; n <= LevelConstants::kLevelCount; ++n) {
    const LevelLoad load = content::loadLevel(n, city());
    for (const auto& e : load.errors) ADD_FAILURE() << e.text();
    EXPECT_EQ(load.level.level, n);
    EXPECT_TRUE(city().onSidewalk(load.level.hero.position)) << n;
    EXPECT_TRUE(city().onRoad(load.level.car.position)) << n;
    heroes.insert({load.level.hero.position.x, load.level.hero.position.z});
  }
  EXPECT_EQ(heroes.size(), size_t(LevelConstants::kLevelCount)) << "each level opens in a place of its own";
}

TEST(LevelDataTest, AGoodFileGivesItsValuesAndLeftOutFieldsTheirDefaults) {
  LevelLoad load = parse(goodLevel3());
  ASSERT_TRUE(load.ok()) << load.errors[0].text();
  EXPECT_EQ(load.level.hero.position, glm::vec3(-128, 0, 156));
  EXPECT_EQ(load.level.car.yaw, 180.0f);
  EXPECT_EQ(load.level.carCameraPoint, glm::vec3(-121.75f, 0, 30));
  EXPECT_EQ(load.level.traffic.cars, 10);
  EXPECT_EQ(load.level.traffic.seed, 9u);

  json bare = goodLevel3();
  bare.erase("traffic");
  bare["hero"].erase("yaw");
  load = parse(bare);
  ASSERT_TRUE(load.ok()) << load.errors[0].text();
  EXPECT_EQ(load.level.hero.yaw, 0.0f);
  EXPECT_EQ(load.level.traffic.cars, content::TrafficPopulation{}.cars);
  EXPECT_EQ(load.level.traffic.pedestrians, content::TrafficPopulation{}.pedestrians);
}

TEST(LevelDataTest, AFileWithEveryFieldAtItsLimitLoads) {
  json doc = goodLevel3();
  doc["hero"]["yaw"] = -360;
  doc["car"]["yaw"] = 360;
  doc["carCameraPoint"] = {0, 0, 690};  // far out on the avenue
  doc["traffic"] = {{"cars", 200}, {"bikes", 50}, {"pedestrians", 200}, {"seed", 1 << 30}};
  LevelLoad load = parse(doc);
  for (const auto& e : load.errors) ADD_FAILURE() << e.text();
  EXPECT_EQ(load.level.traffic.cars, content::LevelLimits::kMaxCars);
  doc["traffic"] = {{"cars", 0}, {"bikes", 0}, {"pedestrians", 0}, {"seed", 0}};
  EXPECT_TRUE(parse(doc).ok());
}

TEST(LevelDataTest, EachKindOfMistakeNamesTheFileTheFieldAndWhatWasExpected) {
  using Edit = void (*)(json&);
  const struct {
    const char* title;
    Edit edit;
    const char* field;
    const char* expected;
  } cases[] = {
      {"missing level", [](json& d) { d.erase("level"); }, "/level", "a field: the level's number"},
      {"level of the wrong type", [](json& d) { d["level"] = "3"; }, "/level", "a whole number, the level's"},
      {"level out of range", [](json& d) { d["level"] = 11; }, "/level", "a level from 1 to 10"},
      {"level out of place", [](json& d) { d["level"] = 4; }, "/level", "3, the number in the file's name"},
      {"missing hero", [](json& d) { d.erase("hero"); }, "/hero", "a field: an object with a position and a yaw"},
      {"hero of the wrong type", [](json& d) { d["hero"] = 5; }, "/hero", "an object with a position and a yaw"},
      {"missing position", [](json& d) { d["car"].erase("position"); }, "/car/position", "a field: a point [x, y, z]"},
      {"short point", [](json& d) { d["hero"]["position"] = {1, 2}; }, "/hero/position",
       "a point [x, y, z] of three numbers, metres"},
      {"point of strings", [](json& d) { d["carCameraPoint"] = {"a", "b", "c"}; }, "/carCameraPoint",
       "a point [x, y, z] of three numbers, metres"},
      {"point outside the map", [](json& d) { d["hero"]["position"] = {900, 0, 0}; }, "/hero/position",
       "a point inside the map, x and z within 700 m of the centre"},
      {"hero inside a building", [](json& d) { d["hero"]["position"] = {90, 0, 90}; }, "/hero/position",
       "a point on a street or a sidewalk, not inside a building or a block"},
      {"car on the sidewalk", [](json& d) { d["car"]["position"] = {-128, 0, 156}; }, "/car/position",
       "a point on a street, not inside a building or a block"},
      {"yaw of the wrong type", [](json& d) { d["hero"]["yaw"] = "north"; }, "/hero/yaw",
       "a number of degrees from -360 to 360"},
      {"traffic of the wrong type", [](json& d) { d["traffic"] = json::array(); }, "/traffic",
       "an object of cars, bikes, pedestrians and seed"},
      {"too few cars", [](json& d) { d["traffic"]["cars"] = -1; }, "/traffic/cars", "a whole number from 0 to 200"},
      {"too many walkers", [](json& d) { d["traffic"]["pedestrians"] = 201; }, "/traffic/pedestrians",
       "a whole number from 0 to 200"},
      {"bikes not whole", [](json& d) { d["traffic"]["bikes"] = 1.5; }, "/traffic/bikes", "a whole number from 0 to 50"},
      {"unknown field", [](json& d) { d["heroo"] = 1; }, "/heroo",
       "no such field: level, hero, car, carCameraPoint or traffic"},
  };
  for (const auto& c : cases) {
    json doc = goodLevel3();
    c.edit(doc);
    const LevelLoad load = parse(doc);
    ASSERT_EQ(load.errors.size(), 1u) << c.title;
    EXPECT_EQ(load.errors[0].text(), std::string("level03.json: ") + c.field + ": " + c.expected) << c.title;
    EXPECT_EQ(load.level.level, 0) << c.title << ": a faulty file gives no level";
  }
}

TEST(LevelDataTest, TextThatIsNoLevelAndALevelNotCarriedAreReported) {
  const struct {
    std::string file, text, error;
  } cases[] = {
      {"level03.json", "{\"level\": 3,", "level03.json: /: a JSON object (the file is not one)"},
      {"level03.json", "[1, 2, 3]", "level03.json: /: a JSON object (the file is not one)"},
      {"level03.json", "", "level03.json: /: a JSON object (the file is not one)"},
  };
  for (const auto& c : cases) {
    const LevelLoad load = content::parseLevel(c.file, c.text, city());
    ASSERT_EQ(load.errors.size(), 1u) << c.text;
    EXPECT_EQ(load.errors[0].text(), c.error);
  }
  const LevelLoad missing = content::loadLevel(11, city());
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(missing.errors[0].text(), "level11.json: /: a level file the game carries (levels 1 to 10 have one)");
}
