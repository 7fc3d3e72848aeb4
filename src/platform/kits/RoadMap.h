#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/kits/RoadGraph.h"

namespace platform {

/// Keeps a scene's road graph for as long as the scene: traffic, walkers and route guidance
/// hold pointers into it.
class RoadMap : public Component {
 public:
  explicit RoadMap(RoadGraph graph) : RoadMap(std::make_shared<const RoadGraph>(std::move(graph))) {}
  /// A graph shared with other scenes (a city's, built once for every load of it).
  explicit RoadMap(std::shared_ptr<const RoadGraph> shared) : kept_(std::move(shared)), graph(*kept_) {}

 private:
  std::shared_ptr<const RoadGraph> kept_;

 public:
  const RoadGraph& graph;
};

}  // namespace platform
