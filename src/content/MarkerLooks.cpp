/*
 * Gives a marker a second set of shapes for its colour-blind-safe look. safeOnlyShapes puts a
 * MarkerLook with the safe colour on the marker and makes a child object for the extra meshes,
 * which the two public functions then fill. Keeping them on a child lets them be switched apart
 * from the marker's own meshes.
 */
#include "content/MarkerLooks.h"

#include "gameplay/MarkerLook.h"
#include "platform/core/GameObject.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/Palette.h"

namespace content {

namespace {

using platform::GameObject;
using platform::MeshShape;
namespace safe = platform::palette::safe;

GameObject& safeOnlyShapes(platform::Scene& scene, GameObject& marker, glm::vec3 colour) {
  auto& look = marker.addComponent<MarkerLook>();
  look.safeColor = colour;
  auto& shapes = scene.createObject(marker.name() + "SafeLook", &marker);
  look.safeOnly = &shapes;
  return shapes;
}

}  // namespace

void addZoneMarkerLook(platform::Scene& scene, GameObject& marker, ZoneKind kind, float across) {
  const glm::vec3 colour = kind == ZoneKind::Pickup ? safe::kPickup : safe::kFinish;
  GameObject& shapes = safeOnlyShapes(scene, marker, colour);
  // 0.6 m wider than the disc, so 0.3 m of rim shows all round; its top at 0.04 m stays below that
  // of a disc reaching 0.055 m.
  shapes.addComponent<platform::MeshRenderer>(MeshShape::Cylinder, safe::kOutline,
                                              glm::vec3(across + 0.6f, 0.04f, across + 0.6f), glm::vec3(0, 0.02f, 0));
  if (kind == ZoneKind::Pickup) {
    shapes.addComponent<platform::MeshRenderer>(MeshShape::Sphere, colour, glm::vec3(0.8f), glm::vec3(0, 4.2f, 0));
  } else {
    // The flag runs from x = 0 to 1.2, so it hangs from the post's axis.
    shapes.addComponent<platform::MeshRenderer>(MeshShape::Box, colour, glm::vec3(1.2f, 0.8f, 0.06f),
                                                glm::vec3(0.6f, 2.6f, 0));
    // The border is 0.1 m larger but 0.02 m thinner than the flag, so it shows 0.05 m round the
    // edge and leaves the coloured faces in front.
    shapes.addComponent<platform::MeshRenderer>(MeshShape::Box, safe::kOutline, glm::vec3(1.3f, 0.9f, 0.04f),
                                                glm::vec3(0.6f, 2.6f, 0));
  }
}

void addEdgeMarkerLook(platform::Scene& scene, GameObject& strip, glm::vec2 size) {
  GameObject& shapes = safeOnlyShapes(scene, strip, safe::kDanger);
  // Adds 0.4 m on each side: a strip 1.6 m wide gets a rim of 2.4 m.
  const glm::vec2 rim = size + glm::vec2(0.8f);
  shapes.addComponent<platform::MeshRenderer>(MeshShape::Box, safe::kOutline, glm::vec3(rim.x, 0.03f, rim.y),
                                              glm::vec3(0, 0.05f, 0));
}

}  // namespace content
