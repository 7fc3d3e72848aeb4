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
/// The calls that write are kept in order and carried out by `work` (a few thousand samples at a
/// time, so that a long clip can be made over several frames) or all at once by `render`; either
/// way gives the same samples.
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

  /// Carries out the calls so far for about `samples` samples' worth of work; true once all are done.
  bool work(size_t samples);
  /// Samples' worth of work left, for progress.
  size_t workLeft() const;
  /// The samples, the loudest normalised to `peak`, faded in and out over a few milliseconds;
  /// carries out whatever work is left first.
  std::vector<float> render(float peak = 0.8f);
  /// How many samples a synth of that length holds.
  static size_t sampleCount(float seconds, int sampleRate);

  static float midiToHz(int midi);
  int sampleRate() const { return sampleRate_; }

 private:
  enum class Kind { Tone, Noise, LowPass, Echo };
  /// One call, with how far it has got: its samples done and its running state.
  struct Step {
    Kind kind = Kind::Tone;
    size_t first = 0, count = 0;  // the samples it writes (the buffer's for a filter)
    float duration = 0, gain = 0;
    float fromHz = 0, ratio = 0;  // tone: start pitch, glide in octaves
    Wave wave = Wave::Sine;
    float coefficient = 0;  // noise: brightness; low-pass: smoothing; echo: feedback
    size_t lag = 0;         // echo, in samples
    Envelope envelope;
    size_t done = 0;       // samples carried out (a low-pass counts its two passes)
    float phase = 0;       // tone: 0..1; noise and low-pass: the filter's last output
  };

  float envelopeAt(const Envelope& e, float t, float duration) const;
  float nextRandom();
  size_t length(const Step& s) const;
  /// Carries `s` on by up to `budget` samples; returns how many it did.
  size_t advance(Step& s, size_t budget);
  void advanceTone(Step& s, size_t from, size_t to);
  void advanceNoise(Step& s, size_t from, size_t to);
  Step placed(Kind kind, float start, float duration) const;

  int sampleRate_;
  std::vector<float> buffer_;
  uint32_t state_;
  std::vector<Step> steps_;
  size_t next_ = 0;  // the first step not yet done
};

}  // namespace platform
