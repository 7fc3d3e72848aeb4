#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "render/ViewVolume.h"

TEST(ViewVolumeTest, OnlyWhatTheCameraCanSeeIsDrawn) {
  // A camera at the origin looking along +Z with a 60 degree view; fog ends at 100 m.
  const glm::mat4 view = glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
  const render::ViewVolume volume(projection * view, glm::vec3(0), 100.0f);
  struct Case {
    glm::vec3 at;
    float size;
    bool seen;
  };
  const Case cases[] = {
      {{0, 0, 10}, 1, true},      // straight ahead
      {{0, 0, -10}, 1, false},    // behind
      {{40, 0, 10}, 1, false},    // far to the right
      {{40, 0, 10}, 70, true},    // a big building reaching into the view
      {{0, 0, 150}, 1, false},    // past the fog's end
      {{0, 0, 150}, 120, true},   // a tower whose near side is in the fog's reach
      {{0, -0.5f, 0.5f}, 2, true}, // the ground under the camera's nose
  };
  for (const auto& c : cases) {
    render::Instance inst;
    inst.model = glm::scale(glm::translate(glm::mat4(1.0f), c.at), glm::vec3(c.size));
    EXPECT_EQ(volume.sees(inst), c.seen) << c.at.x << "," << c.at.y << "," << c.at.z << " size " << c.size;
  }
}

// An instance shows when the ball round its unit cube, 0.87 of its longest axis across, may
// show: for shapes stretched, turned and sheared any way, near the view's edges and the fog's end.
TEST(ViewVolumeTest, AnInstanceShowsWhenTheBallRoundItsCubeMayShow) {
  const glm::vec3 eye(3, 2, -4);
  const glm::mat4 viewProj = glm::perspective(glm::radians(55.0f), 16.0f / 9.0f, 0.3f, 400.0f) *
                             glm::lookAt(eye, glm::vec3(10, 0, 30), glm::vec3(0, 1, 0));
  const render::ViewVolume volume(viewProj, eye, 80.0f);
  std::mt19937 random(3);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
  int seen = 0, unseen = 0;
  for (int i = 0; i < 20000; ++i) {
    render::Instance inst;
    for (int c = 0; c < 3; ++c) inst.model[c] = glm::vec4(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3), 0);
    inst.model[3] = glm::vec4(uniform(-90, 110), uniform(-40, 40), uniform(-90, 110), 1);
    const float radius = 0.87f * std::max({glm::length(glm::vec3(inst.model[0])), glm::length(glm::vec3(inst.model[1])),
                                           glm::length(glm::vec3(inst.model[2]))});
    const bool expected = volume.sees(glm::vec3(inst.model[3]), radius);
    ASSERT_EQ(volume.sees(inst), expected) << i;
    (expected ? seen : unseen)++;
  }
  EXPECT_GT(seen, 1000);
  EXPECT_GT(unseen, 1000);
}
