#pragma once
#include "platform/core/Component.h"
#include "platform/kits/RoadGraph.h"

namespace platform {

/// Keeps a scene's road graph for as long as the scene: traffic, walkers and route guidance
/// hold pointers into it.
class RoadMap : public Component {
 public:
  explicit RoadMap(RoadGraph graph) : graph(std::move(graph)) {}
  const RoadGraph graph;
};

}  // namespace platform
