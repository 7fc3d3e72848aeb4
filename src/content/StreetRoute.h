#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace content {

struct CityLayout;

/// A drive through the city's streets as waypoints in the right-hand driving lane.
struct StreetRoute {
  std::vector<glm::vec3> points;  ///< empty when the route is refused
  std::string error;              ///< why it was refused; empty when it was not
};

/// Turns a list of places on street centre lines (x, z; the first and last anywhere on a
/// street, those between at the crossings where the route turns) into waypoints in the driving
/// lane on the right of each leg, `laneOffset` metres from the centre line. A turn is cut
/// `cornerCut` metres before and after its crossing, so the path mover rounds it as a car
/// would. Each leg must run along x or z and stay on the streets' asphalt, which `layout`
/// tells; a leg that does not refuses the route with an error naming the leg.
StreetRoute streetRoute(const CityLayout& layout, const std::vector<glm::vec2>& corners,
                        float laneOffset = 1.75f, float cornerCut = 7.0f);

/// The same waypoints without the checks against a city: legs along x or z on open ground.
/// Needs at least two corners and no leg of zero length.
std::vector<glm::vec3> laneRoute(const std::vector<glm::vec2>& corners, float laneOffset = 1.75f,
                                 float cornerCut = 7.0f);

}  // namespace content
