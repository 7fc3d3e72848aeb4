/*
 * Holds a sound's samples, either given whole or produced by a maker on demand, with the count
 * fixed from the start so that length needs no samples.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>

namespace platform {

uint64_t AudioClip::nextId_ = 1;

// count_ is declared before samples_, so it reads the size before the vector is moved away.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)), count_(samples.size()),
      samples_(std::move(samples)), id_(nextId_++) {}

AudioClip::AudioClip(std::string name, int sampleRate, size_t sampleCount, Maker make)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)), count_(sampleCount), make_(std::move(make)),
      id_(nextId_++) {}

bool AudioClip::makeSome(size_t work) const {
  if (!make_) return true;
  if (!make_(work, samples_)) return false;
  samples_.resize(count_, 0.0f);  // exactly the length announced
  // Dropping the maker is what marks the clip as made.
  make_ = nullptr;
  return true;
}

const std::vector<float>& AudioClip::samples() const {
  makeSome(SIZE_MAX);
  return samples_;
}

AudioClip AudioClip::silence(std::string name, float seconds, int sampleRate) {
  // Rounds to the nearest sample: 0.0001 s at 8000 Hz is 0.8, giving 1.
  const size_t count = size_t(std::max(seconds, 0.0f) * float(sampleRate) + 0.5f);
  return AudioClip(std::move(name), sampleRate, std::vector<float>(count, 0.0f));
}

float AudioClip::length() const { return float(count_) / float(sampleRate_); }

}  // namespace platform
