#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/audio/OpenAlMixer.h"
#include "platform/core/Log.h"

using platform::AudioClip;
using platform::OpenAlMixer;

namespace {

// OpenAL Soft's null backend mixes without a sound card, as on CI; it must be chosen before
// OpenAL first starts in the process.
void useNullDevice() { setenv("ALSOFT_DRIVERS", "null", 1); }

AudioClip tone(const char* name, float seconds) {
  std::vector<float> s(size_t(seconds * 8000));
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 20) % 2 ? 0.3f : -0.3f;
  return AudioClip(name, 8000, std::move(s));
}

}  // namespace

TEST(OpenAlMixerTest, NoDeviceMeansSilenceWithALogLine) {
  useNullDevice();
  platform::Log log;
  platform::LogCapture logs(log);
  EXPECT_EQ(OpenAlMixer::open(log, "motorcade-no-such-device"), nullptr);
  EXPECT_TRUE(logs.contains("Audio: no sound device, the game goes on silent"));
}

TEST(OpenAlMixerTest, VoicesLayerStopAndPausePerSource) {
  useNullDevice();
  platform::Log log;
  auto mixer = OpenAlMixer::open(log);
  if (!mixer) GTEST_SKIP() << "OpenAL has no null device here";
  const AudioClip music = tone("music", 5.0f), click = tone("click", 5.0f);
  mixer->play({1, "Music", &music, 1.0f, true, 0.0});
  mixer->play({2, "Effects", &music, 1.0f, false, 0.0});
  mixer->playOneShot({2, "Effects", &click, 1.0f, false, 0.0});
  mixer->playOneShot({2, "Effects", &click, 1.0f, false, 0.0});
  EXPECT_EQ(mixer->playingVoices(), 4);
  mixer->play({2, "Effects", &click, 1.0f, false, 0.0});  // replaces the main voice only
  EXPECT_EQ(mixer->playingVoices(), 4);
  mixer->setPaused(true);
  EXPECT_EQ(mixer->playingVoices(), 0);
  mixer->setPaused(false);
  EXPECT_EQ(mixer->playingVoices(), 4);
  mixer->stop({2, "Effects", nullptr, 0.0f, false, 0.0});
  EXPECT_EQ(mixer->playingVoices(), 1);
}

TEST(OpenAlMixerTest, OneShotsBeyondThePoolTakeOverTheOldest) {
  useNullDevice();
  platform::Log log;
  auto mixer = OpenAlMixer::open(log);
  if (!mixer) GTEST_SKIP() << "OpenAL has no null device here";
  const AudioClip click = tone("click", 5.0f);
  for (int i = 0; i < 40; ++i) mixer->playOneShot({uint64_t(1 + i % 3), "Fx", &click, 1.0f, false, 0.0});
  EXPECT_EQ(mixer->playingVoices(), 16);
}
