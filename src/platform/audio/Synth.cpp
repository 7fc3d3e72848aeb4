/*
 * Queues notes, noise bursts and filters as steps, then carries them out strictly in order on one
 * shared buffer. A filter therefore changes only what earlier steps wrote, and noise steps draw in
 * turn from one random state. Each step keeps its own progress and running state, so work can stop
 * at any sample and resume with the same result. Rendering finishes the queue and shapes a copy of
 * the buffer.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Smooths the jump of a saw or square over one sample, so that high notes do not alias.
float polyBlep(float t, float dt) {
  // Just after the jump the correction climbs from -1 to 0, just before it from 0 to 1. A saw
  // subtracts it, so both sides meet at 0: 1 - 1 before the wrap, -1 + 1 after it.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

float waveAt(Synth::Wave wave, float phase, float dt) {  // phase in 0..1, dt the step per sample
  switch (wave) {
    case Synth::Wave::Sine: return std::sin(kTwoPi * phase);
    case Synth::Wave::Triangle: return 1.0f - 4.0f * std::fabs(phase - 0.5f);
    case Synth::Wave::Square: {
      // The square also falls at mid-cycle, so the phase shifted by half a cycle places a second
      // correction there, with the opposite sign.
      const float half = phase + 0.5f - std::floor(phase + 0.5f);
      return (phase < 0.5f ? 1.0f : -1.0f) + polyBlep(phase, dt) - polyBlep(half, dt);
    }
    case Synth::Wave::Saw: return 2.0f * phase - 1.0f - polyBlep(phase, dt);
  }
  return 0.0f;
}
}  // namespace

// A zero seed becomes 1, because xorshift never leaves the state 0. The buffer's size relies on
// sampleRate_ being declared, and so initialised, before it.
Synth::Synth(float seconds, int sampleRate, uint32_t seed)
    : sampleRate_(std::max(sampleRate, 1000)),
      buffer_(sampleCount(seconds, sampleRate_), 0.0f),
      state_(seed ? seed : 1) {}

size_t Synth::sampleCount(float seconds, int sampleRate) {
  return size_t(std::max(seconds, 0.0f) * float(std::max(sampleRate, 1000)));
}

// Twelve semitones double the pitch: 69 gives 440 Hz, 81 gives 880 Hz.
float Synth::midiToHz(int midi) { return 440.0f * std::exp2(float(midi - 69) / 12.0f); }

float Synth::envelopeAt(const Envelope& e, float t, float duration) const {
  float level;
  if (t < e.attack) level = t / std::max(e.attack, 1e-4f);
  else if (t < e.attack + e.decay) level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / std::max(e.decay, 1e-4f);
  else level = e.sustain;
  // The release scales whatever level is reached, so even a note shorter than its attack ends at
  // zero. With the default envelope and a 0.2 s note, t = 0.175 gives 0.6 * 0.025 / 0.05 = 0.3.
  const float untilEnd = duration - t;
  if (untilEnd < e.release) level *= std::max(untilEnd, 0.0f) / std::max(e.release, 1e-4f);
  return level;
}

float Synth::nextRandom() {  // xorshift32: the same noise on every run
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return float(state_) / 4294967295.0f * 2.0f - 1.0f;
}

Synth::Step Synth::placed(Kind kind, float start, float duration) const {
  Step s;
  s.kind = kind;
  // A negative start moves to 0 without shortening the note.
  s.first = size_t(std::max(start, 0.0f) * float(sampleRate_));
  s.count = size_t(std::max(duration, 0.0f) * float(sampleRate_));
  s.duration = duration;
  return s;
}

Synth& Synth::tone(float start, float duration, float fromHz, float toHz, Wave wave, float gain,
                   Envelope envelope) {
  Step s = placed(Kind::Tone, start, duration);
  s.gain = gain;
  s.fromHz = std::max(fromHz, 1.0f);
  // 220 to 880 Hz gives 2 octaves, passing 440 Hz halfway. The 1 Hz floors keep the logarithm
  // finite.
  s.ratio = std::log2(std::max(toHz, 1.0f) / s.fromHz);
  s.wave = wave;
  s.envelope = envelope;
  steps_.push_back(s);
  return *this;
}

Synth& Synth::note(float start, float duration, int midi, Wave wave, float gain, Envelope envelope) {
  const float hz = midiToHz(midi);
  return tone(start, duration, hz, hz, wave, gain, envelope);
}

Synth& Synth::noise(float start, float duration, float gain, float brightness, Envelope envelope) {
  Step s = placed(Kind::Noise, start, duration);
  s.gain = gain;
  // At 0 the filter would never leave its initial 0 and the burst would be silent.
  s.coefficient = std::clamp(brightness, 0.01f, 1.0f);
  s.envelope = envelope;
  steps_.push_back(s);
  return *this;
}

Synth& Synth::lowPass(float cutoffHz) {
  Step s;
  s.kind = Kind::LowPass;
  // One-pole smoothing factor: 1000 Hz at 22050 samples a second gives about 0.25; a higher cutoff
  // brings it nearer 1, which changes nothing.
  s.coefficient = 1.0f - std::exp(-kTwoPi * std::max(cutoffHz, 1.0f) / float(sampleRate_));
  steps_.push_back(s);
  return *this;
}

Synth& Synth::echo(float delay, float feedback) {
  Step s;
  s.kind = Kind::Echo;
  s.lag = size_t(std::max(delay, 0.0f) * float(sampleRate_));
  s.coefficient = feedback;
  // With no lag a sample would only be added to itself, so such an echo is dropped.
  if (s.lag > 0) steps_.push_back(s);
  return *this;
}

size_t Synth::length(const Step& s) const {
  const size_t n = buffer_.size();
  switch (s.kind) {
    case Kind::Tone:
    // Cuts the step at the buffer's end, which keeps the writes in range: in 22050 samples, a step
    // of 11025 starting at 16537 does 5513.
    case Kind::Noise: return s.first < n ? std::min(s.count, n - s.first) : 0;
    case Kind::LowPass: return 2 * n;  // two poles: a gentler, rounder roll-off
    case Kind::Echo: return s.lag < n ? n - s.lag : 0;
  }
  return 0;
}

void Synth::advanceTone(Step& s, size_t from, size_t to) {
  const float dt = 1.0f / float(sampleRate_);
  const float d = std::max(s.duration, 1e-4f);
  for (size_t i = from; i < to; ++i) {
    const float t = float(i) * dt;
    // exp2(0) is 1 exactly: a steady note skips it and gives the same samples.
    const float hz = s.ratio == 0.0f ? s.fromHz : s.fromHz * std::exp2(s.ratio * t / d);
    // Capping the step at half a cycle keeps the two correction zones of polyBlep from
    // overlapping.
    const float v = waveAt(s.wave, s.phase, std::min(hz * dt, 0.5f));
    // Phase is summed up sample by sample, so a glide bends the pitch without jumps in the wave,
    // and a later call goes on from the same point.
    s.phase += hz * dt;
    s.phase -= std::floor(s.phase);
    buffer_[s.first + i] += s.gain * envelopeAt(s.envelope, t, s.duration) * v;
  }
}

void Synth::advanceNoise(Step& s, size_t from, size_t to) {
  const float dt = 1.0f / float(sampleRate_);
  for (size_t i = from; i < to; ++i) {
    const float t = float(i) * dt;
    const float envelope = envelopeAt(s.envelope, t, s.duration);
    s.phase += s.coefficient * (nextRandom() - s.phase);
    buffer_[s.first + i] += s.gain * envelope * s.phase;
  }
}

size_t Synth::advance(Step& s, size_t budget) {
  // The subtraction cannot wrap: done never passes the length, which stays fixed because the
  // buffer is never resized.
  const size_t from = s.done, to = from + std::min(budget, length(s) - from);
  switch (s.kind) {
    case Kind::Tone: advanceTone(s, from, to); break;
    case Kind::Noise: advanceNoise(s, from, to); break;
    case Kind::LowPass: {
      const size_t n = buffer_.size();
      for (size_t i = from; i < to; ++i) {
        // An empty buffer has length 0, so the loop does not run and n is never a zero divisor
        // here.
        if (i % n == 0) s.phase = 0.0f;  // each pass starts from silence
        float& v = buffer_[i % n];
        v = s.phase += s.coefficient * (v - s.phase);
      }
      break;
    }
    case Kind::Echo:
      // Must run upwards: the sample read may already hold an echo, which is how repeats arise.
      // Feedback 0.5 gives copies at 0.5, 0.25 and so on.
      for (size_t i = s.lag + from; i < s.lag + to; ++i) buffer_[i] += s.coefficient * buffer_[i - s.lag];
      break;
  }
  s.done = to;
  return to - from;
}

bool Synth::work(size_t samples) {
  while (next_ < steps_.size()) {
    Step& s = steps_[next_];
    samples -= advance(s, samples);
    // An unfinished step has used up the budget, and next_ stays on it for the next call.
    if (s.done < length(s)) return false;
    ++next_;
    // The budget ran out exactly at a step's end; the answer is true only if that was the last
    // one.
    if (samples == 0) return next_ == steps_.size();
  }
  return true;
}

size_t Synth::workLeft() const {
  size_t left = 0;
  for (size_t i = next_; i < steps_.size(); ++i) left += length(steps_[i]) - steps_[i].done;
  return left;
}

std::vector<float> Synth::render(float peak) {
  work(SIZE_MAX);
  // Scaling and fading touch a copy, so more steps can be added and rendered later from the
  // unscaled mix.
  std::vector<float> out = buffer_;
  float loudest = 0.0f;
  for (float v : out) loudest = std::max(loudest, std::fabs(v));
  if (loudest > 0.0f)
    for (float& v : out) v *= peak / loudest;
  // A few milliseconds of fade at both ends, so that no clip starts or stops with a click.
  const size_t fade = std::min(out.size() / 2, size_t(sampleRate_ / 200));
  // Half the length at most, so the two ramps never overlap. At 22050 Hz the fade is 110 samples;
  // since it follows the scaling, a peak inside it ends up quieter.
  for (size_t i = 0; i < fade; ++i) {
    const float g = float(i) / float(fade);
    out[i] *= g;
    out[out.size() - 1 - i] *= g;
  }
  return out;
}

}  // namespace platform
