#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Scene.h"

namespace content {

/// What a zone's marker stands for, which its colour-blind-safe shape tells apart.
enum class ZoneKind { Pickup, Finish };

/// Gives a zone marker (disc, post and cone on one object, `across` metres wide) its
/// colour-blind-safe look: the kind's safe colour, a dark rim round the disc, and a shape of its
/// own on the post (a ball for a pickup, a flag for a finish).
void addZoneMarkerLook(platform::Scene& scene, platform::GameObject& marker, ZoneKind kind, float across);
/// The same for a strip of a fail zone's edge, `size` metres on the ground: the danger colour
/// between two dark rims.
void addEdgeMarkerLook(platform::Scene& scene, platform::GameObject& strip, glm::vec2 size);

}  // namespace content
