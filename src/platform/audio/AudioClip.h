#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

/// A sound held in memory: mono samples in -1..1 at a sample rate. Owned by whoever made it
/// (the sound bank keeps the game's for the whole run); sources point at it.
class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  /// A clip of a known length whose samples are made by `make` when first asked for.
  AudioClip(std::string name, int sampleRate, size_t sampleCount, std::function<std::vector<float>()> make);
  /// A silent clip of the given length; for tests and placeholders.
  static AudioClip silence(std::string name, float seconds, int sampleRate = 8000);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  /// Made on the first call for a clip with a maker (main thread only).
  const std::vector<float>& samples() const;
  /// Seconds.
  float length() const;
  /// Unique in the process; backends key their uploaded buffers by it, never by address.
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  int sampleRate_;
  size_t count_;
  mutable std::vector<float> samples_;
  mutable std::function<std::vector<float>()> make_;
  uint64_t id_;
  static uint64_t nextId_;
};

}  // namespace platform
