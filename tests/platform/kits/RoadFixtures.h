#pragma once
#include "platform/kits/RoadGraph.h"

namespace testing_support {

/// Two streets of 200 m crossing at the origin (junction 0), no sidewalks; their far ends are
/// junctions of one arm.
inline platform::RoadGraph plusOfStreets() {
  platform::RoadNetwork net;
  net.streets = {{{0, -100}, {0, 100}}, {{-100, 0}, {100, 0}}};
  net.junctions = {{{0, 0}, false}};
  return platform::RoadGraph::build(net);
}

}  // namespace testing_support
