/*
 * Builds the city and its interiors, then drives one camera by a looping clip whose sampler turns
 * time into a landmark index. The city comes first because its layout sets both the clip's length
 * and the viewpoints; the view cuts between landmarks, with no glide.
 */
#include "content/LandmarkTour.h"

#include <algorithm>
#include <cmath>

#include "content/City.h"
#include "content/Interiors.h"
#include "content/UiBuilder.h"
#include "platform/anim/ClipAnimation.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/visual/Environment.h"

namespace content {

namespace {

/// From across the street, a little above a walker's eyes, the building filling the view.
void lookAtLandmark(platform::GameObject& camera, const Landmark& l) {
  const bool big = l.kind == LandmarkKind::Airport;
  // The frontage lies 4.75 m short of the street's centre line, so 9 m out is 4.25 m beyond it.
  const glm::vec2 at = l.frontage + l.facing * (big ? 50.0f : 9.0f);
  const glm::vec2 side{l.facing.y, -l.facing.x};
  camera.setPosition(glm::vec3(at.x, big ? 9.0f : 2.0f, at.y) + glm::vec3(side.x, 0, side.y) * (big ? 10.0f : 6.0f));
  camera.lookAt({l.position.x, big ? 7.0f : 4.5f, l.position.y});
}

}  // namespace

void buildLandmarkTourSandbox(platform::Scene& scene) {
  scene.createObject("Environment").addComponent<platform::Environment>();
  const CityLayout layout = buildCity(scene);
  buildCityInteriors(scene);
  auto& camera = scene.createObject("TourCamera");
  camera.addComponent<platform::Camera>();
  auto& tour = camera.addComponent<platform::ClipAnimation>();
  const float length = kLandmarkTourSeconds * float(layout.landmarks.size());
  auto& clip = tour.addClip("Tour", length);
  clip.loop = true;
  // The layout is copied in because the local one dies when this function returns.
  clip.sample = [&camera, layout, length](float t) {
    const size_t n = layout.landmarks.size();
    // Here t runs from 0 to 1: with five landmarks, 0.5 gives 10 s and index 2, while 1 gives 5,
    // which the clamp holds at 4.
    const size_t k = std::min(n - 1, size_t(t * length / kLandmarkTourSeconds));
    lookAtLandmark(camera, layout.landmarks[k]);
  };
  tour.clip = "Tour";
  lookAtLandmark(camera, layout.landmarks.front());
  auto& hud = ui::canvas(scene, "HUDCanvas", 0).gameObject();
  ui::image(scene, "MiniMap", hud, {{0.0f, 1.0f}, {112, -112}, {196, 196}}, platform::rgba32(46, 70, 52, 220), "minimap");
}

}  // namespace content
