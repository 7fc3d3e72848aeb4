#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

/// Attack, decay and release in seconds; sustain as a fraction of the peak. The release ends at
/// the note's end.
struct SynthEnvelope {
  float attack = 0.005f;
  float decay = 0.08f;
  float sustain = 0.6f;
  float release = 0.05f;
};

/// A small additive synthesiser that writes notes, glides and noise bursts into a buffer and
/// renders it as a clip's samples; the game's sounds are made with it, so none ships as a file.
/// Times are seconds from the clip's start; gains are linear, mixed and then normalised.
class Synth {
 public:
  enum class Wave { Sine, Triangle, Square, Saw };
  using Envelope = SynthEnvelope;

  explicit Synth(float seconds, int sampleRate = 22050, uint32_t seed = 1);

  /// A note whose pitch glides exponentially from `fromHz` to `toHz` (a chirp when they differ).
  Synth& tone(float start, float duration, float fromHz, float toHz, Wave wave, float gain,
              Envelope envelope = {});
  /// A note by MIDI number (60 is middle C).
  Synth& note(float start, float duration, int midi, Wave wave, float gain, Envelope envelope = {});
  /// White noise through a one-pole low-pass; brightness 0..1 (1 leaves it white).
  Synth& noise(float start, float duration, float gain, float brightness, Envelope envelope = {});
  /// Softens everything written so far above the cutoff.
  Synth& lowPass(float cutoffHz);
  /// Mixes in copies delayed by `delay` seconds, each `feedback` times the last.
  Synth& echo(float delay, float feedback);
  /// The samples, the loudest normalised to `peak`, faded in and out over a few milliseconds.
  std::vector<float> render(float peak = 0.8f) const;
  /// How many samples a synth of that length holds.
  static size_t sampleCount(float seconds, int sampleRate);

  static float midiToHz(int midi);
  int sampleRate() const { return sampleRate_; }

 private:
  float envelopeAt(const Envelope& e, float t, float duration) const;
  float nextRandom();
  template <class Sample>
  void write(float start, float duration, float gain, const Envelope& envelope, Sample sample);

  int sampleRate_;
  std::vector<float> buffer_;
  uint32_t state_;
};

}  // namespace platform
