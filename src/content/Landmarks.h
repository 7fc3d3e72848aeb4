#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/City.h"

namespace platform {
class GameObject;
}

namespace content {

/// Where the landmarks stand, one of each kind in the order of LandmarkKind: the meeting hall on
/// the street north of the city centre's east side, the head of state's residence south of the
/// river facing it, the airport beyond the ring road on the west avenue, the restaurant and the
/// family home on the lots the city leaves open for them.
std::vector<Landmark> cityLandmarks();

/// The name of the object buildLandmarks makes for `l`: "Landmark Airport".
std::string landmarkObjectName(const Landmark& l);

/// The airport's grounds beyond the ring road, x0, z0, x1, z1 in metres: nothing else stands there.
glm::vec4 airportGrounds();

/// Builds the meeting hall (a sandstone hall with a row of columns, a pediment and a dome), the
/// residence (a white mansion behind a lawn and an iron fence, a flag on its roof), the airport
/// (a glass terminal with a forecourt, a control tower, an apron with a plane, a hangar and a
/// runway) and the family home's garden, each under an object of its own (landmarkObjectName)
/// that carries its label for the minimap. The restaurant and the home's house are the interiors' work; their
/// landmarks here carry the label only. Walls, columns, the tower, the plane and the fence are solid.
void buildLandmarks(platform::GameObject& cityRoot, const CityLayout& layout);

}  // namespace content
