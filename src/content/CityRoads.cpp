#include "content/CityRoads.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace content {

namespace {

/// The engine's last city graph and the layout it was cut from (no frame work of its own).
class CityRoadsKeeper : public platform::EngineSystem {
 public:
  CityLayout layout;
  std::shared_ptr<const platform::RoadGraph> graph;
};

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
  platform::RoadGraphSettings s;
  s.roadWidth = CityLayout::kRoadWidth;
  s.laneWidth = CityLayout::kLaneWidth;
  s.sidewalkWidth = CityLayout::kSidewalkWidth;
  s.junctionHalf = CityLayout::kRoadWidth / 2 + CityLayout::kSidewalkWidth;
  return platform::RoadGraph::build(cityRoadNetwork(layout), s);
}

std::shared_ptr<const platform::RoadGraph> sharedCityRoads(platform::Engine& engine, const CityLayout& layout) {
  auto& keeper = engine.ensureSystem<CityRoadsKeeper>();
  if (!keeper.graph || keeper.layout != layout) {
    keeper.graph = std::make_shared<const platform::RoadGraph>(cityRoads(layout));
    keeper.layout = layout;
  }
  return keeper.graph;
}

}  // namespace content
