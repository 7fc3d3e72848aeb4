#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/Image.h"

TEST(ImageTest, FillAmountStaysWithinZeroAndOne) {
  const struct {
    float written;
    float read;
  } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.0001f, 1.0f},
               {7.0f, 1.0f}, {std::numeric_limits<float>::infinity(), 1.0f},
               {-std::numeric_limits<float>::infinity(), 0.0f}, {std::nanf(""), 0.0f}};
  for (const auto& c : cases) {
    platform::Image image;
    image.setFillAmount(c.written);
    EXPECT_EQ(image.fillAmount(), c.read) << "written " << c.written;
  }
}
