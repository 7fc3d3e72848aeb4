#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "common/EngineFixture.h"
#include "platform/visual/MapLabel.h"
#include "render/Font.h"
#include "render/MapLabels.h"
#include "render/SceneCollector.h"

namespace {

constexpr glm::vec4 kMap{16, 16, 196, 196};  // the gameplay minimap at 1280 x 720
constexpr float kRadius = 70.0f;            // metres from the map's middle to its edge

/// The map looking down on the origin, north (+z) up, as the minimap does.
glm::mat4 worldToMap() {
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 120, 0), glm::vec3(0), glm::vec3(0, 0, 1));
  return glm::ortho(-kRadius, kRadius, -kRadius, kRadius, 1.0f, 180.0f) * view;
}

struct Extent {
  glm::vec2 min{1e9f}, max{-1e9f};
  size_t textVertices = 0;
};
Extent extentOf(const render::UiBatch& batch) {
  Extent e;
  for (const auto& v : batch.vertices()) {
    e.min = glm::min(e.min, v.pos);
    e.max = glm::max(e.max, v.pos);
    if (v.params.x == 1.0f) ++e.textVertices;
  }
  return e;
}

struct Case {
  const char* what;
  glm::vec3 at;
  float textScale;
  bool shown;
};

class MapLabelPlacement : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(MapLabelPlacement, ANameOnTheMapIsWrittenWithinItAndOneOffItIsLeftOut) {
  const Case& c = GetParam();
  const std::string name = "Meeting Hall";
  const render::MapLabelSpot spot{c.at, &name, glm::vec3(1, 0, 0)};
  render::UiBatch batch;
  render::paintMapLabels({&spot, 1}, kMap, worldToMap(), c.textScale, batch);
  if (!c.shown) {
    EXPECT_TRUE(batch.empty());
    return;
  }
  const Extent e = extentOf(batch);
  EXPECT_GT(e.textVertices, 0u);
  // Every vertex within the map but for the pixel of margin quads carry.
  EXPECT_GE(e.min.x, kMap.x - 2);
  EXPECT_GE(e.min.y, kMap.y - 2);
  EXPECT_LE(e.max.x, kMap.x + kMap.z + 2);
  EXPECT_LE(e.max.y, kMap.y + kMap.w + 2);
  // The name is as wide as the font makes it at the label's size: the player's text size counts.
  const float px = render::mapLabelPixels(kMap, c.textScale);
  EXPECT_GE(e.max.x - e.min.x, render::Font::measure(name, px));
}

INSTANTIATE_TEST_SUITE_P(
    Places, MapLabelPlacement,
    ::testing::Values(Case{"middle", {0, 0, 0}, 1.0f, true}, Case{"middle_large_text", {0, 0, 0}, 1.5f, true},
                      // West is on the map's right when it looks north from above: x runs right-left.
                      Case{"right_edge", {-66, 0, 0}, 1.5f, true}, Case{"left_edge", {66, 0, 0}, 1.5f, true},
                      Case{"top_corner", {66, 0, 68}, 1.5f, true}, Case{"bottom_corner", {-66, 0, -68}, 1.5f, true},
                      Case{"off_the_map", {0, 0, 90}, 1.0f, false}, Case{"off_the_side", {-75, 0, 0}, 1.5f, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

TEST(MapLabelSize, LargerTextGivesLargerLabelsAndSmallMapsKeepALegibleFloor) {
  EXPECT_FLOAT_EQ(render::mapLabelPixels(kMap, 1.5f), render::mapLabelPixels(kMap, 1.0f) * 1.5f);
  const glm::vec4 tiny{0, 0, 60, 60};
  EXPECT_GE(render::mapLabelPixels(tiny, 1.0f), 12.0f);
  EXPECT_GT(render::mapLabelPixels({0, 0, 400, 400}, 1.0f), render::mapLabelPixels(kMap, 1.0f));
}

class MapLabelCollectTest : public testing_support::EngineFixture {};

TEST_F(MapLabelCollectTest, OnlyActiveEnabledLabelsReachTheMapWhereTheirObjectsStand) {
  auto& scene = loadScene("Labels", [](platform::Scene& s) {
    auto& hall = s.createObject("Hall");
    hall.setPosition({10, 0, 20});
    hall.addComponent<platform::MapLabel>().text = "Meeting Hall";
    auto& hidden = s.createObject("Hidden");
    hidden.addComponent<platform::MapLabel>().text = "Hidden";
    hidden.setActive(false);
    s.createObject("Off").addComponent<platform::MapLabel>().setEnabled(false);
  });
  step();
  render::WorldBatch batch;
  render::collectWorld(scene, batch);
  ASSERT_EQ(batch.mapLabels.size(), 1u);
  EXPECT_EQ(*batch.mapLabels[0].text, "Meeting Hall");
  EXPECT_EQ(batch.mapLabels[0].at, glm::vec3(10, 0, 20));
  render::collectWorld(scene, batch);  // a second frame starts afresh
  EXPECT_EQ(batch.mapLabels.size(), 1u);
}
