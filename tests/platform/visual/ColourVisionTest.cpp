/*
 * Measures whether the safe palette's marker colours can be told apart under typical vision and
 * three kinds of dichromacy: both colours of a pair go through cv::simulate, and cv::deltaE gives
 * the distance between the results. The first test sets least distances between markers and
 * against their outline. The other two turn to the simulation itself: which colours it merges, and
 * which it must leave alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/visual/ColourVision.h"
#include "platform/visual/Palette.h"

namespace cv = platform::colour_vision;
namespace safe = platform::palette::safe;

namespace {

// A colour added here is checked against each of the others and against the outline; the names
// serve only the failure messages.
const std::vector<std::pair<const char*, glm::vec3>> kMarkers = {
    {"target", safe::kTarget}, {"pickup", safe::kPickup}, {"finish", safe::kFinish},
    {"danger", safe::kDanger}, {"vehicle", safe::kVehicle}, {"hero", safe::kHero},
};

const std::vector<std::pair<const char*, cv::Deficiency>> kVisions = {
    {"typical", cv::Deficiency::None},
    {"protanopia", cv::Deficiency::Protanopia},
    {"deuteranopia", cv::Deficiency::Deuteranopia},
    {"tritanopia", cv::Deficiency::Tritanopia},
};

// Apart at a glance, for markers that also differ in shape.
constexpr float kMinMarkerDistance = 18.0f;
constexpr float kMinOutlineContrast = 40.0f;

TEST(ColourVision, EveryPairOfSafeMarkersStaysApartForEveryKindOfColourVision) {
  for (const auto& [vision, deficiency] : kVisions) {
    for (size_t i = 0; i < kMarkers.size(); ++i) {
      // Starting at i + 1 takes each pair once and never a marker with itself, whose distance
      // would be zero: six markers give 15 pairs for each kind of vision.
      for (size_t j = i + 1; j < kMarkers.size(); ++j) {
        const float d = cv::deltaE(cv::simulate(kMarkers[i].second, deficiency),
                                   cv::simulate(kMarkers[j].second, deficiency));
        EXPECT_GE(d, kMinMarkerDistance) << vision << ": " << kMarkers[i].first << " and " << kMarkers[j].first;
      }
      const float outline = cv::deltaE(cv::simulate(kMarkers[i].second, deficiency),
                                       cv::simulate(safe::kOutline, deficiency));
      EXPECT_GE(outline, kMinOutlineContrast) << vision << ": " << kMarkers[i].first << " on its outline";
    }
  }
}

// The check above is only as good as the simulation: red and green must merge for red-green
// dichromats and stay apart for typical vision and for tritanopes.
TEST(ColourVision, TheSimulationMergesTheColoursEachDeficiencyConfuses) {
  const glm::vec3 red{0.80f, 0.20f, 0.20f}, green{0.35f, 0.50f, 0.15f};
  const float typical = cv::deltaE(red, green);
  // The limits below are shares of the typical distance: if that were 50, protanopia would have to
  // give less than 20, deuteranopia less than 5 and tritanopia more than 40.
  auto seenBy = [&](cv::Deficiency d) { return cv::deltaE(cv::simulate(red, d), cv::simulate(green, d)); };
  EXPECT_GT(typical, 40.0f);
  EXPECT_LT(seenBy(cv::Deficiency::Protanopia), 0.4f * typical);
  EXPECT_LT(seenBy(cv::Deficiency::Deuteranopia), 0.1f * typical);
  EXPECT_GT(seenBy(cv::Deficiency::Tritanopia), 0.8f * typical);
  // Today's zone and danger markers, yellow and red, are exactly what the safe look replaces.
  const float today = cv::deltaE(cv::simulate(platform::palette::kZoneMarker, cv::Deficiency::Deuteranopia),
                                 cv::simulate(platform::palette::kDangerMarker, cv::Deficiency::Deuteranopia));
  EXPECT_LT(today, cv::deltaE(platform::palette::kZoneMarker, platform::palette::kDangerMarker));
}

TEST(ColourVision, GreysAndTypicalVisionAreLeftAsTheyAre) {
  for (const auto& [vision, deficiency] : kVisions) {
    for (float g : {0.0f, 0.5f, 1.0f}) {
      const glm::vec3 grey(g), seen = cv::simulate(grey, deficiency);
      EXPECT_LT(cv::deltaE(grey, seen), 1.5f) << vision << " grey " << g;
    }
  }
  EXPECT_LT(cv::deltaE(safe::kPickup, cv::simulate(safe::kPickup, cv::Deficiency::None)), 0.01f);
  // White has lightness 100 in CIELAB, which pins the scale the distances are measured on.
  EXPECT_NEAR(cv::toLab(glm::vec3(1.0f)).x, 100.0f, 0.1f);
}

}  // namespace
