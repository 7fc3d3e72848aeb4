/*
 * Drives a built humanoid ragdoll through the engine and checks how its parts behave before and
 * after they are released. Each test loads a scene with one figure, steps it while the parts are
 * still kinematic, then clears that flag on their bodies and steps on. What is measured is the
 * ragdoll's points, the positions of its child parts and which look is enabled. The order matters:
 * the standing pose has to be read before the release, because the later checks compare against
 * it.
 */
#include "platform/kits/Ragdoll.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/physics/RigidBody.h"
#include "platform/visual/Figure.h"
#include "platform/visual/MeshRenderer.h"

using namespace platform;

namespace {

class RagdollTest : public testing_support::EngineFixture {
 protected:
  Ragdoll& figure() {
    loadScene("Ragdolls", [](Scene& s) {
      auto& o = s.createObject("Figure");
      o.addComponent<Ragdoll>().buildHumanoid(FigureLook{});
    });
    return *engine->scenes().activeScene()->find("Figure")->getComponent<Ragdoll>();
  }
  // Releases the parts by clearing the kinematic flag on each child that has a RigidBody. It does
  // not ask whether a part is active, so inactive ones are released too.
  static void letGo(Ragdoll& ragdoll) {
    for (GameObject* part : ragdoll.gameObject().children())
      if (auto* body = part->getComponent<RigidBody>()) body->setKinematic(false);
  }
  // Height of the lowest point's underside, taking each point as a ball of its own radius over
  // ground at y = 0. A point at 0.10 with radius 0.12 gives -0.02, which would break the -0.01
  // limit used below.
  static float lowestClearance(const Ragdoll& ragdoll) {
    const auto points = ragdoll.points();
    float lowest = 1e9f;
    for (size_t i = 0; i < points.size(); ++i) lowest = std::min(lowest, points[i].y - ragdoll.pointRadius(int(i)));
    return lowest;
  }
  static float highest(const Ragdoll& ragdoll) {
    float top = -1e9f;
    for (const glm::vec3& p : ragdoll.points()) top = std::max(top, p.y);
    return top;
  }
};

}  // namespace

TEST_F(RagdollTest, StandsWithItsFigureWhileKinematicThenCollapsesAndRests) {
  Ragdoll& r = figure();
  GameObject& o = r.gameObject();
  for (int i = 0; i < 60; ++i) {  // walks along +Z at 1.5 m/s
    o.translate({0, 0, 1.5f / 60.0f});
    step();
  }
  EXPECT_FALSE(r.collapsed());
  EXPECT_NEAR(highest(r), 1.66f, 0.01f) << "standing";
  GameObject* head = o.findChild("RagdollHead");
  ASSERT_NE(head, nullptr);
  // Sixty moves of 1.5 / 60 m add up to 1.5 m, so the head must have come the whole way.
  EXPECT_NEAR(head->position().z, 1.5f, 0.05f) << "parts ride with the figure";

  letGo(r);
  const auto standing = r.points();
  double restedAt = -1.0;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    step();
    ASSERT_GT(lowestClearance(r), -0.01f) << "nothing sinks into the ground, frame " << frame;
    // Keeps only the first frame that reports rest; the negative start value means not yet. Frame
    // 90 would be recorded as 1.5 s.
    if (restedAt < 0 && r.resting()) restedAt = frame / 60.0;
  }
  EXPECT_TRUE(r.collapsed());
  ASSERT_GE(restedAt, 0.0) << "never came to rest";
  EXPECT_LT(restedAt, 5.0);
  EXPECT_LT(highest(r), 0.6f) << "lies in a heap";
  // No part flew off: every point stays within a body's length of where the figure stood.
  const auto heap = r.points();
  for (size_t i = 0; i < heap.size(); ++i) {
    const glm::vec2 moved(heap[i].x - standing[i].x, heap[i].z - standing[i].z);
    EXPECT_LT(glm::length(moved), 2.2f) << "point " << i;
  }
  EXPECT_GT(r.points()[0].z, 1.6f) << "fell forwards, the way it walked";

  // At rest nothing moves any more: no jitter.
  std::vector<glm::vec3> parts;
  for (GameObject* part : o.children()) parts.push_back(part->position());
  runFor(2.0);
  // Compared exactly, without a tolerance, so even the smallest drift over the two seconds fails.
  for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(o.children()[i]->position(), parts[i]);
}

TEST_F(RagdollTest, KeepsItsBonesTheirLengthAndItsPartsOnThemAsItFalls) {
  Ragdoll& r = figure();
  step();
  // Points of the humanoid in the order it adds them: head 0, neck 1, chest 2, pelvis 3,
  // shoulders 4 5, elbows 6 7, hands 8 9, hips 10 11, knees 12 13, feet 14 15.
  const std::pair<int, int> bones[] = {{0, 1}, {4, 6}, {6, 8}, {5, 7}, {7, 9}, {10, 12}, {12, 14}, {11, 13}, {13, 15}, {1, 3}};
  auto gap = [&](std::pair<int, int> bone) {
    const auto p = r.points();
    return glm::length(p[size_t(bone.first)] - p[size_t(bone.second)]);
  };
  std::vector<float> rest;
  for (auto bone : bones) rest.push_back(gap(bone));
  GameObject& shin = *r.gameObject().findChild("RagdollShinL");
  // The knee is stored in the shin's own frame while the pose is intact. Transforming it back
  // later tells where the shin carries its knee, which must stay within 3 cm of the simulated
  // point.
  const glm::vec3 kneeOnShin = shin.inverseTransformPoint(r.points()[12]);
  letGo(r);
  for (int frame = 0; frame < 180; ++frame) {
    step();
    for (size_t i = 0; i < std::size(bones); ++i)
      ASSERT_NEAR(gap(bones[i]), rest[i], 0.03f * rest[i]) << "bone " << i << ", frame " << frame;
    ASSERT_LT(glm::length(shin.transformPoint(kneeOnShin) - r.points()[12]), 0.03f)
        << "the shin stays on its knee, frame " << frame;
  }
}

TEST_F(RagdollTest, ShowsItsAnimatedLookUntilItCollapsesAndLeavesInactivePartsAlone) {
  loadScene("Ragdolls", [](Scene& s) {
    auto& o = s.createObject("Figure");
    auto& look = o.addComponent<Figure>();
    auto& ragdoll = o.addComponent<Ragdoll>();
    ragdoll.animatedLook = &look;
    ragdoll.buildHumanoid(FigureLook{});
    o.findChild("RagdollForearmL")->setActive(false);
  });
  GameObject& o = *engine->scenes().activeScene()->find("Figure");
  Ragdoll& r = *o.getComponent<Ragdoll>();
  step();
  EXPECT_TRUE(o.getComponent<Figure>()->enabled());
  EXPECT_FALSE(o.findChild("RagdollTorso")->getComponent<MeshRenderer>()->enabled());
  GameObject& forearm = *o.findChild("RagdollForearmL");
  const glm::vec3 forearmAt = forearm.position();
  letGo(r);
  // letGo has just released this part along with the others, so it is made kinematic again; the
  // last check can then tell whether the collapse changed it.
  forearm.getComponent<RigidBody>()->setKinematic(true);
  runFor(3.0);
  EXPECT_TRUE(r.collapsed());
  EXPECT_FALSE(o.getComponent<Figure>()->enabled());
  EXPECT_TRUE(o.findChild("RagdollTorso")->getComponent<MeshRenderer>()->enabled());
  EXPECT_EQ(forearm.position(), forearmAt) << "an inactive part is not posed";
  EXPECT_TRUE(forearm.getComponent<RigidBody>()->isKinematic());
}
