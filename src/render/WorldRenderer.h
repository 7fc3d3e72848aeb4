#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "render/Gl.h"
#include "render/GlProgram.h"
#include "render/SceneCollector.h"

namespace render {

/// Where the world is seen from.
struct View {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 eye{0.0f};
};

/// Draws a WorldBatch: the sky, every shape as one instanced draw lit by the sun and the sky
/// and faded into the fog, then the soft ground shadows. Needs a current GLES 3 context.
class WorldRenderer {
 public:
  WorldRenderer() = default;
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  /// Hands the programs to the driver, which compiles them meanwhile; initStep checks them.
  void startPrograms();
  /// The driver is done with the programs started, as far as it tells without waiting (see
  /// programDone); true when none were started.
  bool programsDone(bool driverTells) const;
  /// The programs (started at the first step if not before) and the shapes' buffers, in steps
  /// for frames that spread them: a program checked or a shape's buffers made a call. True once
  /// all is done; then ready() tells whether it worked (`error` why not: the context cannot run
  /// our shaders).
  bool initStep(std::string& error);
  bool ready() const { return ready_; }
  /// With `sky` false the pixels nothing covers keep what they had (a map over the interface).
  void draw(const WorldBatch& batch, const View& view, bool sky = true);
  int lastDrawCalls() const { return drawCalls_; }
  /// Instances the last draw sent, after those out of view were left out.
  size_t lastInstancesDrawn() const { return instancesDrawn_; }

 private:
  struct ShapeBuffers {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei vertexCount = 0;  ///< indices drawn per instance
  };
  void makeShape(ShapeBuffers& s, const std::vector<glm::vec3>& tris);
  void upload(ShapeBuffers& shape, const std::vector<Instance>& instances);
  void drawSky(const View& view, const glm::mat4& viewProj, const Lighting& light, glm::vec3 sunDir);

  GLuint meshProgram_ = 0, shadowProgram_ = 0, skyProgram_ = 0;
  ProgramBuild meshBuild_, shadowBuild_, skyBuild_;  // started, not checked yet
  GLuint skyVao_ = 0;
  std::array<ShapeBuffers, platform::kMeshShapeCount> shapes_{};
  ShapeBuffers shadowDisc_{};
  std::vector<Instance> sorted_;
  std::vector<std::pair<float, uint32_t>> order_;  // squared distance from the eye, place in the list
  int drawCalls_ = 0;
  size_t instancesDrawn_ = 0;
  size_t stepsDone_ = 0;  // of initStep
  bool done_ = false, ready_ = false;
};

}  // namespace render
