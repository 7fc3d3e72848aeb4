/*
 * Checks that a marker switches between its normal look and the safe one when the screen's
 * safeMarkers setting changes, within one frame either way. The constructor builds one marker with
 * an image, two meshes and an extra child shape, and the test flips the setting and compares
 * colours, sprite, outline and the shape's visibility.
 */
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "gameplay/MarkerLook.h"
#include "platform/ui/Image.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/Palette.h"

namespace {

namespace safe = platform::palette::safe;

class MarkerLookTest : public testing_support::EngineFixture {
 public:
  MarkerLookTest() {
    loadScene("Markers", [this](platform::Scene& s) {
      auto& o = s.createObject("Marker");
      image = &o.addComponent<platform::Image>();
      image->sprite = "circle";
      image->color = {1.0f, 0.8f, 0.2f, 0.9f};
      mesh = &o.addComponent<platform::MeshRenderer>(platform::MeshShape::Cylinder, glm::vec3(1.0f, 0.8f, 0.2f));
      // A second mesh with a different colour shows that each renderer gets its own colour back,
      // not one shared by the whole marker.
      post = &o.addComponent<platform::MeshRenderer>(platform::MeshShape::Cone, glm::vec3(0.5f));
      shape = &s.createObject("SafeShape", &o);
      auto& look = o.addComponent<MarkerLook>();
      look.image = image;
      look.safeColor = safe::kPickup;
      look.safeOnly = shape;
    });
  }
  platform::Image* image = nullptr;
  platform::MeshRenderer* mesh = nullptr;
  platform::MeshRenderer* post = nullptr;
  platform::GameObject* shape = nullptr;
};

TEST_F(MarkerLookTest, TheSafeLookComesAndGoesAtOnceAndGivesBackTheMarkersOwn) {
  step();
  EXPECT_EQ(image->sprite, "circle");
  EXPECT_EQ(image->outline, 0.0f);
  EXPECT_FALSE(shape->activeSelf());
  engine->screen().safeMarkers = true;
  step();
  EXPECT_EQ(glm::vec3(image->color), safe::kPickup);
  // The safe colour replaces only red, green and blue; the marker keeps its own alpha.
  EXPECT_FLOAT_EQ(image->color.a, 0.9f);
  EXPECT_EQ(image->sprite, "") << "a square, unlike the discs of the normal look";
  EXPECT_GT(image->outline, 0.0f);
  EXPECT_EQ(glm::vec3(image->outlineColor), safe::kOutline);
  EXPECT_EQ(mesh->color, safe::kPickup);
  EXPECT_EQ(post->color, safe::kPickup);
  EXPECT_TRUE(shape->activeSelf());
  engine->screen().safeMarkers = false;
  step();
  EXPECT_EQ(image->color, glm::vec4(1.0f, 0.8f, 0.2f, 0.9f));
  EXPECT_EQ(image->sprite, "circle");
  EXPECT_EQ(image->outline, 0.0f);
  EXPECT_EQ(mesh->color, glm::vec3(1.0f, 0.8f, 0.2f));
  // Both meshes had the same safe colour a frame ago, so their differing originals must have been
  // remembered separately.
  EXPECT_EQ(post->color, glm::vec3(0.5f));
  EXPECT_FALSE(shape->activeSelf());
}

}  // namespace
