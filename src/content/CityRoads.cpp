#include "content/CityRoads.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace content {

namespace {

/// The engine's last city graph and the layout it was cut from, or a build of it under way (no
/// frame work of its own).
class CityRoadsKeeper : public platform::EngineSystem {
 public:
  CityLayout layout;
  std::shared_ptr<const platform::RoadGraph> graph;
  std::unique_ptr<platform::RoadGraphBuild> building;  ///< of `layout`'s graph, not yet whole
};

platform::RoadGraphSettings cityRoadSettings() {
  platform::RoadGraphSettings s;
  s.roadWidth = CityLayout::kRoadWidth;
  s.laneWidth = CityLayout::kLaneWidth;
  s.sidewalkWidth = CityLayout::kSidewalkWidth;
  s.junctionHalf = CityLayout::kRoadWidth / 2 + CityLayout::kSidewalkWidth;
  return s;
}

/// The keeper, its graph or build of another layout let go.
CityRoadsKeeper& keeperFor(platform::Engine& engine, const CityLayout& layout) {
  auto& keeper = engine.ensureSystem<CityRoadsKeeper>();
  if ((keeper.graph || keeper.building) && keeper.layout != layout) {
    keeper.graph.reset();
    keeper.building.reset();
  }
  return keeper;
}

}  // namespace

platform::RoadNetwork cityRoadNetwork(const CityLayout& layout) {
  platform::RoadNetwork net;
  for (const Street& s : layout.streets) net.streets.push_back({s.from, s.to});
  // The city draws zebras at the junctions inside the ring road only.
  const float ring = CityLayout::kPitch * CityLayout::kRingLine;
  for (glm::vec2 j : layout.junctions)
    net.junctions.push_back({j, std::max(std::fabs(j.x), std::fabs(j.y)) < ring - 1.0f});
  net.sidewalkAt = [layout](glm::vec2 p) { return layout.onSidewalk({p.x, 0, p.y}); };
  return net;
}

platform::RoadGraph cityRoads(const CityLayout& layout) {
  return platform::RoadGraph::build(cityRoadNetwork(layout), cityRoadSettings());
}

std::shared_ptr<const platform::RoadGraph> sharedCityRoads(platform::Engine& engine, const CityLayout& layout) {
  return buildCityRoadsUntil(engine, layout, std::chrono::steady_clock::time_point::max());
}

std::shared_ptr<const platform::RoadGraph> buildCityRoadsUntil(platform::Engine& engine, const CityLayout& layout,
                                                               std::chrono::steady_clock::time_point until) {
  CityRoadsKeeper& keeper = keeperFor(engine, layout);
  if (keeper.graph) return keeper.graph;
  if (!keeper.building) {
    keeper.building = std::make_unique<platform::RoadGraphBuild>(cityRoadNetwork(layout), cityRoadSettings());
    keeper.layout = layout;
  }
  // A step at least, so that a call always gets on.
  do
    if (keeper.building->step()) {
      keeper.graph = std::make_shared<const platform::RoadGraph>(keeper.building->take());
      keeper.building.reset();
      return keeper.graph;
    }
  while (std::chrono::steady_clock::now() < until);
  return nullptr;
}

}  // namespace content
