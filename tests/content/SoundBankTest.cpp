/*
 * Holds the sound bank to its contract: the listed clips are found by name and stay the same
 * object on a second lookup, samples keep within limits of length, loudness and offset, and no two
 * clips are alike. Two helpers work on raw sample values, one for loudness and one for likeness.
 * The last two tests loop over the bank's own names, so a new clip is measured there at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "content/SoundBank.h"

using content::SoundBank;

namespace {

// Root mean square as the measure of loudness: {0.5, -0.5} gives 0.5. An empty sound gives 0
// instead of a division by zero.
float rms(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
}

// Cosine similarity of two sounds over their common start: 1 for the same waveform.
float similarity(const std::vector<float>& a, const std::vector<float>& b) {
  const size_t n = std::min(a.size(), b.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += double(a[i]) * b[i];
    aa += double(a[i]) * a[i];
    bb += double(b[i]) * b[i];
  }
  // The fabs makes an upside-down copy count as the same sound. A silent one counts as 1, so it
  // fails the likeness limit.
  return aa > 0 && bb > 0 ? float(std::fabs(ab) / std::sqrt(aa * bb)) : 1.0f;
}

}  // namespace

TEST(SoundBankTest, HoldsEveryClipTheScenesHandToTheSoundManager) {
  const char* needed[] = {"buttonClick", "lightOnOff", "selection", "mainmenu", "horn", "levelComplete",
                          "levelFailed", "xpIncreament", "carPurchased", "timerWarning", "robotToCar",
                          "carToRobot", "blast", "punchSound", "stickManPunchSound", "gamePlayMusic",
                          "carDoorOpen", "carDoorClose", "engine"};
  for (const char* name : needed) {
    const platform::AudioClip* clip = SoundBank::clip(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(SoundBank::clip(name), clip) << name << " is made once";
  }
  // The counts must match, so a clip added to the bank has to be listed above too.
  EXPECT_EQ(SoundBank::names().size(), std::size(needed));
  EXPECT_EQ(SoundBank::clip("ButtonClick"), nullptr);
}

TEST(SoundBankTest, EveryClipIsShortCleanAndAudible) {
  for (const std::string& name : SoundBank::names()) {
    const float length = SoundBank::clip(name)->length();  // known before the samples are made
    const auto& s = SoundBank::clip(name)->samples();
    ASSERT_FALSE(s.empty()) << name;
    EXPECT_FLOAT_EQ(float(s.size()) / float(SoundBank::clip(name)->sampleRate()), length) << name;
    if (SoundBank::isMusic(name)) {
      EXPECT_GE(length, 4.0f) << name;
      EXPECT_LE(length, 20.0f) << name;
    } else {
      EXPECT_LE(length, 2.0f) << name;
    }
    const float peak = std::accumulate(s.begin(), s.end(), 0.0f, [](float m, float v) { return std::max(m, std::fabs(v)); });
    EXPECT_LE(peak, 0.95f) << name << " clips";
    EXPECT_GT(rms(s), 0.02f) << name << " is too quiet";
    EXPECT_LT(std::fabs(s.front()), 0.02f) << name << " starts with a click";
    EXPECT_LT(std::fabs(s.back()), 0.02f) << name << " ends with a click";
    const double mean = std::accumulate(s.begin(), s.end(), 0.0) / double(s.size());
    EXPECT_LT(std::fabs(mean), 0.05) << name << " is off centre";
  }
}

TEST(SoundBankTest, NoTwoClipsSoundAlike) {
  const auto& names = SoundBank::names();
  // Starting j after i keeps a clip from meeting itself and compares each pair once: 19 clips make
  // 171 pairs.
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t j = i + 1; j < names.size(); ++j)
      EXPECT_LT(similarity(SoundBank::clip(names[i])->samples(), SoundBank::clip(names[j])->samples()), 0.8f)
          << names[i] << " and " << names[j];
}
