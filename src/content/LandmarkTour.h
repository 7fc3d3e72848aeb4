#pragma once

namespace platform {
class Scene;
}

namespace content {

/// The city with a camera that stands on the street before each landmark in turn, for
/// `kLandmarkTourSeconds` each in the order of LandmarkKind, looking at it, and the minimap
/// in its corner: for pictures of the landmarks and their labels.
void buildLandmarkTourSandbox(platform::Scene& scene);

inline constexpr float kLandmarkTourSeconds = 4.0f;

}  // namespace content
