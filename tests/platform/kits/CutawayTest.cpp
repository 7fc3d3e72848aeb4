/*
 * Checks which parts of a room stop being drawn so that a camera can look in on a target. The
 * fixture builds a room with four walls, a window on each, a roof, a hero and two cameras; the
 * tests place hero and camera, step the engine and read which renderers are enabled. The wall
 * order, local +X, -X, +Z, -Z, is shared by the fixture, drawnWalls and the expected arrays. One
 * test rebuilds the scene for each case, which replaces all the fixture's pointers.
 */
#include <gtest/gtest.h>

#include <array>

#include <glm/gtc/quaternion.hpp>

#include "common/EngineFixture.h"
#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/kits/Cutaway.h"
#include "platform/physics/BoxCollider.h"
#include "platform/visual/MeshRenderer.h"

using platform::GameObject;
using testing_support::EngineFixture;

namespace {

/// A 10 x 8 m room turned a quarter round and moved off the origin, so that local and world
/// differ: its local +X side faces world -Z.
class CutawayTest : public EngineFixture {
 protected:
  void SetUp() override {
    loadScene("Room", [this](platform::Scene& s) {
      room = &s.createObject("Room");
      room->setPosition({100, 0, 50});
      // A quarter turn about Y carries local +X to world -Z and local +Z to world +X. Code that
      // mixed up the two spaces would open the wrong walls.
      room->setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
      cutaway = &room->addComponent<platform::Cutaway>();
      cutaway->interiorCentre = {0, 1.5f, 0};
      cutaway->interiorHalfSize = {5, 1.5f, 4};
      const std::array<glm::vec3, 4> normals = {{{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}}};
      for (const glm::vec3& n : normals) {
        auto& wall = s.createObject("Wall", room);
        // The normal picks the side: {0, 0, -1} gives a wall at local {0, 1.5, -4}. The zero in
        // the middle of the scale keeps every wall at the same height.
        wall.setLocalPosition(n * glm::vec3(5, 0, 4) + glm::vec3(0, 1.5f, 0));
        wall.addComponent<platform::MeshRenderer>();
        wall.addComponent<platform::BoxCollider>();
        // A child with its own renderer, to show that hiding a wall hides what hangs on it too.
        s.createObject("Window", &wall).addComponent<platform::MeshRenderer>();
        cutaway->walls.push_back({&wall, n});
      }
      roof = &s.createObject("Roof", room);
      roof->addComponent<platform::MeshRenderer>();
      cutaway->roof.push_back(roof);
      hero = &s.createObject("Hero");
      cutaway->target = hero;
      offCamera = &s.createObject("OffCamera");
      // Disabled and first in the list, so the cutaway has to pass over it to find the camera in
      // use.
      offCamera->addComponent<platform::Camera>().setEnabled(false);
      camera = &s.createObject("Camera");
      camera->addComponent<platform::Camera>();
      cutaway->cameras = {offCamera, camera};
    });
  }
  static bool drawn(const GameObject& o) { return o.getComponent<platform::MeshRenderer>()->enabled(); }
  /// Which of the four walls are drawn, window included.
  std::array<bool, 4> drawnWalls() const {
    std::array<bool, 4> out{};
    for (size_t i = 0; i < 4; ++i) {
      const GameObject& wall = *cutaway->walls[i].object;
      EXPECT_EQ(drawn(wall), drawn(*wall.child(0)));
      out[i] = drawn(wall);
    }
    return out;
  }

 public:
  // Public because the case lambdas reach these through a CutawayTest&, which protected access
  // from a derived test class does not allow. SetUp fills them, and they are stale once the scene
  // is unloaded.
  GameObject* room = nullptr;
  GameObject* roof = nullptr;
  GameObject* hero = nullptr;
  GameObject* camera = nullptr;
  GameObject* offCamera = nullptr;
  platform::Cutaway* cutaway = nullptr;
};

TEST_F(CutawayTest, OnlyTheRoofAndTheWallsFacingTheCameraOpenWhileTheTargetIsInside) {
  struct Case {
    const char* what;
    glm::vec3 hero, camera;
    std::array<bool, 4> walls;  // local +X, -X, +Z, -Z
    bool roofDrawn;
  };
  // World -Z is the room's local +X side, world +X its local +Z side.
  const Case cases[] = {
      {"outside: whole", {120, 0, 50}, {130, 3, 50}, {true, true, true, true}, true},
      {"inside, camera behind local +X", {100, 0, 50}, {100, 3, 40}, {false, true, true, true}, false},
      {"inside, camera past a corner", {101, 0, 51}, {108, 3, 40}, {false, true, false, true}, false},
      {"inside, camera inside", {100, 0, 50}, {101, 3, 51}, {true, true, true, true}, false},
      {"on the threshold", {100, 0, 44.6f}, {100, 3, 38}, {false, true, true, true}, false},
      {"a step beyond it", {100, 0, 44.2f}, {100, 3, 38}, {true, true, true, true}, true},
  };
  // The room's local +X face is at world z 45. A hero at 44.6, 0.4 m outside, still counts as
  // inside, and one at 44.2, 0.8 m outside, does not. For the corner case the camera is 10 m along
  // local +X and 8 m along local +Z, past the half sizes 5 and 4, so both walls open.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hero->setPosition(c.hero);
    camera->setPosition(c.camera);
    step();
    EXPECT_EQ(drawnWalls(), c.walls);
    EXPECT_EQ(drawn(*roof), c.roofDrawn);
    // Opening a wall is only visual: its collider stays on and still blocks.
    for (const auto& wall : cutaway->walls) EXPECT_TRUE(wall.object->getComponent<platform::BoxCollider>()->enabled());
  }
}

TEST_F(CutawayTest, WithNoCameraLookingOnlyTheRoofOpens) {
  // The other camera is already disabled, so none is left to say which walls face it.
  camera->setActive(false);
  hero->setPosition({100, 0, 50});
  step();
  EXPECT_EQ(drawnWalls(), (std::array<bool, 4>{true, true, true, true}));
  EXPECT_FALSE(drawn(*roof));
}

// The target standing outside a while, whatever brings it inside is seen in that frame: its own
// move, a move of what carries it, the building or what the building stands on moving over
// it, or a new target already inside.
TEST_F(CutawayTest, WhateverBringsTheTargetInsideIsSeenAtOnce) {
  struct Case {
    const char* what;
    void (*bringIn)(CutawayTest& t, GameObject& carrier, GameObject& block, GameObject& insider);
  };
  const Case cases[] = {
      {"the target walks in", [](CutawayTest& t, GameObject&, GameObject&, GameObject&) { t.hero->setPosition({100, 0, 50}); }},
      {"what carries it drives in",
       [](CutawayTest&, GameObject& carrier, GameObject&, GameObject&) { carrier.translate({-20, 0, 0}); }},
      {"the building moves over it",
       [](CutawayTest& t, GameObject&, GameObject&, GameObject&) {
         t.room->setPosition({120, 0, 50});
         t.camera->translate({20, 0, 0});  // looking as before
       }},
      {"what the building stands on moves",
       [](CutawayTest& t, GameObject&, GameObject& block, GameObject&) {
         // Moves the room through its parent only; its own local position does not change. The
         // camera goes along so that the same wall faces it.
         block.translate({20, 0, 0});
         t.camera->translate({20, 0, 0});
       }},
      {"a new target already inside",
       [](CutawayTest& t, GameObject&, GameObject&, GameObject& insider) { t.cutaway->target = &insider; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a newly built room, as the previous one moved and reparented things.
    SetUp();
    platform::Scene& scene = *engine->scenes().activeScene();
    GameObject& carrier = scene.createObject("Carrier");
    carrier.setPosition({120, 0, 50});
    // The hero keeps its local position of zero and so stands where the carrier does, at x 120, 20
    // m from the room's centre.
    hero->setParent(&carrier, false);
    GameObject& block = scene.createObject("Block");
    room->setParent(&block, true);
    GameObject& insider = scene.createObject("Insider");
    insider.setPosition({100, 0, 50});
    camera->setPosition({100, 3, 40});
    // Several frames with the target outside come first, so the change has to be noticed from a
    // settled state and within the single step after it.
    step(5);
    ASSERT_TRUE(drawn(*roof));
    c.bringIn(*this, carrier, block, insider);
    step();
    EXPECT_FALSE(drawn(*roof));
    EXPECT_EQ(drawnWalls(), (std::array<bool, 4>{false, true, true, true}));
    engine->scenes().unloadAll();
  }
}

}  // namespace
