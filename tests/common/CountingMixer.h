#pragma once
#include "platform/audio/AudioMixer.h"

namespace testing_support {

/// A sound output that only counts what it is asked to sound: for counting a frame's
/// allocations, where the recording fake's kept requests would be the test's own.
struct CountingMixer : platform::AudioMixer {
  void play(const platform::AudioVoice&) override { ++started; }
  void playOneShot(const platform::AudioVoice&) override { ++started; }
  void stop(const platform::AudioVoice&) override {}
  int started = 0;
};

}  // namespace testing_support
