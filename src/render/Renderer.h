#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "render/SceneCollector.h"
#include "render/UiBatch.h"
#include "render/UiPainter.h"
#include "render/ViewVolume.h"
#include "render/WorldRenderer.h"

namespace platform {
class Engine;
class Scene;
struct Screen;
}

namespace render {

/// What the last frame drew.
struct FrameStats {
  int drawCalls = 0;
  size_t instances = 0;       ///< gathered from the scene
  size_t instancesDrawn = 0;  ///< of those, in view
  size_t uiVertices = 0;
  size_t figures = 0;       ///< in the scene, active
  size_t figuresPosed = 0;  ///< of those, in the view or a map's, and so posed
  bool world = false;  ///< false when the scene had no camera
};

/// Draws the engine's active scene: its world through its camera, its UI and the ad overlays.
/// It reads the engine and the scene and changes nothing in them. Needs a current GLES 3 context.
class Renderer {
 public:
  bool init(std::string& error) { return initInterface(error) && initWorld(error); }
  /// Hands the interface's program to the driver, to compile meanwhile: initInterface then checks it.
  void startInterface();
  /// Hands the world's programs to the driver, to compile meanwhile (on threads of its own where it
  /// can): initWorld then checks them. `driverTells`: the driver can say without waiting when it is
  /// done (KHR_parallel_shader_compile), see worldProgramsDone.
  void startWorld(bool driverTells);
  /// The world's programs, started, are done as far as the driver tells without waiting, so that
  /// initWorld would not wait for them; false when the driver cannot tell or none were started.
  bool worldProgramsDone() const { return worldStarted_ && driverTells_ && world_.programsDone(true); }
  /// The interface's program and font only: enough for a first frame with no world in it (the
  /// window's splash), so that it is shown sooner.
  bool initInterface(std::string& error);
  /// The world's programs and shapes; made by the first frame with a world in it if not before.
  bool initWorld(std::string& error);
  /// initWorld a step at a time (a program checked, a shape's buffers made), for frames with no
  /// world in them; true once the world is ready or cannot be (initWorld then tells why).
  bool initWorldStep();
  /// Draws into the bound framebuffer, `width` x `height` pixels.
  void drawFrame(platform::Engine& engine, int width, int height);
  const FrameStats& stats() const { return stats_; }
  /// The drawn components of the scene last drawn.
  const DrawableIndex& drawables() const { return drawables_; }
  /// What the last frame's world was drawn through: the camera's view, then the maps' views.
  std::span<const ViewVolume> lastSight() const { return sight_; }

  /// The colour of a frame with nothing in it.
  static constexpr float kClearColor[3] = {0.11f, 0.14f, 0.20f};

 private:
  void drawMap(glm::vec4 rect, const View& camera, int width, int height, const platform::Screen& screen);
  /// The scene's map route as dots over the map, clipped to it.
  void drawMapRoute(glm::vec4 rect, const glm::mat4& worldToMap);
  /// Whether a map at `rect` (pixels, from the top left) has room to be drawn.
  static bool mapShown(glm::vec4 rect, int width, int height);
  /// The view from above that a map at `rect` shows around the camera.
  static View mapView(glm::vec4 rect, const View& camera);
  /// What this frame's world is drawn through: the camera's view and the maps' views from above.
  std::span<const ViewVolume> sight(const View& view, int width, int height);

  static constexpr float kMapHeight = 120.0f;  ///< metres above the camera the map looks down from
  static constexpr float kMapRadius = 70.0f;   ///< metres from the centre to the map's longer edge
  static constexpr float kMapFog = 1e6f;       ///< metres: no fog on a map

  WorldRenderer world_;
  bool worldReady_ = false;
  bool worldStarted_ = false, driverTells_ = false;
  std::string worldError_;  // why the world's programs could not be made
  UiRenderer ui_;
  DrawableIndex drawables_;  // of the scene last drawn
  WorldBatch batch_;
  UiBatch uiBatch_, mapBatch_;
  std::vector<MapSpot> maps_;
  std::vector<ViewVolume> sight_;
  platform::AdOverlay adOverlay_;
  FrameStats stats_;
};

/// The view of the scene's enabled camera of highest depth (its projection follows the engine's
/// screen); none when the scene has no camera.
std::optional<View> findView(const DrawableIndex& index);
/// The same from a walk over the whole scene, made for this call.
std::optional<View> findView(const platform::Scene& scene);

}  // namespace render
