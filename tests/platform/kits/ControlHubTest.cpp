/*
 * Gives each driving field of the static ControlHub a value other than its cleared one, then
 * checks that a single resetDriving call clears them all.
 */
#include <gtest/gtest.h>

#include "platform/kits/ControlHub.h"

TEST(ControlHubTest, ResetDrivingClearsTheRequestAndEveryInput) {
  using platform::ControlHub;
  ControlHub::drivingRequest = true;
  ControlHub::accelerationForward = 1.0f;
  ControlHub::accelerationBackward = 0.5f;
  ControlHub::steering = -0.7f;
  ControlHub::resetDriving();
  EXPECT_FALSE(ControlHub::drivingRequest);
  EXPECT_EQ(ControlHub::accelerationForward, 0.0f);
  EXPECT_EQ(ControlHub::accelerationBackward, 0.0f);
  EXPECT_EQ(ControlHub::steering, 0.0f);
}
