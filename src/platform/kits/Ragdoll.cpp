/*
 * Lets a figure go limp by moving mass points joined by sticks and posing its body parts from
 * them. Points, sticks and parts are set up in the figure's own space, points first, because the
 * others refer to them by index. While the figure stands, each physics step only tracks its
 * velocity and looks for a part whose body is no longer kinematic. Finding one moves the points
 * into world space, and from then on they are simulated and the parts follow, until all points
 * have been slow for long enough.
 */
#include "platform/kits/Ragdoll.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/visual/Figure.h"
#include "platform/visual/MeshRenderer.h"

namespace platform {

int Ragdoll::addPoint(glm::vec3 local, float radius) {
  points_.push_back({local, radius});
  return int(points_.size()) - 1;
}

void Ragdoll::addStick(int a, int b) {
  sticks_.push_back({a, b, glm::length(points_[size_t(b)].rest - points_[size_t(a)].rest)});
}

// The part's local pose is read as a pose in the figure's space, so the part must be a direct
// child of the figure. Its RigidBody is looked up here once and must already be added; a part
// without one is never posed.
void Ragdoll::addPart(GameObject& part, int origin, int upTo, int rightFrom, int rightTo) {
  Part p{&part, part.getComponent<RigidBody>(), origin, upTo, rightFrom, rightTo, glm::mat4(1.0f)};
  // The part's rest pose in the figure's space, relative to its frame of points at rest.
  const glm::mat4 partInFigure = glm::translate(glm::mat4(1.0f), part.localPosition()) * glm::mat4_cast(part.localRotation());
  // Keeps the offset from the point frame to the part, so that poseParts() gets the part's pose
  // back by multiplying the current frame by it.
  p.fromFrame = glm::inverse(frameOf(p, true)) * partInFigure;
  parts_.push_back(p);
}

// Builds an orthonormal frame at the origin point: up runs to upTo, right is the rightFrom-rightTo
// line with its share along up removed, and forward completes it. Points that coincide fall back
// to world up.
glm::mat4 Ragdoll::frameOf(const Part& part, bool atRest) const {
  auto at = [&](int i) { return atRest ? points_[size_t(i)].rest : points_[size_t(i)].now; };
  const glm::vec3 origin = at(part.origin);
  glm::vec3 up = at(part.upTo) - origin;
  up = glm::length(up) > 1e-6f ? glm::normalize(up) : glm::vec3(0, 1, 0);
  glm::vec3 right = at(part.rightTo) - at(part.rightFrom);
  right -= up * glm::dot(right, up);
  if (glm::length(right) < 1e-4f) {  // lined up with the part: any side will do
    // The substitute axis must not be nearly parallel to up, or removing up's share would leave
    // nothing to normalize: for up = (1, 0, 0) it takes Z.
    right = std::abs(up.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    right -= up * glm::dot(right, up);
  }
  right = glm::normalize(right);
  const glm::vec3 forward = glm::cross(right, up);
  glm::mat4 frame(1.0f);
  frame[0] = glm::vec4(right, 0.0f);
  frame[1] = glm::vec4(up, 0.0f);
  frame[2] = glm::vec4(forward, 0.0f);
  frame[3] = glm::vec4(origin, 1.0f);
  return frame;
}

void Ragdoll::buildHumanoid(const FigureLook& look) {
  const float s = look.height / 1.8f;
  auto point = [&](float x, float y, float z, float r) { return addPoint(glm::vec3(x, y, z) * s, r * s); };
  // Left is -X: the figure faces +Z.
  const int head = point(0, 1.66f, 0, 0.11f), neck = point(0, 1.45f, 0, 0.06f);
  const int chest = point(0, 1.22f, 0.10f, 0.06f), pelvis = point(0, 0.95f, 0, 0.08f);
  const int shoulderL = point(-0.21f, 1.42f, 0, 0.05f), shoulderR = point(0.21f, 1.42f, 0, 0.05f);
  const int elbowL = point(-0.24f, 1.13f, 0, 0.045f), elbowR = point(0.24f, 1.13f, 0, 0.045f);
  const int handL = point(-0.25f, 0.84f, 0.03f, 0.05f), handR = point(0.25f, 0.84f, 0.03f, 0.05f);
  const int hipL = point(-0.1f, 0.92f, 0, 0.07f), hipR = point(0.1f, 0.92f, 0, 0.07f);
  // Knees a little forward, so that a figure let go standing buckles rather than balances.
  const int kneeL = point(-0.1f, 0.5f, 0.04f, 0.06f), kneeR = point(0.1f, 0.5f, 0.04f, 0.06f);
  const int footL = point(-0.1f, 0.07f, 0, 0.06f), footR = point(0.1f, 0.07f, 0, 0.06f);

  // The torso and head as one braced block; the limbs hang at the shoulders and hips.
  const int block[] = {head, neck, chest, pelvis, shoulderL, shoulderR, hipL, hipR};
  // Joining every pair of the 8 points gives 28 sticks, whose diagonals keep the block from
  // folding.
  for (size_t i = 0; i < std::size(block); ++i)
    for (size_t j = i + 1; j < std::size(block); ++j) addStick(block[i], block[j]);
  // These fix lengths only, so elbows and knees may bend any way.
  for (auto [a, b] : {std::pair{shoulderL, elbowL}, {elbowL, handL}, {shoulderR, elbowR}, {elbowR, handR},
                      {hipL, kneeL}, {kneeL, footL}, {hipR, kneeR}, {kneeR, footR}})
    addStick(a, b);

  Scene& scene = gameObject().scene();
  auto part = [&](const char* name, MeshShape shape, glm::vec3 size, glm::vec3 colour, int from, int to,
                  int rightFrom, int rightTo) {
    GameObject& object = scene.createObject(name, &gameObject());
    object.setLocalPosition((points_[size_t(from)].rest + points_[size_t(to)].rest) * 0.5f);
    object.addComponent<MeshRenderer>(shape, colour, size * s);
    // Kinematic means still held by the figure; anyPartLetGo() waits for this to change. The body
    // must come before addPart(), which looks it up.
    object.addComponent<RigidBody>().setKinematic(true);
    addPart(object, from, to, rightFrom, rightTo);
  };
  part("RagdollHead", MeshShape::Sphere, {0.23f, 0.26f, 0.24f}, look.skin, neck, head, shoulderL, shoulderR);
  part("RagdollTorso", MeshShape::Box, {0.44f, 0.56f, 0.24f}, look.top, pelvis, neck, shoulderL, shoulderR);
  // Divided by s because part() scales sizes again. The upper arm comes to about 0.29, so its
  // capsule is given 0.37 before scaling.
  const float upperArm = glm::length(points_[size_t(elbowL)].rest - points_[size_t(shoulderL)].rest) / s;
  const float foreArm = glm::length(points_[size_t(handL)].rest - points_[size_t(elbowL)].rest) / s;
  const float thigh = glm::length(points_[size_t(kneeL)].rest - points_[size_t(hipL)].rest) / s;
  const float shin = glm::length(points_[size_t(footL)].rest - points_[size_t(kneeL)].rest) / s;
  part("RagdollUpperArmL", MeshShape::Capsule, {0.11f, upperArm + 0.08f, 0.11f}, look.top, shoulderL, elbowL, shoulderL, shoulderR);
  part("RagdollUpperArmR", MeshShape::Capsule, {0.11f, upperArm + 0.08f, 0.11f}, look.top, shoulderR, elbowR, shoulderL, shoulderR);
  part("RagdollForearmL", MeshShape::Capsule, {0.10f, foreArm + 0.08f, 0.10f}, look.skin, elbowL, handL, shoulderL, shoulderR);
  part("RagdollForearmR", MeshShape::Capsule, {0.10f, foreArm + 0.08f, 0.10f}, look.skin, elbowR, handR, shoulderL, shoulderR);
  part("RagdollThighL", MeshShape::Capsule, {0.16f, thigh + 0.08f, 0.16f}, look.legs, hipL, kneeL, hipL, hipR);
  part("RagdollThighR", MeshShape::Capsule, {0.16f, thigh + 0.08f, 0.16f}, look.legs, hipR, kneeR, hipL, hipR);
  part("RagdollShinL", MeshShape::Capsule, {0.13f, shin + 0.08f, 0.13f}, look.legs, kneeL, footL, hipL, hipR);
  part("RagdollShinR", MeshShape::Capsule, {0.13f, shin + 0.08f, 0.13f}, look.legs, kneeR, footR, hipL, hipR);
}

void Ragdoll::onStart() {
  if (animatedLook) showParts(false);
}

bool Ragdoll::anyPartLetGo() const {
  return std::any_of(parts_.begin(), parts_.end(), [](const Part& p) {
    return p.body && p.object->activeInHierarchy() && !p.body->isKinematic();
  });
}

void Ragdoll::onPhysicsStep() {
  const float dt = time().fixedDeltaTime();
  if (!collapsed_) {
    const glm::vec3 at = gameObject().position();
    // Needs two steps to have a difference; it is updated before the check below, so a collapse
    // starts with the latest motion.
    if (hasLastFigurePosition_) figureVelocity_ = (at - lastFigurePosition_) / dt;
    lastFigurePosition_ = at;
    hasLastFigurePosition_ = true;
    if (!anyPartLetGo()) return;
    takeOver();
  }
  if (resting_) return;
  simulate(dt);
  poseParts();
}

void Ragdoll::takeOver() {
  collapsed_ = true;
  const float dt = time().fixedDeltaTime();
  const glm::mat4 figure = gameObject().localToWorld();
  for (Point& p : points_) {
    p.now = glm::vec3(figure * glm::vec4(p.rest, 1.0f));
    // Velocity is held as the gap between now and before: at 2 m/s and a 0.02 s step, before lies
    // 0.04 m behind, so the fall carries on the figure's motion.
    p.before = p.now - figureVelocity_ * dt;
  }
  for (Part& part : parts_) {
    if (!part.body || !part.object->activeInHierarchy()) continue;
    part.body->setKinematic(false);
    // Gravity already acts on the points and rotation comes from their frames, so the body must
    // add neither.
    part.body->useGravity = false;
    part.body->freezeRotation = true;
  }
  showParts(true);
  if (animatedLook) animatedLook->setEnabled(false);
}

void Ragdoll::simulate(float dt) {
  const PhysicsWorld& world = PhysicsWorld::of(scene().engine());
  const glm::vec3 fall = world.gravity * dt * dt;
  float fastest = 0.0f;
  for (Point& p : points_) {
    // The damping is a share lost per step, not per second, so its effect depends on the step
    // length.
    const glm::vec3 moved = (p.now - p.before) * (1.0f - settings_.airDamping);
    p.before = p.now;
    p.now += moved + fall;
  }
  // Mending one stick disturbs its neighbours, so repeated passes bring all lengths closer. The
  // ground comes last in each pass, so no point ends below its floor.
  for (int pass = 0; pass < settings_.iterations; ++pass) {
    for (const Stick& stick : sticks_) {
      Point& a = points_[size_t(stick.a)];
      Point& b = points_[size_t(stick.b)];
      const glm::vec3 d = b.now - a.now;
      const float length = glm::length(d);
      if (length < 1e-6f) continue;
      // Each end takes half the error: a 0.30 stick stretched to 0.40 moves both ends 0.05
      // inwards.
      const glm::vec3 push = d * (0.5f * (length - stick.length) / length);
      a.now += push;
      b.now -= push;
    }
    if (!world.hasGround) continue;
    for (Point& p : points_) {
      const float floor = world.groundHeight + p.radius;
      if (p.now.y >= floor) continue;
      p.now.y = floor;
      // Friction: the point keeps only part of its slide since the last step.
      const glm::vec2 slide(p.now.x - p.before.x, p.now.z - p.before.z);
      // Shifting before changes the speed without moving the point. It happens in each pass that
      // finds the point under its floor, so more iterations also strengthen the grip.
      p.before.x = p.now.x - slide.x * (1.0f - settings_.groundFriction);
      p.before.z = p.now.z - slide.y * (1.0f - settings_.groundFriction);
    }
  }
  for (const Point& p : points_) fastest = std::max(fastest, glm::length(p.now - p.before) / dt);
  // One fast point starts the count again.
  stillFor_ = fastest < settings_.sleepSpeed ? stillFor_ + dt : 0.0f;
  if (stillFor_ >= settings_.sleepTime) resting_ = true;
}

void Ragdoll::poseParts() {
  for (Part& part : parts_) {
    if (!part.body || !part.object->activeInHierarchy()) continue;
    const glm::mat4 pose = frameOf(part, false) * part.fromFrame;
    part.object->setPosition(glm::vec3(pose[3]));
    // The cast needs a pure rotation, which holds because neither the frame nor fromFrame carries
    // scale.
    part.object->setRotation(glm::quat_cast(glm::mat3(pose)));
    // Cleared each step so that the body does not drift from the pose its points give.
    part.body->velocity = glm::vec3(0.0f);
    part.body->angularVelocity = glm::vec3(0.0f);
  }
}

void Ragdoll::showParts(bool show) {
  for (Part& part : parts_)
    for (MeshRenderer* mesh : part.object->getComponents<MeshRenderer>()) mesh->setEnabled(show);
  // Hiding the parts brings the animated look back, but showing them does not hide it; takeOver()
  // does that itself.
  if (animatedLook && !show) animatedLook->setEnabled(true);
}

// World positions in both states: before the collapse the rest points are carried along with the
// figure.
std::vector<glm::vec3> Ragdoll::points() const {
  std::vector<glm::vec3> out;
  const glm::mat4 figure = gameObject().localToWorld();
  for (const Point& p : points_) out.push_back(collapsed_ ? p.now : glm::vec3(figure * glm::vec4(p.rest, 1.0f)));
  return out;
}

}  // namespace platform
