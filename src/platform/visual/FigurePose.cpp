/*
 * Turns an action and its phase into joint angles, and joint angles into the coloured shapes of a
 * jointed figure. poseFor returns a fixed pose, a point in the walk cycle or a mix of two poses;
 * that pose and a FigureLook go to appendFigureParts or makeFigureParts, which share
 * buildFigureParts. There the matrices chain from root to hips, from hips to legs and torso, and
 * from torso to arms, so a turn at one joint carries everything beyond it.
 */
#include "platform/visual/FigurePose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/visual/Figure.h"

namespace platform {

namespace {

constexpr float kTau = glm::two_pi<float>();

// Body measures of a 1.8 m figure, metres; a figure of another height is scaled as a whole.
constexpr float kHipHeight = 0.92f;
// Thigh, shin and the 0.06 m of shoe below the ankle add up to kHipHeight (0.44 + 0.42 + 0.06 =
// 0.92), which puts the soles of a straight leg at y = 0.
constexpr float kThigh = 0.44f;
constexpr float kShin = 0.42f;
constexpr float kUpperArm = 0.29f;
constexpr float kShoulderY = 0.52f;  // above the hip joints
constexpr float kShoulderX = 0.25f;
constexpr float kHipX = 0.10f;

// Rises from 0 to 1 at t = 0.5 and falls back to about 0 at t = 1, for a gesture that ends where
// it began.
float bump(float t) { return std::sin(glm::pi<float>() * std::clamp(t, 0.0f, 1.0f)); }
// Eases in and out, with no slope at either end: t = 0.25 gives 0.0625 * 2.5 = 0.156.
float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// A positive angle tips +Y towards +Z: the torso leans forward, but a limb hanging along -Y swings
// back, hence the minus signs for hips, shoulders and elbows.
glm::mat4 rotX(const glm::mat4& m, float degrees) { return glm::rotate(m, glm::radians(degrees), {1, 0, 0}); }
glm::mat4 rotZ(const glm::mat4& m, float degrees) { return glm::rotate(m, glm::radians(degrees), {0, 0, 1}); }

FigurePose idle() {
  FigurePose p;
  p.spreadL = p.spreadR = 6;
  p.elbowL = p.elbowR = 8;
  p.kneeL = p.kneeR = 3;
  return p;
}

FigurePose walk(float phase) {
  // c is the rate of change of s, so c > 0 means the L hip is swinging forward. At phase 0 the
  // hips are level and kneeL is 48; at 0.25 hipL is 28 and both knees are at 6.
  const float s = std::sin(kTau * phase), c = std::cos(kTau * phase);
  FigurePose p;
  p.hipL = 28 * s;
  p.hipR = -28 * s;
  p.kneeL = 6 + 42 * std::max(0.0f, c);   // the leg swinging forward bends
  p.kneeR = 6 + 42 * std::max(0.0f, -c);
  p.shoulderL = -24 * s;
  p.shoulderR = 24 * s;
  p.spreadL = p.spreadR = 7;
  p.elbowL = p.elbowR = 18;
  p.lean = 4;
  // Highest (+0.015) as the legs pass each other, lowest (-0.015) at full stride, where slanted
  // legs reach less far down.
  p.bob = 0.03f * (std::abs(c) - 0.5f);
  return p;
}

FigurePose sit() {
  FigurePose p;
  p.hipL = p.hipR = 88;
  // Equal hip and knee angles cancel out, so the shins hang upright from nearly level thighs.
  p.kneeL = p.kneeR = 88;
  p.hipDrop = kHipHeight - 0.48f;  // a seat at knee height
  p.shoulderL = p.shoulderR = 30;
  p.elbowL = p.elbowR = 55;
  p.spreadL = p.spreadR = 6;
  return p;
}

FigurePose drive() {
  FigurePose p = sit();
  p.shoulderL = p.shoulderR = 62;
  p.elbowL = p.elbowR = 28;
  p.spreadL = p.spreadR = 10;
  p.lean = -4;
  return p;
}

FigurePose ride() {
  FigurePose p;
  p.hipL = p.hipR = 62;
  p.kneeL = p.kneeR = 84;
  p.hipDrop = 0.05f;
  p.lean = 24;
  p.shoulderL = p.shoulderR = 52;
  p.elbowL = p.elbowR = 22;
  p.spreadL = p.spreadR = 12;
  return p;
}

}  // namespace

FigurePose FigurePose::blend(const FigurePose& a, const FigurePose& b, float t) {
  // t is not clamped, so callers keep it in 0..1. A field added to FigurePose must be mixed below
  // too, or it comes out at its default.
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  FigurePose p;
  p.hipL = mix(a.hipL, b.hipL);
  p.hipR = mix(a.hipR, b.hipR);
  p.kneeL = mix(a.kneeL, b.kneeL);
  p.kneeR = mix(a.kneeR, b.kneeR);
  p.shoulderL = mix(a.shoulderL, b.shoulderL);
  p.shoulderR = mix(a.shoulderR, b.shoulderR);
  p.spreadL = mix(a.spreadL, b.spreadL);
  p.spreadR = mix(a.spreadR, b.spreadR);
  p.elbowL = mix(a.elbowL, b.elbowL);
  p.elbowR = mix(a.elbowR, b.elbowR);
  p.lean = mix(a.lean, b.lean);
  p.hipDrop = mix(a.hipDrop, b.hipDrop);
  p.hipShift = mix(a.hipShift, b.hipShift);
  p.bob = mix(a.bob, b.bob);
  return p;
}

FigurePose poseFor(FigureAction action, float phase) {
  switch (action) {
    case FigureAction::Idle: return idle();
    case FigureAction::Walk: return walk(phase);
    case FigureAction::Sit: return sit();
    case FigureAction::Drive: return drive();
    case FigureAction::Ride: return ride();
    case FigureAction::OpenDoor: {
      FigurePose p = idle();
      p.shoulderL = 55 * bump(phase);
      p.spreadL = 6 + 20 * bump(phase);
      p.elbowL = 20;
      p.lean = 8 * bump(phase);
      return p;
    }
    case FigureAction::GetIn: return FigurePose::blend(idle(), drive(), smooth(phase));
    case FigureAction::PullDoorShut: {
      FigurePose p = drive();
      // Starts and ends at the 62 and 10 of drive(); halfway the arm is at 32 and 55, lower and
      // well out to the side.
      p.shoulderL = 62 - 30 * bump(phase);
      p.spreadL = 10 + 45 * bump(phase);
      return p;
    }
    case FigureAction::GetOut: return FigurePose::blend(drive(), idle(), smooth(phase));
    case FigureAction::CloseDoor: {
      FigurePose p = idle();
      p.shoulderL = 65 * bump(phase);
      p.spreadL = 6 + 12 * bump(phase);
      p.elbowL = 8;
      return p;
    }
    case FigureAction::GetOnBike: return FigurePose::blend(idle(), ride(), smooth(phase));
    case FigureAction::GetOffBike: return FigurePose::blend(ride(), idle(), smooth(phase));
    case FigureAction::PlaceTray: {
      FigurePose p = idle();
      p.shoulderL = p.shoulderR = 72;
      p.elbowL = p.elbowR = 25;
      p.spreadL = p.spreadR = 4;
      p.lean = 10 + 18 * bump(phase);
      return p;
    }
  }
  return idle();
}

bool poseFollowsPhase(FigureAction action) {
  switch (action) {
    case FigureAction::Idle:
    case FigureAction::Sit:
    case FigureAction::Drive:
    case FigureAction::Ride: return false;
    // A new action counts as following its phase until it is listed above.
    default: return true;
  }
}

FigureBounds figureBounds(const FigureLook& look) {
  // Feet to head is 1.8 m; arms held forward, sitting legs and a ridden lean stay within 1.3 m
  // of the middle (FigurePoseTest checks every pose against it).
  const float s = look.height / 1.8f;
  return {{0.0f, 0.9f * s, 0.0f}, 1.3f * s};
}

namespace {

// Builds the parts, handing each to `put`, so that a growing list and a kept one share the body.
template <class Put>
void buildFigureParts(const FigureLook& look, const FigurePose& pose, Put&& put) {
  const float s = look.height / 1.8f;
  const glm::mat4 root = glm::scale(glm::mat4(1.0f), glm::vec3(s));
  // The translation sits inside the scaled root, so hipDrop, bob and hipShift shrink or grow with
  // the figure's height.
  const glm::mat4 hips =
      glm::translate(root, {0.0f, kHipHeight - pose.hipDrop + pose.bob, -pose.hipShift});
  auto add = [&](MeshShape shape, const glm::mat4& frame, glm::vec3 center, glm::vec3 size, glm::vec3 color) {
    put(makePart(shape, center, size, color, frame));
  };

  // Legs: thigh and shin hang from the hip joints; a knee bends the shin backwards.
  auto leg = [&](float side, float hip, float knee) {
    const glm::mat4 thigh = rotX(glm::translate(hips, {side * kHipX, 0.0f, 0.0f}), -hip);
    // The capsule is 0.08 m longer than the bone, reaching 0.04 m past the hip and the knee, so
    // that it overlaps its neighbours when a joint bends.
    add(MeshShape::Capsule, thigh, {0, -kThigh * 0.5f, 0}, {0.16f, kThigh + 0.08f, 0.16f},
        look.dress ? look.skin : look.legs);
    const glm::mat4 shin = rotX(glm::translate(thigh, {0.0f, -kThigh, 0.0f}), knee);
    add(MeshShape::Capsule, shin, {0, -kShin * 0.5f, 0}, {0.13f, kShin + 0.06f, 0.13f},
        look.dress ? look.skin : look.legs);
    add(MeshShape::Box, shin, {0, -kShin - 0.02f, 0.045f}, {0.11f, 0.08f, 0.25f}, look.shoes);
  };
  leg(-1.0f, pose.hipL, pose.kneeL);
  leg(1.0f, pose.hipR, pose.kneeR);

  add(MeshShape::Box, hips, {0, 0.04f, 0}, {0.34f, 0.18f, 0.22f}, look.dress ? look.top : look.legs);
  if (look.dress) add(MeshShape::Cone, hips, {0, -0.14f, 0}, {0.50f, 0.62f, 0.40f}, look.top);

  // Torso, head and arms lean together about the hips.
  const glm::mat4 torso = rotX(hips, pose.lean);
  add(MeshShape::Box, torso, {0, 0.33f, 0}, {0.40f, 0.46f, 0.24f}, look.top);
  // Its front lies at 0.126 against the torso's 0.12, so the shirt shows instead of being buried
  // in the box.
  if (!look.dress) add(MeshShape::Box, torso, {0, 0.45f, 0.116f}, {0.13f, 0.20f, 0.02f}, look.shirt);
  add(MeshShape::Cylinder, torso, {0, 0.59f, 0}, {0.11f, 0.08f, 0.11f}, look.skin);
  add(MeshShape::Sphere, torso, {0, 0.71f, 0.01f}, {0.24f, 0.27f, 0.25f}, look.skin);
  add(MeshShape::Sphere, torso, {0, 0.77f, -0.02f}, {0.26f, 0.17f, 0.27f}, look.hair);
  if (look.sunglasses) add(MeshShape::Box, torso, {0, 0.725f, 0.125f}, {0.21f, 0.045f, 0.02f}, look.shoes);

  auto arm = [&](float side, float shoulder, float spread, float elbow) {
    glm::mat4 upper = glm::translate(torso, {side * kShoulderX, kShoulderY, 0.0f});
    // The swing acts on the arm first and the spread then turns the result about the torso's Z
    // axis, so spread moves a hanging arm fully but an arm pointing straight ahead hardly at all.
    upper = rotX(rotZ(upper, side * spread), -shoulder);
    add(MeshShape::Capsule, upper, {0, -kUpperArm * 0.5f, 0}, {0.11f, kUpperArm + 0.06f, 0.11f}, look.top);
    const glm::mat4 fore = rotX(glm::translate(upper, {0.0f, -kUpperArm, 0.0f}), -elbow);
    add(MeshShape::Capsule, fore, {0, -0.13f, 0}, {0.10f, 0.31f, 0.10f}, look.dress ? look.skin : look.top);
    add(MeshShape::Sphere, fore, {0, -0.30f, 0}, {0.095f, 0.11f, 0.095f}, look.skin);
  };
  arm(-1.0f, pose.shoulderL, pose.spreadL, pose.elbowL);
  arm(1.0f, pose.shoulderR, pose.spreadR, pose.elbowR);
}

}  // namespace

void appendFigureParts(const FigureLook& look, const FigurePose& pose, std::vector<VisualPart>& out) {
  buildFigureParts(look, pose, [&](const VisualPart& p) { out.push_back(p); });
}

void makeFigureParts(const FigureLook& look, const FigurePose& pose, FigureParts& out) {
  out.count = 0;
  buildFigureParts(look, pose, [&](const VisualPart& p) {
    // A figure takes 18 parts, or 19 with sunglasses, since the skirt and the shirt front exclude
    // each other; the check keeps any further part from being written past the array.
    if (out.count < out.part.size()) out.part[out.count++] = p;
  });
}

}  // namespace platform
