#include "render/Renderer.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "render/UiPainter.h"

namespace render {

bool Renderer::init(std::string& error) { return world_.init(error) && ui_.init(error); }

void Renderer::drawFrame(platform::Engine& engine, int width, int height) {
  stats_ = {};
  glViewport(0, 0, width, height);
  glClearColor(kClearColor[0], kClearColor[1], kClearColor[2], 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const platform::Scene* scene = engine.scenes().activeScene();
  if (scene) {
    if (auto view = findView(*scene)) {
      collectWorld(*scene, batch_);
      world_.draw(batch_, *view);
      stats_.world = true;
      stats_.drawCalls += world_.lastDrawCalls();
      stats_.instances = batch_.instanceCount();
      stats_.instancesDrawn = world_.lastInstancesDrawn();
    }
  }
  uiBatch_.clear();
  paintUi(engine, width, height, uiBatch_);
  ui_.draw(uiBatch_, width, height);
  stats_.uiVertices = uiBatch_.vertices().size();
  if (!uiBatch_.empty()) ++stats_.drawCalls;
}

std::optional<View> findView(const platform::Scene& scene) {
  // The enabled camera drawn last (highest depth) is the one the player sees.
  const platform::Camera* best = nullptr;
  for (const auto* camera : scene.findComponents<platform::Camera>())
    if (camera->isActiveAndEnabled() && (!best || camera->depth >= best->depth)) best = camera;
  if (!best) return std::nullopt;
  View view;
  view.view = best->viewMatrix();
  view.projection = best->projectionMatrix();
  view.eye = best->gameObject().position();
  return view;
}

}  // namespace render
