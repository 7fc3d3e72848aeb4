/*
 * Turns JSON documents into level data through content::parseLevel and content::loadLevel and
 * checks both outcomes: the values and defaults of a good file, and the exact error text of a
 * faulty one. Most tests take a copy from goodLevel3(), edit it and hand it to parse(), which
 * writes it out as text and loads it against the layout from city(). What comes back is a
 * LevelLoad, a list of errors beside a level. The remaining tests load the game's own levels by
 * number or pass raw text that no JSON value could hold.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/City.h"
#include "content/LevelData.h"
#include "state/LevelConstants.h"

namespace {

using content::LevelLoad;
using nlohmann::json;

// The layout is built on the first call and kept for the rest of the run, so the tests that call
// this share one copy. It is handed out as const, so none of them can change what the next one
// sees.
const content::CityLayout& city() {
  static const content::CityLayout layout = content::cityLayout();
  return layout;
}

// Level 3 as a good file: the hero on a sidewalk, his car and its target on the street.
json goodLevel3() {
  // Parsed anew on each call, so a test may edit its document freely. The places depend on each
  // other: the route's first leg runs along x = -120, the car stands 4.75 m beside it at x =
  // -124.75 and the hero 8 m off at x = -128. Moving one point can break a street or sidewalk
  // rule, and then the tests that expect no error, or exactly one, fail.
  return json::parse(R"({
    "level": 3,
    "hero": {"position": [-128, 0, 156], "yaw": 180},
    "car": {"position": [-124.75, 0, 152], "yaw": 180},
    "carCameraPoint": [-121.75, 0, 30],
    "traffic": {"cars": 10, "bikes": 2, "pedestrians": 5, "seed": 9},
    "escort": {
      "president": [-111.5, 0, 143],
      "pickupZone": {"centre": [-116.5, 0, 135], "size": [8, 12]},
      "route": [[-120, 148], [-120, 180], [-90, 180]],
      "finishZone": {"centre": [-90, 0, 172], "size": [10, 4.5]},
      "walkAwayTo": [-86, 0, 171.5]
    },
    "failZones": [{"min": [-300, -300], "max": [300, 300]}],
    "ragdolls": [{"path": [[-110.5, 0, 150], [-110.5, 0, 160]]}],
    "parked": [{"kind": "bike", "position": [-124.75, 0, 145], "yaw": 180}]
  })");
}

// The document is dumped back to text so that the whole path from text to level runs. The default
// file name matters: its number, 3, has to agree with the document's "level" field.
LevelLoad parse(const json& doc, const std::string& file = "level03.json") {
  return content::parseLevel(file, doc.dump(), city());
}

}  // namespace

TEST(LevelDataTest, EveryLevelTheGameCarriesLoadsWithItsOwnStart) {
  // Holds the x and z of each hero's start. Equal pairs collapse into one entry, so the set stays
  // smaller than the level count when two levels open at the same spot.
  std::set<std::pair<float, float>> heroes;
  for (int n = 1; n <= LevelConstants::kLevelCount; ++n) {
    const LevelLoad load = content::loadLevel(n, city());
    // ADD_FAILURE records an error and carries on, so one run lists the mistakes of all the levels
    // instead of stopping at the first.
    for (const auto& e : load.errors) ADD_FAILURE() << e.text();
    EXPECT_EQ(load.level.level, n);
    EXPECT_TRUE(city().onSidewalk(load.level.hero.position)) << n;
    EXPECT_TRUE(city().onRoad(load.level.car.position)) << n;
    heroes.insert({load.level.hero.position.x, load.level.hero.position.z});
  }
  // Compares exact coordinates only: two starts a centimetre apart would still count as two
  // places.
  EXPECT_EQ(heroes.size(), size_t(LevelConstants::kLevelCount)) << "each level opens in a place of its own";
}

TEST(LevelDataTest, AGoodFileGivesItsValuesAndLeftOutFieldsTheirDefaults) {
  LevelLoad load = parse(goodLevel3());
  // The streamed message is evaluated only when the assertion fails, so errors[0] is not touched
  // on a good load, where the list may be empty.
  ASSERT_TRUE(load.ok()) << load.errors[0].text();
  // Exact comparison of floats works here because the coordinates in goodLevel3() are multiples of
  // 0.25, which binary floats hold without rounding. A value such as 0.1 would need care about
  // float and double.
  EXPECT_EQ(load.level.hero.position, glm::vec3(-128, 0, 156));
  EXPECT_EQ(load.level.car.yaw, 180.0f);
  EXPECT_EQ(load.level.carCameraPoint, glm::vec3(-121.75f, 0, 30));
  EXPECT_EQ(load.level.traffic.cars, 10);
  EXPECT_EQ(load.level.traffic.seed, 9u);

  // Has to stop the test on failure, since the next line dereferences the optional.
  ASSERT_TRUE(load.level.escort.has_value());
  // Refers into load, so it is good only for the checks up to the point where load is assigned
  // again.
  const content::EscortData& escort = *load.level.escort;
  EXPECT_EQ(escort.route, (std::vector<glm::vec2>{{-120, 148}, {-120, 180}, {-90, 180}}));
  ASSERT_TRUE(escort.pickupZone.has_value());
  EXPECT_EQ(escort.pickupZone->centre, glm::vec3(-116.5f, 0, 135));
  EXPECT_EQ(escort.finishZone.size, glm::vec2(10, 4.5f));
  EXPECT_EQ(escort.walkAwayTo, glm::vec3(-86, 0, 171.5f));
  ASSERT_EQ(load.level.failZones.size(), 1u);
  EXPECT_EQ(load.level.failZones[0].min, glm::vec2(-300, -300));
  ASSERT_EQ(load.level.ragdolls.size(), 1u);
  EXPECT_EQ(load.level.ragdolls[0].path.back(), glm::vec3(-110.5f, 0, 160));
  ASSERT_TRUE(load.level.parked.has_value());
  ASSERT_EQ(load.level.parked->size(), 1u);
  EXPECT_EQ((*load.level.parked)[0].kind, content::ParkedVehicle::Kind::Bike);
  EXPECT_EQ((*load.level.parked)[0].place.yaw, 180.0f);

  // Second stage: the same file with fields taken out, to see what fills the gaps. Later steps
  // keep editing this one document, so their order matters.
  json bare = goodLevel3();
  bare.erase("traffic");
  bare.erase("parked");
  bare["hero"].erase("yaw");
  load = parse(bare);
  ASSERT_TRUE(load.ok()) << load.errors[0].text();
  EXPECT_EQ(load.level.hero.yaw, 0.0f);
  EXPECT_FALSE(load.level.parked.has_value()) << "left out, the level parks its usual car and bike";
  // A default-constructed EscortData supplies the expected values, so a changed default speed or
  // distance needs no edit here. The limousine body below is written out and does pin the default.
  const content::EscortData defaults;
  EXPECT_EQ(load.level.escort->speed, defaults.speed);
  EXPECT_EQ(load.level.escort->cars[1].ahead, defaults.cars[1].ahead);
  EXPECT_EQ(load.level.escort->cars[0].body, platform::CarBody::Limousine);
  EXPECT_FALSE(load.level.escort->dropOffStand.has_value());
  EXPECT_TRUE(load.level.escort->presidentPath.empty());

  // The way from a landmark's kerb to its door is ground to walk on.
  const content::Landmark& airport = city().landmark(content::LandmarkKind::Airport);
  // The door is a two-dimensional point on the ground, so its y is the world's z and goes into the
  // third place, with height 0 between.
  bare["escort"]["walkAwayTo"] = {airport.door.x, 0, airport.door.y};
  load = parse(bare);
  ASSERT_TRUE(load.ok()) << load.errors[0].text();
  EXPECT_EQ(load.level.escort->walkAwayTo, glm::vec3(airport.door.x, 0, airport.door.y));

  // A drop-off path given ends where he walks to, unless walkAwayTo says otherwise.
  bare["escort"].erase("walkAwayTo");
  // With walkAwayTo erased, the last point of this path, (-84, 0, 171), has to come back as the
  // place he walks to.
  bare["escort"]["dropOffPath"] = {{-88, 0, 170.5}, {-84, 0, 171}};
  load = parse(bare);
  ASSERT_TRUE(load.ok()) << load.errors[0].text();
  EXPECT_EQ(load.level.escort->walkAwayTo, glm::vec3(-84, 0, 171));
  bare["escort"].erase("dropOffPath");
  // With both the path and walkAwayTo gone there is nothing to derive the place from, so
  // walkAwayTo becomes a required field. This parse is a temporary, and load keeps the good result
  // from before.
  EXPECT_EQ(parse(bare).errors.at(0).text(), "level03.json: /escort/walkAwayTo: a field: a point [x, y, z] on a sidewalk");
  // Still reads the last good load. Traffic was erased at the start of this stage, so the counts
  // must equal those of a default TrafficPopulation.
  EXPECT_EQ(load.level.traffic.cars, content::TrafficPopulation{}.cars);
  EXPECT_EQ(load.level.traffic.pedestrians, content::TrafficPopulation{}.pedestrians);
}

TEST(LevelDataTest, AFileWithEveryFieldAtItsLimitLoads) {
  json doc = goodLevel3();
  // The two yaws take the two ends of the allowed range, -360 to 360 degrees, both included.
  doc["hero"]["yaw"] = -360;
  doc["car"]["yaw"] = 360;
  doc["carCameraPoint"] = {0, 0, 690};  // far out on the avenue
  // Cars, bikes and pedestrians stand at their upper ends, 200, 50 and 200. The zero end is tried
  // further down.
  doc["traffic"] = {{"cars", 200}, {"bikes", 50}, {"pedestrians", 200}, {"seed", 1 << 30}};
  json& escort = doc["escort"];
  escort["speed"] = 25;
  escort["kerbOffset"] = 5;
  // Each zone has one side at the least length, 2 m, and the other at the greatest, 40 m. The
  // finish zone swaps them, so both ends are tried on both axes.
  escort["pickupZone"]["size"] = {2, 40};
  escort["finishZone"]["size"] = {40, 2};
  // A list of pairs that begin with a string becomes a JSON object, so this is an array of two
  // objects. The order counts: the president's car first, then his escort's, here 40 m behind.
  escort["cars"] = {{{"body", "Van"}, {"flags", false}, {"ahead", 0}}, {{"body", "Sports"}, {"ahead", -40}}};
  // The limit is on the distance walked, not on how far he ends from his start. He waits at z =
  // 143, goes 6 m to z = 149 and 6 m back, which makes 12 m although he ends where he began.
  escort["presidentPath"] = {{-111.5, 0, 149}, {-111.5, 0, 143}};  // 12 m there and back
  escort["dropOffStand"] = {-90, 0, 175.25};
  // Sixteen of each list, a path of 64 points up the sidewalk.
  doc["failZones"] = json::array();
  doc["parked"] = json::array();
  for (int i = 0; i < 16; ++i) {
    // All of them begin on the map's edge, 700 m from the centre. The first is 2 m by 2 m, the
    // least that max may lie beyond min; the width then grows by 1 m each time, up to 17 m.
    doc["failZones"].push_back({{"min", {-700, -700}}, {"max", {-698 + i, -698}}});
    // Stands the vehicles 3 m apart along one line on the street, from z = 100 to z = 145, bikes
    // and cars in turn.
    doc["parked"].push_back({{"kind", i % 2 ? "car" : "bike"}, {"position", {-124.75, 0, 100 + 3 * i}}, {"yaw", -360}});
  }
  json path = json::array();
  // One point per metre from z = 100 to z = 163, all on the same sidewalk line as the president's
  // waiting place.
  for (int i = 0; i < 64; ++i) path.push_back({-111.5, 0, 100 + i});
  doc["ragdolls"] = json::array();
  for (int i = 0; i < 16; ++i) doc["ragdolls"].push_back({{"path", path}, {"speed", i % 2 ? 0.5 : 6.0}});
  doc["ragdolls"][0]["startZone"] = {{"centre", {-118, 0, 100}}, {"size", {40, 40}}};
  LevelLoad load = parse(doc);
  for (const auto& e : load.errors) ADD_FAILURE() << e.text();
  // Ties the numbers typed above to the named limits. When a limit in LevelLimits changes, these
  // lines fail and the document has to be brought to the new edge.
  EXPECT_EQ(load.level.traffic.cars, content::LevelLimits::kMaxCars);
  EXPECT_EQ(load.level.ragdolls.size(), content::LevelLimits::kMaxListed);
  EXPECT_EQ(load.level.ragdolls[3].path.size(), content::LevelLimits::kMaxPathPoints);
  EXPECT_EQ(load.level.escort->cars[1].ahead, -content::LevelLimits::kMaxAhead);
  EXPECT_EQ(load.level.escort->cars[0].body, platform::CarBody::Van);
  // The lower end: a level with no traffic at all and a seed of zero is still a good file.
  doc["traffic"] = {{"cars", 0}, {"bikes", 0}, {"pedestrians", 0}, {"seed", 0}};
  EXPECT_TRUE(parse(doc).ok());
  // One more of anything is refused.
  doc["failZones"].push_back(doc["failZones"][0]);
  // The ragdolls hold copies of the path, so growing it here changes none of them until the next
  // line puts it into ragdoll 1. Repeating the last point keeps all 65 on valid ground, which
  // leaves the count as the only mistake.
  path.push_back(path.back());
  doc["ragdolls"][1]["path"] = path;
  // The way back is now 6.1 m, so the walk comes to 12.1 m and passes the limit by 0.1 m.
  doc["escort"]["presidentPath"][1] = {-111.5, 0, 142.9};
  const LevelLoad over = parse(doc);
  // One load reports all three mistakes instead of stopping at the first. They come as escort,
  // failZones, ragdolls, which is not the order in which the edits were made above.
  ASSERT_EQ(over.errors.size(), 3u);
  EXPECT_EQ(over.errors[0].field, "/escort/presidentPath");
  EXPECT_EQ(over.errors[1].field, "/failZones");
  EXPECT_EQ(over.errors[2].field, "/ragdolls/1/path");
}

TEST(LevelDataTest, EachKindOfMistakeNamesTheFileTheFieldAndWhatWasExpected) {
  using Edit = void (*)(json&);
  // One row per mistake. An edit must break a single rule and leave the others whole, because the
  // loop below demands exactly one error. The route corner (-120, 170), for example, lies on the
  // street along x = -120 but at no crossing, so only the crossing rule speaks.
  const struct {
    const char* title;
    // A plain function pointer, so the lambdas in the table cannot capture anything; all they work
    // on is the document passed in.
    Edit edit;
    // Path from the root of the document, with list entries counted from 0: /escort/route/1 is the
    // route's second corner.
    const char* field;
    // The full wording after the field, compared letter by letter, so a reworded message has to be
    // changed here too. Texts for a required field that was left out begin with "a field:".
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
       "a point on a street, a sidewalk or a landmark's way to its door, not inside a building or a block"},
      {"car on the sidewalk", [](json& d) { d["car"]["position"] = {-128, 0, 156}; }, "/car/position",
       "a point on a street, not inside a building or a block"},
      {"yaw of the wrong type", [](json& d) { d["hero"]["yaw"] = "north"; }, "/hero/yaw",
       "a number of degrees from -360 to 360"},
      {"missing route", [](json& d) { d["escort"].erase("route"); }, "/escort/route",
       "a field: a route of street corners [x, z]"},
      {"route of one corner", [](json& d) { d["escort"]["route"] = {{-120, 148}}; }, "/escort/route",
       "a route of 2 to 64 street corners [x, z], got 1"},
      {"route of points", [](json& d) { d["escort"]["route"][1] = {-120, 0, 180}; }, "/escort/route/1",
       "a corner [x, z] of two numbers, metres on street centre lines"},
      {"unknown street", [](json& d) { d["escort"]["route"][0] = {-100, 148}; }, "/escort/route/0",
       "a corner on a street's centre line; no street runs through (-100, 148)"},
      {"turn off a crossing", [](json& d) { d["escort"]["route"][1] = {-120, 170}; }, "/escort/route/1",
       "a corner at a crossing of two streets; there is none at (-120, 170)"},
      {"leg across the river", [](json& d) { d["escort"]["route"] = {{-60, 0}, {-60, -60}, {-60, -180}}; },
       "/escort/route", "legs along the streets, but leg 1 to 2 leaves the streets at (-60, -70)"},
      {"president inside a building", [](json& d) { d["escort"]["president"] = {-90, 0, 150}; }, "/escort/president",
       "a point on a street, a sidewalk or a landmark's way to its door, not inside a building or a block"},
      {"president's walk too long", [](json& d) { d["escort"]["presidentPath"] = {{-111.5, 0, 160}}; },
       "/escort/presidentPath", "a walk of at most 12 m from where he waits: he is seated 8 s after he sets off"},
      {"pickup off the map", [](json& d) { d["escort"]["pickupZone"]["centre"] = {0, 0, 800}; },
       "/escort/pickupZone/centre", "a point inside the map, x and z within 700 m of the centre"},
      {"pickup on the sidewalk", [](json& d) { d["escort"]["pickupZone"]["centre"] = {-111.5, 0, 135}; },
       "/escort/pickupZone/centre", "a point on a street, not inside a building or a block"},
      {"zone too small", [](json& d) { d["escort"]["finishZone"]["size"] = {1, 4}; }, "/escort/finishZone/size",
       "a size [x, z] of two numbers from 2 to 40, metres"},
      {"motorcade too fast", [](json& d) { d["escort"]["speed"] = 30; }, "/escort/speed",
       "a number of metres per second from 0.5 to 25"},
      {"one motorcade car", [](json& d) { d["escort"]["cars"] = json::array({json::object()}); }, "/escort/cars",
       "two cars: the president's, then his escort's"},
      {"unknown car body", [](json& d) { d["escort"]["cars"] = {{{"body", "Tank"}}, json::object()}; },
       "/escort/cars/0/body", "a car body: Sedan, Suv, Limousine, Sports or Van"},
      {"drop-off path of one point", [](json& d) { d["escort"]["dropOffPath"] = {{-86, 0, 171.5}}; },
       "/escort/dropOffPath", "a path of 2 to 64 points [x, y, z], got 1"},
      {"unknown escort field", [](json& d) { d["escort"]["presidnet"] = 1; }, "/escort/presidnet",
       "no such field: president, presidentPath, pickupZone, route, speed, kerbOffset, cars, finishZone, dropOffStand, "
       "dropOffPath or walkAwayTo"},
      {"fail zone turned inside out", [](json& d) { d["failZones"][0]["max"] = {-310, 300}; }, "/failZones/0/max",
       "a corner at least 2 m beyond min in x and in z"},
      {"fail zones not a list", [](json& d) { d["failZones"] = json::object(); }, "/failZones",
       "a list of at most 16 rectangles"},
      {"drop-off walk onto the airport's lawn", [](json& d) { d["escort"]["walkAwayTo"] = {-322, 0, 20.5}; },
       "/escort/walkAwayTo",
       "a point on a street, a sidewalk or a landmark's way to its door, not inside a building or a block"},
      {"ragdoll path of one point", [](json& d) { d["ragdolls"][0]["path"] = {{-110.5, 0, 150}}; },
       "/ragdolls/0/path", "a path of 2 to 64 points [x, y, z], got 1"},
      {"ragdoll walking through a building", [](json& d) { d["ragdolls"][0]["path"][1] = {-90, 0, 150}; },
       "/ragdolls/0/path/1", "a point on a street, a sidewalk or a landmark's way to its door, not inside a building or a block"},
      {"parked boat", [](json& d) { d["parked"][0]["kind"] = "boat"; }, "/parked/0/kind", "car or bike"},
      {"parked on the sidewalk", [](json& d) { d["parked"][0]["position"] = {-111.5, 0, 150}; }, "/parked/0/position",
       "a point on a street, not inside a building or a block"},
      {"notes not a text", [](json& d) { d["notes"] = 3; }, "/notes", "a text: how the level is played and won"},
      {"traffic of the wrong type", [](json& d) { d["traffic"] = json::array(); }, "/traffic",
       "an object of cars, bikes, pedestrians and seed"},
      {"too few cars", [](json& d) { d["traffic"]["cars"] = -1; }, "/traffic/cars", "a whole number from 0 to 200"},
      {"too many walkers", [](json& d) { d["traffic"]["pedestrians"] = 201; }, "/traffic/pedestrians",
       "a whole number from 0 to 200"},
      {"bikes not whole", [](json& d) { d["traffic"]["bikes"] = 1.5; }, "/traffic/bikes", "a whole number from 0 to 50"},
      {"unknown field", [](json& d) { d["heroo"] = 1; }, "/heroo",
       "no such field: level, hero, car, carCameraPoint, traffic, escort, failZones, ragdolls, parked, family or notes"},
      // The family meal: points in the building's own frame.
      {"family without a building", [](json& d) { d["family"] = json::object(); }, "/family/building",
       "a field: restaurant or home"},
      {"unknown building", [](json& d) { d["family"] = {{"building", "castle"}}; }, "/family/building",
       "restaurant or home"},
      {"unknown family field", [](json& d) { d["family"] = {{"building", "home"}, {"wief", 1}}; }, "/family/wief",
       "no such field: building, doorZone, seat, wife, gift or evening"},
      {"evening not true or false", [](json& d) { d["family"] = {{"building", "home"}, {"evening", "yes"}}; },
       "/family/evening", "true or false"},
      {"door zone too wide", [](json& d) { d["family"] = {{"building", "home"}, {"doorZone", {8, 4}}}; },
       "/family/doorZone", "a size [across, in] of two numbers from 1 to 6, metres"},
      {"seat where no chair is", [](json& d) { d["family"] = {{"building", "home"}, {"seat", {0, 0, 0}}}; },
       "/family/seat", "a chair of the home: one of (2, 0, -0.8), (2, 0, 0.8)"},
      {"seat of two numbers", [](json& d) { d["family"] = {{"building", "home"}, {"seat", {2, 0}}}; }, "/family/seat",
       "a point [x, y, z] of three numbers, metres in the building"},
      {"seat at a table her own way misses",
       [](json& d) { d["family"] = {{"building", "restaurant"}, {"seat", {-5, 0, -4.4}}}; }, "/family/wife",
       "a field: her way to the seat's table at (-5, -3.6), which the restaurant's own way does not reach"},
      {"wife's way of one point",
       [](json& d) { d["family"] = {{"building", "home"}, {"wife", {{"path", {{-3, 0, 3.6}}}}}}; },
       "/family/wife/path", "a path of 2 to 64 points [x, y, z], got 1"},
      {"wife walking through a wall",
       [](json& d) { d["family"] = {{"building", "home"}, {"wife", {{"path", {{9, 0, 0}, {3, 0, 0.1}}}}}}; },
       "/family/wife/path/0", "a point on the floor inside the walls, |x| to 5.575 and |z| to 4.575 m, y 0"},
      {"wife stopping short of the table",
       [](json& d) { d["family"] = {{"building", "home"}, {"wife", {{"path", {{-3, 0, 3.6}, {-4, 0, -3}}}}}}; },
       "/family/wife/path/1", "the end of her way beside the table, within 1.6 m of (2, 0)"},
      {"wife too quick",
       [](json& d) {
         // The way itself is good: it ends at (3, 0.1), about 1 m from the table's middle at (2,
         // 0) and so within the 1.6 m reach. That leaves the speed, 4 against a limit of 3, as the
         // one mistake.
         d["family"] = {{"building", "home"}, {"wife", {{"path", {{-3, 0, 3.6}, {3, 0, 0.1}}}, {"speed", 4}}}};
       },
       "/family/wife/speed", "a number of metres per second from 0.5 to 3"},
      {"kitchen door in the home",
       [](json& d) {
         // Waypoint 0 does exist on this path; the field is refused because of the building, not
         // because of its value.
         d["family"] = {{"building", "home"}, {"wife", {{"path", {{-3, 0, 3.6}, {3, 0, 0.1}}}, {"kitchenDoorAt", 0}}}};
       },
       "/family/wife/kitchenDoorAt", "nothing: there is no kitchen door in the home"},
      {"kitchen door past her way",
       [](json& d) {
         // The path has two points, numbered 0 and 1, so 2 is the first number past its end.
         d["family"] = {{"building", "restaurant"},
                        {"wife", {{"path", {{6.5, 0, 6}, {4.2, 0, 0.15}}}, {"kitchenDoorAt", 2}}}};
       },
       "/family/wife/kitchenDoorAt", "a waypoint of her path, from 0 to 1"},
      {"gift on the floor", [](json& d) { d["family"] = {{"building", "home"}, {"gift", {2, 0, 0}}}; }, "/family/gift",
       "a point on a table's top (y 0.78, within 0.65 m by 0.45 m of a table's middle)"},
  };
  for (const auto& c : cases) {
    // A fresh document for each row, so that one row's mistake does not carry over into the next.
    json doc = goodLevel3();
    c.edit(doc);
    const LevelLoad load = parse(doc);
    // Stops the whole test when the count is wrong, because the next line reads errors[0]. The
    // rows after the failing one are then not run.
    ASSERT_EQ(load.errors.size(), 1u) << c.title;
    EXPECT_EQ(load.errors[0].text(), std::string("level03.json: ") + c.field + ": " + c.expected) << c.title;
    // Even where a single small field is wrong, the level number must come back as 0 and not as
    // the 3 that the file holds.
    EXPECT_EQ(load.level.level, 0) << c.title << ": a faulty file gives no level";
  }
}

TEST(LevelDataTest, AFamilyMealTakesItsChairFromTheBuildingAndLeftOutFieldsTheirDefaults) {
  using content::InteriorKind;
  json doc = goodLevel3();
  // Only the building is named, the one field a family meal cannot do without; everything checked
  // next comes from defaults.
  doc["family"] = {{"building", "home"}};
  LevelLoad load = parse(doc);
  ASSERT_TRUE(load.ok()) << load.errors[0].text();
  const content::InteriorPlan& home = content::interiorPlan(InteriorKind::Home);
  // Refers into load, so it may be read only until load is assigned again for the second half of
  // the test.
  const content::FamilyData& left = *load.level.family;
  // Without a seat in the file, the first chair of the building's plan is taken.
  EXPECT_EQ(left.seat.position, home.seats.front().position);
  EXPECT_EQ(left.wifePath, home.kitchenPath);
  EXPECT_FALSE(left.kitchenDoorAt) << "the home has no kitchen door";
  EXPECT_FALSE(left.gift);
  doc["family"]["building"] = "restaurant";
  // The same bare entry for the other building: its plan does name a kitchen door waypoint, and
  // that becomes the default.
  EXPECT_EQ(parse(doc).level.family->kitchenDoorAt, content::interiorPlan(InteriorKind::Restaurant).kitchenDoorWaypoint);

  // Every field at its limit: the chair named a little off its place, the zone's sides, her
  // speed, a way of 64 points ending at her reach, the gift on the table's corner.
  json path = json::array();
  // These 63 points run along z = 3.6 from x = -3.0 to x = 0.1 in steps of 0.05 m, which leaves
  // room for one more.
  for (int i = 0; i < 63; ++i) path.push_back({-3.0 + 0.05 * i, 0, 3.6});
  // Ends 1.5984 m from the table's middle at (2, 0). The factor 0.999 keeps it just inside the 1.6
  // m reach, so rounding cannot push it out.
  path.push_back({2.0 + 1.6 * 0.999, 0, 0});
  // The seat is written 0.24 m off the chair at (2, 0, 0.8), near enough to name it. The gift lies
  // 0.65 m and 0.45 m from the table's middle, both the greatest distances allowed.
  doc["family"] = {{"building", "home"},
                   {"doorZone", {1, 6}},
                   {"seat", {2.0, 0, 0.8 + 0.24}},
                   {"wife", {{"path", path}, {"speed", 3}}},
                   {"gift", {2.0 - 0.65, 0.78, 0.45}}};
  load = parse(doc);
  for (const auto& e : load.errors) ADD_FAILURE() << e.text();
  const content::FamilyData& f = *load.level.family;
  EXPECT_EQ(f.building, InteriorKind::Home);
  // The position is the plan's own, z = 0.8, and not the 1.04 written in the file.
  EXPECT_EQ(f.seat.position, home.seats[1].position) << "the chair named is the one taken, exactly";
  EXPECT_EQ(f.seat.yawDegrees, 180.0f);
  EXPECT_EQ(f.seat.tableTop, home.seats[1].tableTop);
  EXPECT_EQ(f.doorZone, glm::vec2(1, 6));
  EXPECT_EQ(f.wifePath.size(), content::LevelLimits::kMaxPathPoints);
  EXPECT_EQ(f.wifeSpeed, 3.0f);
  ASSERT_TRUE(f.gift);
  // One step past each: a chair farther off, a way too long, a gift over the edge.
  doc["family"]["seat"] = {2.0, 0, 0.8 + 0.26};
  // The repeated end point makes 65 points and still lies within reach of the table, so only the
  // length is wrong. The chair before it is now 0.26 m off, and the gift after it 0.66 m from the
  // middle.
  path.push_back(path.back());
  doc["family"]["wife"]["path"] = path;
  doc["family"]["gift"] = {2.0 - 0.66, 0.78, 0.45};
  const LevelLoad over = parse(doc);
  // The three mistakes sit in different fields of one family entry, and each is reported on its
  // own: seat, then the wife's path, then the gift.
  ASSERT_EQ(over.errors.size(), 3u);
  EXPECT_EQ(over.errors[0].field, "/family/seat");
  EXPECT_EQ(over.errors[1].field, "/family/wife/path");
  EXPECT_EQ(over.errors[2].field, "/family/gift");
}

TEST(LevelDataTest, TheFamilyLevelsAreDinnerOutDinnerAtHomeAndTheEveningWithTheGift) {
  const content::CityLayout layout = content::cityLayout();
  std::vector<int> family;
  // Goes through the levels in rising order, so the list compares directly with {2, 8, 10}.
  for (int n = 1; n <= LevelConstants::kLevelCount; ++n)
    if (content::loadLevel(n, layout).level.family) family.push_back(n);
  EXPECT_EQ(family, (std::vector<int>{2, 8, 10}));
  // Taken by value, because the LevelLoad is a temporary that is gone at the end of the line; a
  // reference into it would dangle.
  const auto two = *content::loadLevel(2, layout).level.family;
  const auto eight = *content::loadLevel(8, layout).level.family;
  const auto ten = *content::loadLevel(10, layout).level.family;
  EXPECT_EQ(two.building, content::InteriorKind::Restaurant);
  EXPECT_EQ(eight.building, content::InteriorKind::Home);
  EXPECT_EQ(ten.building, content::InteriorKind::Home);
  EXPECT_FALSE(two.gift);
  EXPECT_FALSE(eight.gift);
  EXPECT_TRUE(ten.gift);
  EXPECT_FALSE(two.evening || eight.evening);
  EXPECT_TRUE(ten.evening);
  EXPECT_NE(eight.seat.position, ten.seat.position) << "the evening is at the table's other side";
  // Each starts somewhere of its own.
  const glm::vec3 s8 = content::loadLevel(8, layout).level.hero.position;
  const glm::vec3 s10 = content::loadLevel(10, layout).level.hero.position;
  const glm::vec3 s2 = content::loadLevel(2, layout).level.hero.position;
  // The three distances cover every pair of the three starts, and each has to be more than 60 m.
  for (float apart : {glm::distance(s8, s10), glm::distance(s2, s8), glm::distance(s2, s10)}) EXPECT_GT(apart, 60.0f);
}

TEST(LevelDataTest, TextThatIsNoLevelAndALevelNotCarriedAreReported) {
  // Text cut off in the middle, valid JSON whose root is a list, and no text at all: all three
  // must give the same message, with / standing for the whole document.
  const struct {
    std::string file, text, error;
  } cases[] = {
      {"level03.json", "{\"level\": 3,", "level03.json: /: a JSON object (the file is not one)"},
      {"level03.json", "[1, 2, 3]", "level03.json: /: a JSON object (the file is not one)"},
      {"level03.json", "", "level03.json: /: a JSON object (the file is not one)"},
  };
  for (const auto& c : cases) {
    // Called directly, because the parse() helper takes a JSON value and could not carry broken
    // text.
    const LevelLoad load = content::parseLevel(c.file, c.text, city());
    ASSERT_EQ(load.errors.size(), 1u) << c.text;
    EXPECT_EQ(load.errors[0].text(), c.error);
  }
  // Level 11 is one past the last. The number is still turned into a file name for the message,
  // which must come back as an error in the list like any other.
  const LevelLoad missing = content::loadLevel(11, city());
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(missing.errors[0].text(), "level11.json: /: a level file the game carries (levels 1 to 10 have one)");
}
