#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace platform {

uint64_t AudioClip::nextId_ = 1;

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)), samples_(std::move(samples)),
      id_(nextId_++) {}

AudioClip AudioClip::silence(std::string name, float seconds, int sampleRate) {
  const size_t count = size_t(std::max(seconds, 0.0f) * float(sampleRate) + 0.5f);
  return AudioClip(std::move(name), sampleRate, std::vector<float>(count, 0.0f));
}

float AudioClip::length() const { return float(samples_.size()) / float(sampleRate_); }

}  // namespace platform
