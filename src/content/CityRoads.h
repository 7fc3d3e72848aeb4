#pragma once
#include <chrono>
#include <memory>

#include "content/City.h"
#include "platform/kits/RoadGraph.h"

namespace platform {
class Engine;
}

namespace content {

/// The city's road graph, cut from its layout: a driving and a parking lane each way on every
/// street, connectors through every junction (turning back at the avenues' far ends), the
/// sidewalks round the blocks and the zebras at the junctions inside the ring road.
platform::RoadGraph cityRoads(const CityLayout& layout);

/// The same graph, built once for `layout` and kept by `engine` for every later scene of the same
/// city, so that a level load does not build it again. Built anew when the layout differs.
std::shared_ptr<const platform::RoadGraph> sharedCityRoads(platform::Engine& engine, const CityLayout& layout);

/// Builds the same graph in steps until `until` (a step at least), a build under way going on
/// from where it stopped: for work spread over frames. The graph once it is built (which
/// sharedCityRoads then gives at once, and otherwise finishes); null until then.
std::shared_ptr<const platform::RoadGraph> buildCityRoadsUntil(platform::Engine& engine, const CityLayout& layout,
                                                               std::chrono::steady_clock::time_point until);

/// The network the graph is cut from, for tests that build it with other settings.
platform::RoadNetwork cityRoadNetwork(const CityLayout& layout);

}  // namespace content
