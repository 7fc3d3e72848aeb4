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
  /// Makes a clip's samples a piece at a time: each call does about `work` samples' worth and
  /// returns true once `samples` holds them all.
  using Maker = std::function<bool(size_t work, std::vector<float>& samples)>;

  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  /// A clip of a known length whose samples are made by `make` when first needed: at once when
  /// they are asked for, or over several calls of `makeSome`.
  AudioClip(std::string name, int sampleRate, size_t sampleCount, Maker make);
  /// A silent clip of the given length; for tests and placeholders.
  static AudioClip silence(std::string name, float seconds, int sampleRate = 8000);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  /// Made on the first call for a clip with a maker, whatever is left of them (main thread only).
  const std::vector<float>& samples() const;
  /// True once the samples are there, so that `samples()` costs nothing.
  bool made() const { return !make_; }
  /// Makes about `work` samples' worth more of the samples; true once they are all made.
  bool makeSome(size_t work) const;
  /// Seconds.
  float length() const;
  size_t sampleCount() const { return count_; }
  /// Unique in the process; backends key their uploaded buffers by it, never by address.
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  int sampleRate_;
  size_t count_;
  mutable std::vector<float> samples_;
  mutable Maker make_;
  uint64_t id_;
  static uint64_t nextId_;
};

}  // namespace platform
