#include <gtest/gtest.h>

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
