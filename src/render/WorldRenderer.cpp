/*
 * Draws the world with instanced GLES 3 calls, in two phases that share this object's GL names.
 * First initStep is called until it returns true, checking one program or filling one shape's
 * buffers a call; draw needs ready() to be true. Each draw then culls and sorts every shape's
 * instances into the reused `order_` and `sorted_`, uploads the result and issues one call per
 * shape. The opaque shapes fill the depth buffer first, the sky takes the pixels left over, and
 * the shadows are blended on top. The shaders' attribute locations, the pointers set in makeShape
 * and the layout of Instance must change together.
 */
#include "render/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include <glm/gtc/type_ptr.hpp>

#include "render/ViewVolume.h"
#include "render/ShapeMesh.h"

namespace render {

namespace {

// Locations 1 to 4 are the columns of an instance's model matrix and 5 is its colour, in the order
// makeShape lays them out. The shadow program uses this stage too, which is why `vLocal` is passed
// on although the mesh fragment shader does not read it.
constexpr const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aM0;
layout(location = 2) in vec4 aM1;
layout(location = 3) in vec4 aM2;
layout(location = 4) in vec4 aM3;
layout(location = 5) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vLocal;
out vec4 vColor;
void main() {
  vec4 w = mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vLocal = aPos;
  vColor = aColor;
  gl_Position = uViewProj * w;
}
)";

// Flat facets: the normal comes from the screen-space slope of the surface, turned to the eye.
constexpr const char* kMeshFs = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vLocal;
in vec4 vColor;
uniform vec3 uEye, uSunDir, uSunColor, uSky, uGround, uHorizon;
uniform vec2 uFog;
out vec4 outColor;
void main() {
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  vec3 toEye = uEye - vWorld;
  if (dot(n, toEye) < 0.0) n = -n;
  float sun = max(dot(n, -uSunDir), 0.0);
  vec3 hemi = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 c = vColor.rgb * (hemi * 0.62 + uSunColor * sun * 0.62);
  // Walls darken a little towards the ground they stand on: cheap contact shading.
  c *= mix(1.0, mix(0.74, 1.0, smoothstep(0.0, 0.9, vWorld.y)), step(abs(n.y), 0.5));
  float rim = 1.0 - max(dot(n, normalize(toEye)), 0.0);
  c += uSky * (rim * rim * rim * 0.06);
  float f = smoothstep(uFog.x, uFog.y, length(toEye));
  outColor = vec4(mix(c, uHorizon, f), 1.0);
}
)";

// The disc is cut by alpha, not by the mesh: 0.25 from the shape's centre gives r = 0.5 and about
// 0.86 of the instance's alpha, and 0.5 gives r = 1 and nothing. Fog fades the alpha instead of
// mixing in the horizon colour, since what lies under the shadow is fogged already.
constexpr const char* kShadowFs = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vLocal;
in vec4 vColor;
uniform vec3 uEye;
uniform vec2 uFog;
out vec4 outColor;
void main() {
  float r = length(vLocal.xz) * 2.0;
  float a = (1.0 - smoothstep(0.35, 1.0, r)) * vColor.a;
  a *= 1.0 - smoothstep(uFog.x, uFog.y, length(uEye - vWorld));
  outColor = vec4(0.05, 0.06, 0.12, a);
}
)";

// One triangle covers the screen without any vertex buffer: ids 0, 1 and 2 give (-1,-1), (3,-1)
// and (-1,3). The depth falls just short of the far plane, so the sky passes against a depth
// buffer cleared to 1 and fails behind anything nearer.
constexpr const char* kSkyVs = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.99999, 1.0);
}
)";

// Turns each pixel back into a world direction through its point on the far plane. `uSunDir` is
// the way the light travels, so it is negated to find the sun; the high power draws the disc and
// the low one the glow around it.
constexpr const char* kSkyFs = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye, uSunDir, uSunColor, uSky, uHorizon;
out vec4 outColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  vec3 c = mix(uHorizon, uSky, smoothstep(-0.02, 0.45, dir.y));
  float sun = max(dot(dir, -normalize(uSunDir)), 0.0);
  c += uSunColor * (pow(sun, 400.0) * 0.8 + pow(sun, 12.0) * 0.12);
  outColor = vec4(c, 1.0);
}
)";

// Writes to the program in use, so glUseProgram(program) must come first. A name the program lacks
// gives location -1, which GL ignores.
void setVec3(GLuint program, const char* name, glm::vec3 v) {
  glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v));
}

}  // namespace

// Needs the GL context still current. Deleting the name 0 does nothing in GL, so this also works
// when initStep stopped halfway; programs started but not yet checked are dropped through their
// builds.
WorldRenderer::~WorldRenderer() {
  auto release = [](ShapeBuffers& s) {
    glDeleteBuffers(1, &s.vertices);
    glDeleteBuffers(1, &s.instances);
    glDeleteBuffers(1, &s.indices);
    glDeleteVertexArrays(1, &s.vao);
  };
  release(shadowDisc_);
  for (auto& s : shapes_) release(s);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(shadowProgram_);
  glDeleteProgram(skyProgram_);
  for (ProgramBuild* build : {&meshBuild_, &shadowBuild_, &skyBuild_}) dropProgram(*build);
}

// The mesh program stands for all three in this test, because they are started together. A second
// call while they compile therefore does nothing.
void WorldRenderer::startPrograms() {
  if (meshBuild_.program || meshProgram_) return;
  meshBuild_ = startProgram(kMeshVs, kMeshFs);
  shadowBuild_ = startProgram(kMeshVs, kShadowFs);
  skyBuild_ = startProgram(kSkyVs, kSkyFs);
}

bool WorldRenderer::programsDone(bool driverTells) const {
  return programDone(meshBuild_, driverTells) && programDone(shadowBuild_, driverTells) &&
         programDone(skyBuild_, driverTells);
}

// `stepsDone_` picks the work: steps 0 to 2 check the programs, step 3 builds shape 0, step 4
// shape 1 and so on, and one last step makes the shadow disc and the sky's vertex array. Once
// done, further calls return true without touching GL.
bool WorldRenderer::initStep(std::string& error) {
  constexpr size_t kPrograms = 3, kShapes = platform::kMeshShapeCount;
  if (done_) return true;
  const size_t step = stepsDone_++;
  if (step < kPrograms) {
    // Once: a program that failed is gone from its build, and starting again would leak the others.
    if (step == 0) startPrograms();
    std::string later;  // the first failure is the one told
    if (step == 0) meshProgram_ = finishProgram(meshBuild_, error);
    if (step == 1) shadowProgram_ = finishProgram(shadowBuild_, meshProgram_ ? error : later);
    if (step == 2) skyProgram_ = finishProgram(skyBuild_, meshProgram_ && shadowProgram_ ? error : later);
    // A failure ends the steps only after the third program, so that every build has been
    // finished. No shape is made then, and `ready_` stays false.
    if (step + 1 == kPrograms && (!meshProgram_ || !shadowProgram_ || !skyProgram_)) done_ = true;
    return done_;
  }
  if (step < kPrograms + kShapes) {
    makeShape(shapes_[step - kPrograms], buildShapeMesh(platform::MeshShape(step - kPrograms)));
    return false;
  }
  // The disc has buffers of its own even though it is a plane like one of the shapes, so shadow
  // instances never overwrite mesh instances. The sky's vertex array has no attributes; it is
  // there to be bound while the shader works from gl_VertexID.
  makeShape(shadowDisc_, buildShapeMesh(platform::MeshShape::Plane));
  glGenVertexArrays(1, &skyVao_);
  done_ = ready_ = true;
  return true;
}

// Records the whole vertex layout in the shape's vertex array, so draw only has to bind that. The
// index buffer must be bound while the vertex array is, as that binding is part of its state. The
// instance buffer gets its name here but no storage until upload.
void WorldRenderer::makeShape(ShapeBuffers& s, const std::vector<glm::vec3>& tris) {
  // Facet normals come from the fragment shader, so corners can be shared: indexed meshes
  // let the vertex stage (the CPU's work on Mesa) shade each corner once.
  std::vector<glm::vec3> corners;
  // Indices are 16 bits wide, matching GL_UNSIGNED_SHORT in draw, so a shape may have at most
  // 65536 different corners.
  std::vector<uint16_t> indices;
  std::map<std::array<float, 3>, uint16_t> seen;
  for (const glm::vec3& p : tris) {
    // Corners are shared only when all three coordinates are equal. A new one gets the index it is
    // about to take in `corners`: a square of two triangles has 6 points but keeps 4 corners and 6
    // indices.
    auto [it, added] = seen.try_emplace({p.x, p.y, p.z}, uint16_t(corners.size()));
    if (added) corners.push_back(p);
    indices.push_back(it->second);
  }
  glGenVertexArrays(1, &s.vao);
  glBindVertexArray(s.vao);
  glGenBuffers(1, &s.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, s.vertices);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(glm::vec3)), corners.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glGenBuffers(1, &s.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
  s.vertexCount = GLsizei(indices.size());
  glGenBuffers(1, &s.instances);
  glBindBuffer(GL_ARRAY_BUFFER, s.instances);
  // Five vec4 at offsets 0, 16, 32, 48 and 64 feed locations 1 to 5, so Instance must begin with
  // its matrix followed by its colour. The divisor of 1 moves them on once per instance instead of
  // once per corner.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(1 + i);
    glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(uintptr_t(i * sizeof(glm::vec4))));
    glVertexAttribDivisor(1 + i, 1);
  }
  glBindVertexArray(0);
}

// Replaces the buffer's whole storage but keeps its name, so the pointers recorded in the vertex
// array stay valid. The GL_ARRAY_BUFFER binding is not part of a vertex array, so this may run
// before the shape's is bound.
void WorldRenderer::upload(ShapeBuffers& shape, const std::vector<Instance>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, shape.instances);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
}

// Relies on the depth state set by draw: with GL_LESS_EQUAL testing it fills only what the shapes
// left open. `viewProj` must be invertible.
void WorldRenderer::drawSky(const View& view, const glm::mat4& viewProj, const Lighting& light, glm::vec3 sunDir) {
  glUseProgram(skyProgram_);

  glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInvViewProj"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(viewProj)));
  setVec3(skyProgram_, "uEye", view.eye);
  setVec3(skyProgram_, "uSunDir", sunDir);
  setVec3(skyProgram_, "uSunColor", light.sunColor);
  setVec3(skyProgram_, "uSky", light.skyColor);
  setVec3(skyProgram_, "uHorizon", light.horizonColor);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
}

// Clears neither colour nor depth; that is up to the caller. The counters start again at zero, so
// they describe this call alone.
void WorldRenderer::draw(const WorldBatch& batch, const View& view, bool sky) {
  drawCalls_ = 0;
  instancesDrawn_ = 0;
  const Lighting& light = batch.lighting;
  const glm::mat4 viewProj = view.projection * view.view;
  const glm::vec3 sunDir = glm::normalize(light.sunDirection);
  const ViewVolume volume(viewProj, view.eye, light.fogEnd);

  // Sets every state the opaque pass depends on instead of trusting what was drawn before. Culling
  // is off because the shader turns each facet's normal towards the eye, so both sides are lit.
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);

  glUseProgram(meshProgram_);
  glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  setVec3(meshProgram_, "uEye", view.eye);
  setVec3(meshProgram_, "uSunDir", sunDir);
  setVec3(meshProgram_, "uSunColor", light.sunColor);
  setVec3(meshProgram_, "uSky", light.skyColor);
  setVec3(meshProgram_, "uGround", light.groundColor);
  setVec3(meshProgram_, "uHorizon", light.horizonColor);
  glUniform2f(glGetUniformLocation(meshProgram_, "uFog"), light.fogStart, light.fogEnd);
  for (size_t i = 0; i < shapes_.size(); ++i) {
    const auto& list = batch.meshes[i];
    if (list.empty()) continue;
    // Only what the camera can see (in the view and nearer than the fog's end), near to far so
    // that hidden surfaces fail the depth test before they are shaded.
    // Sorted by their squared distance worked out once each, as small pairs, then put in order.
    order_.clear();
    for (uint32_t k = 0; k < uint32_t(list.size()); ++k) {
      const Instance& inst = list[k];
      if (!volume.sees(inst)) continue;
      const glm::vec3 off = glm::vec3(inst.model[3]) - view.eye;
      order_.push_back({glm::dot(off, off), k});
    }
    if (order_.empty()) continue;
    instancesDrawn_ += order_.size();
    // Squared distances sort like the distances themselves. With the eye at the origin, instances
    // 5 and 2 away give (25, 0) and (4, 1), so the second is drawn first; equal distances fall
    // back on the place in the list, which keeps the order steady.
    std::sort(order_.begin(), order_.end());
    sorted_.clear();
    for (const auto& [distance, k] : order_) sorted_.push_back(list[k]);
    upload(shapes_[i], sorted_);
    glBindVertexArray(shapes_[i].vao);
    glDrawElementsInstanced(GL_TRIANGLES, shapes_[i].vertexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(sorted_.size()));
    ++drawCalls_;
  }

  // The sky last, at the far plane: only the pixels that nothing covers pay for it.
  if (sky) drawSky(view, viewProj, light, sunDir);

  // Shadows blend over finished pixels, so they come after everything else. Depth is tested but
  // not written, so overlapping discs do not hide one another, and the negative offset pulls them
  // towards the eye to win over the ground they lie on. They need no sorting: all have the same
  // colour, and blending one colour gives the same result in any order.
  if (!batch.shadows.empty()) {
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(glGetUniformLocation(shadowProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    setVec3(shadowProgram_, "uEye", view.eye);
    glUniform2f(glGetUniformLocation(shadowProgram_, "uFog"), light.fogStart, light.fogEnd);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    upload(shadowDisc_, batch.shadows);
    instancesDrawn_ += batch.shadows.size();
    glBindVertexArray(shadowDisc_.vao);
    glDrawElementsInstanced(GL_TRIANGLES, shadowDisc_.vertexCount, GL_UNSIGNED_SHORT, nullptr,
                            GLsizei(batch.shadows.size()));
    ++drawCalls_;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
}

}  // namespace render
