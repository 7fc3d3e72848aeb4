#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/EngineFixture.h"
#include "content/City.h"
#include "content/TrafficContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kits/PedestrianCrowd.h"
#include "platform/kits/TrafficAI.h"

namespace {

using platform::TrafficAI;
using platform::VehicleFootprint;

/// Separating axes of two footprints: whether they overlap by more than `slack` metres.
bool overlap(const VehicleFootprint& a, const VehicleFootprint& b, float slack) {
  const glm::vec2 axes[] = {a.forward, {a.forward.y, -a.forward.x}, b.forward, {b.forward.y, -b.forward.x}};
  for (glm::vec2 axis : axes) {
    auto reach = [&](const VehicleFootprint& f) {
      return std::fabs(glm::dot(f.forward, axis)) * f.halfSize.y +
             std::fabs(glm::dot(glm::vec2(f.forward.y, -f.forward.x), axis)) * f.halfSize.x;
    };
    if (std::fabs(glm::dot(b.centre - a.centre, axis)) > reach(a) + reach(b) - slack) return false;
  }
  return true;
}

/// Game seconds the soak runs: MOTORCADE_SOAK_SECONDS, or `fallback`.
double soakSeconds(double fallback) {
  const char* env = std::getenv("MOTORCADE_SOAK_SECONDS");
  return env && *env ? std::atof(env) : fallback;
}

class TrafficSoakTest : public testing_support::EngineFixture {
 protected:
  content::CityLayout layout = content::cityLayout();
  content::CityTraffic city;
  platform::GameObject* hero = nullptr;

  void build(uint32_t seed) {
    loadScene("Soak", [&](platform::Scene& scene) {
      hero = &scene.createObject("Hero");
      hero->setPosition({68, 0, 84});  // on the sidewalk of the first level's street
      auto& car = scene.createObject("PlayerCar");
      car.setPosition({64.75f, 0, 88});  // parked beside him
      content::TrafficPopulation population;
      population.seed = seed;
      city = content::buildTraffic(scene, layout, population, *hero, nullptr, &car);
    });
  }

  /// Every second: on the road, no overlaps, nobody standing a minute but for the player, every
  /// junction moving. Returns the first broken rule, or empty.
  std::string check() const {
    const auto& vehicles = city.traffic->vehicles();
    const auto& prints = city.traffic->footprints();
    for (size_t i = 0; i < vehicles.size(); ++i) {
      const TrafficAI::Vehicle& v = vehicles[i];
      if (!v.active) continue;
      const std::string who = "vehicle " + std::to_string(i) + " at " + std::to_string(v.position.x) + "," +
                              std::to_string(v.position.y);
      if (!layout.onRoad({v.position.x, 0, v.position.y})) return who + " is off the road";
      if (v.stillFor > 60 && !v.stoppedByObstacle) return who + " has stood for a minute";
      for (size_t j = i + 1; j < vehicles.size(); ++j)
        if (vehicles[j].active && overlap(prints[i], prints[j], 0.05f))
          return who + " overlaps vehicle " + std::to_string(j);
    }
    for (size_t j = 0; j < city.roads->junctions().size(); ++j)
      if (city.traffic->junctions().longestWait(int(j), city.traffic->clock()) > 60)
        return "junction " + std::to_string(j) + " has kept a vehicle waiting for a minute";
    return {};
  }

  void soak(double seconds) {
    // The hero moves on now and then, so vehicles go and come round him.
    const glm::vec3 stops[] = {{68, 0, 84}, {-128, 0, 156}, {156, 0, -52}, {-8, 0, -8}, {216, 0, 8}};
    int active = 0, samples = 0;
    for (int second = 1; second <= int(seconds); ++second) {
      if (second % 120 == 0) hero->setPosition(stops[size_t(second / 120) % std::size(stops)]);
      runFor(1.0);
      const std::string broken = check();
      ASSERT_TRUE(broken.empty()) << "after " << second << " s: " << broken;
      for (const auto& v : city.traffic->vehicles()) active += v.active ? 1 : 0;
      ++samples;
    }
    // The number around the player stays near what was asked for.
    EXPECT_GT(double(active) / samples, 0.8 * 44);
  }
};

TEST_F(TrafficSoakTest, FortyCarsFourBikesAndFortyWalkersKeepGoing) {
  build(11);
  soak(soakSeconds(90));
}

TEST_F(TrafficSoakTest, TheSameSeedDrivesTheSameWay) {
  std::string first, second;
  for (std::string* out : {&first, &second}) {
    build(5);
    runFor(20.0);
    for (const auto& v : city.traffic->vehicles())
      *out += std::to_string(v.position.x) + "," + std::to_string(v.position.y) + ";";
    for (const auto& w : city.crowd->walkers())
      *out += std::to_string(w.position.x) + "," + std::to_string(w.position.y) + ";";
  }
  EXPECT_EQ(first, second);
}

}  // namespace
