#pragma once
#include "content/City.h"
#include "platform/kits/RoadGraph.h"

namespace content {

/// The city's road graph, cut from its layout: a driving and a parking lane each way on every
/// street, connectors through every junction (turning back at the avenues' far ends), the
/// sidewalks round the blocks and the zebras at the junctions inside the ring road.
platform::RoadGraph cityRoads(const CityLayout& layout);

/// The network the graph is cut from, for tests that build it with other settings.
platform::RoadNetwork cityRoadNetwork(const CityLayout& layout);

}  // namespace content
