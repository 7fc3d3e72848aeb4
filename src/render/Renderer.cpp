/*
 * Draws a frame of the active scene: the world through its camera, the interface over it, and maps
 * set into the interface. drawFrame paints the interface into a batch first, which tells where the
 * maps lie; the world is then collected once for all those views, and the camera and each map draw
 * from that same batch. The world's programs are made in steps beforehand or by the first frame
 * that needs them, and the outcome is kept in worldReady_ and worldError_.
 */
#include "render/Renderer.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/visual/Palette.h"
#include "render/ViewVolume.h"

namespace render {

void Renderer::startInterface() { ui_.startProgram(); }

void Renderer::startWorld(bool driverTells) {
  driverTells_ = driverTells;
  // Once the programs are ready or have failed there is nothing to hand over, and only
  // driverTells_ changes.
  if (worldReady_ || !worldError_.empty()) return;
  world_.startPrograms();
  worldStarted_ = true;
}

bool Renderer::initInterface(std::string& error) { return ui_.init(error); }

bool Renderer::initWorld(std::string& error) {
  // Runs the remaining steps in one go. After a failure, later calls come straight through and
  // report the stored reason.
  while (!initWorldStep()) {
  }
  if (!worldReady_) error = worldError_;
  return worldReady_;
}

bool Renderer::initWorldStep() {
  if (worldReady_ || !worldError_.empty()) return true;  // tried once: a program that failed fails again
  if (!world_.initStep(worldError_)) return false;
  worldReady_ = world_.ready();
  // An empty worldError_ means the outcome is still open, so a failure without a text must be
  // given one, or the next call would try again.
  if (!worldReady_ && worldError_.empty()) worldError_ = "the world's programs could not be made";
  return true;
}

void Renderer::drawFrame(platform::Engine& engine, int width, int height) {
  stats_ = {};
  glViewport(0, 0, width, height);
  glClearColor(kClearColor[0], kClearColor[1], kClearColor[2], 1.0f);
  // glClear obeys the depth mask: with writing left off, the last frame's depth would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const platform::Scene* scene = engine.scenes().activeScene();
  if (scene) drawables_.update(*scene);
  else drawables_.clear();
  std::optional<View> view = scene ? findView(drawables_) : std::nullopt;
  if (view && !worldReady_ && !initWorld(worldError_)) view.reset();  // the interface is still drawn
  // The interface first: where its maps lie tells what of the world they show.
  uiBatch_.clear();
  paintUi(engine, width, height, uiBatch_, &maps_, &adOverlay_);
  if (view) {
    // Must follow paintUi, since sight reads maps_ to add a view for each map shown.
    collectWorld(drawables_, batch_, sight(*view, width, height));
    world_.draw(batch_, *view);
    stats_.world = true;
    stats_.drawCalls += world_.lastDrawCalls();
    stats_.instances = batch_.instanceCount();
    stats_.instancesDrawn = world_.lastInstancesDrawn();
    stats_.figures = batch_.figures;
    stats_.figuresPosed = batch_.figuresPosed;
  }
  // The interface in order, each map drawn where it lies in it: what is over a map stays over.
  size_t drawn = 0;
  if (view) {
    // With firstAbove at 30 and 90, the interface is drawn from 0 up to 30, then the first map,
    // from 30 up to 90, the second map, and the rest from 90. The spots must be in rising order,
    // because the subtraction is unsigned.
    for (const MapSpot& map : maps_) {
      ui_.draw(uiBatch_, width, height, drawn, map.firstAbove - drawn);
      drawn = map.firstAbove;
      drawMap(map.rect, *view, width, height, engine.screen());
      stats_.drawCalls += 2;
    }
  }
  ui_.draw(uiBatch_, width, height, drawn);
  stats_.uiVertices = uiBatch_.vertices().size();
  if (!uiBatch_.empty()) ++stats_.drawCalls;
}

std::span<const ViewVolume> Renderer::sight(const View& view, int width, int height) {
  sight_.clear();
  // The camera's volume reaches only to the fog's end. The returned span points into sight_, which
  // the next call refills.
  sight_.emplace_back(view.projection * view.view, view.eye, findLighting(drawables_).fogEnd);
  for (const MapSpot& map : maps_) {
    if (!mapShown(map.rect, width, height)) continue;
    const View top = mapView(map.rect, view);
    sight_.emplace_back(top.projection * top.view, top.eye, kMapFog);
  }
  return sight_;
}

bool Renderer::mapShown(glm::vec4 rect, int width, int height) {
  // GL counts y from the bottom: in a 720 pixel high frame, a map at 20 from the top and 200 high
  // has y = 720 - 20 - 200 = 500. sight and drawMap both ask here, so a map is collected for
  // exactly when it is drawn.
  const int x = int(rect.x), w = int(rect.z), h = int(rect.w), y = height - int(rect.y) - h;
  return w > 4 && h > 4 && x < width && y < height;
}

View Renderer::mapView(glm::vec4 rect, const View& camera) {
  // The city from above around the camera, the way it looks pointing up.
  const int w = int(rect.z), h = int(rect.w);
  const glm::mat4 toWorld = glm::inverse(camera.view);
  const glm::vec3 eye(toWorld[3]);
  glm::vec3 ahead = -glm::vec3(toWorld[2]);  // the camera looks along its -Z
  ahead.y = 0.0f;
  // A camera looking straight up or down has no heading on the ground, so +Z stands in. Being
  // level, `ahead` is never parallel to the downward look, which lookAt needs of its up vector.
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
  View top;
  top.eye = glm::vec3(eye.x, eye.y + kMapHeight, eye.z);
  top.view = glm::lookAt(top.eye, glm::vec3(eye.x, eye.y, eye.z), ahead);
  // The longer edge gets the full radius and the shorter its share: a 200 x 100 map spans 70 and
  // 35 metres from its centre.
  const float halfW = kMapRadius * float(w) / float(std::max(w, h)), halfH = kMapRadius * float(h) / float(std::max(w, h));
  top.projection = glm::ortho(-halfW, halfW, -halfH, halfH, 1.0f, kMapHeight + 60.0f);
  return top;
}

void Renderer::drawMapRoute(glm::vec4 rect, const glm::mat4& worldToMap) {
  const auto& route = batch_.mapRoute;
  if (route.size() < 2) return;
  auto onMap = [&](glm::vec3 p) {
    const glm::vec4 c = worldToMap * glm::vec4(p, 1.0f);
    return glm::vec2(rect.x + (c.x * 0.5f + 0.5f) * rect.z, rect.y + (0.5f - c.y * 0.5f) * rect.w);
  };
  const glm::vec4 colour(batch_.mapRouteColor, 1.0f);
  constexpr float kDot = 5.0f, kSpacing = 7.0f;  // pixels
  float carry = 0;  // pixels to the next dot, carried over the corners
  for (size_t i = 1; i < route.size(); ++i) {
    const glm::vec2 a = onMap(route[i - 1]), b = onMap(route[i]);
    const float length = glm::length(b - a);
    // The spacing runs on round corners: a 10 pixel stretch from carry 0 has dots at 0 and 7, and
    // the carry becomes -10 mod 7 = -3, then 4, so the next dot lies 3 + 4 = 7 pixels on. A
    // stretch of no length never enters the loop, so nothing is divided by zero.
    for (float t = carry; t < length; t += kSpacing) {
      const glm::vec2 p = a + (b - a) * (t / length);
      if (p.x < rect.x + kDot || p.y < rect.y + kDot || p.x > rect.x + rect.z - kDot || p.y > rect.y + rect.w - kDot)
        continue;
      mapBatch_.panel({p.x - kDot / 2, p.y - kDot / 2, kDot, kDot}, colour, kDot / 2);
    }
    carry = length > 0 ? std::fmod(carry - length, kSpacing) : carry;
    if (carry < 0) carry += kSpacing;
  }
}

void Renderer::drawMap(glm::vec4 rect, const View& camera, int width, int height, const platform::Screen& screen) {
  if (!mapShown(rect, width, height)) return;
  const int x = int(rect.x), w = int(rect.z), h = int(rect.w), y = height - int(rect.y) - h;
  const View top = mapView(rect, camera);
  // The batch is shared with the maps still to come, so its lighting is put back after this draw.
  const Lighting seen = batch_.lighting;
  batch_.lighting.fogStart = batch_.lighting.fogEnd = kMapFog;  // a map shows everything in it alike

  // The viewport does not limit glClear; without the scissor it would wipe the whole frame. Depth
  // is cleared as well, so that the camera's picture cannot hide parts of the map.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glViewport(x, y, w, h);
  glClearColor(0.18f, 0.24f, 0.20f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  world_.draw(batch_, top, false);
  stats_.drawCalls += world_.lastDrawCalls();
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  batch_.lighting = seen;

  // Route, labels and marker are in window pixels, so they are drawn after the full viewport is
  // back, each over the one before.
  mapBatch_.clear();
  drawMapRoute(rect, top.projection * top.view);
  paintMapLabels(batch_.mapLabels, rect, top.projection * top.view, screen.textScale, mapBatch_);
  // Where the player stands: a marker in the middle, over a thin frame; in the colour-blind-safe
  // look a white disc in a dark ring, unlike any other marker.
  const glm::vec2 c(rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f);
  if (screen.safeMarkers) {
    namespace safe = platform::palette::safe;
    mapBatch_.panel({c.x - 10, c.y - 10, 20, 20}, glm::vec4(safe::kOutline, 1), 10);
    mapBatch_.panel({c.x - 7, c.y - 7, 14, 14}, glm::vec4(safe::kHero, 1), 7);
  } else {
    mapBatch_.panel({c.x - 9, c.y - 9, 18, 18}, {1, 1, 1, 1}, 9);
    mapBatch_.panel({c.x - 6, c.y - 6, 12, 12}, {0.98f, 0.72f, 0.18f, 1}, 6);
  }
  ui_.draw(mapBatch_, width, height);
}

std::optional<View> findView(const DrawableIndex& index) {
  // The enabled camera drawn last (highest depth) is the one the player sees.
  const platform::Camera* best = nullptr;
  // The >= gives a tie in depth to the camera later in the index.
  for (const platform::Camera* camera : index.cameras())
    if (camera->isActiveAndEnabled() && (!best || camera->depth >= best->depth)) best = camera;
  if (!best) return std::nullopt;
  View view;
  view.view = best->viewMatrix();
  view.projection = best->projectionMatrix();
  view.eye = best->gameObject().position();
  return view;
}

// The view holds copies, so it outlives the index made here.
std::optional<View> findView(const platform::Scene& scene) {
  DrawableIndex index;
  index.update(scene);
  return findView(index);
}

}  // namespace render
