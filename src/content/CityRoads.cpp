#include "content/CityRoads.h"

#include <algorithm>
#include <cmath>

namespace content {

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

}  // namespace content
