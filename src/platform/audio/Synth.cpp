#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Smooths the jump of a saw or square over one sample, so that high notes do not alias.
float polyBlep(float t, float dt) {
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
      const float half = phase + 0.5f - std::floor(phase + 0.5f);
      return (phase < 0.5f ? 1.0f : -1.0f) + polyBlep(phase, dt) - polyBlep(half, dt);
    }
    case Synth::Wave::Saw: return 2.0f * phase - 1.0f - polyBlep(phase, dt);
  }
  return 0.0f;
}
}  // namespace

Synth::Synth(float seconds, int sampleRate, uint32_t seed)
    : sampleRate_(std::max(sampleRate, 1000)),
      buffer_(sampleCount(seconds, sampleRate_), 0.0f),
      state_(seed ? seed : 1) {}

size_t Synth::sampleCount(float seconds, int sampleRate) {
  return size_t(std::max(seconds, 0.0f) * float(std::max(sampleRate, 1000)));
}

float Synth::midiToHz(int midi) { return 440.0f * std::exp2(float(midi - 69) / 12.0f); }

float Synth::envelopeAt(const Envelope& e, float t, float duration) const {
  float level;
  if (t < e.attack) level = t / std::max(e.attack, 1e-4f);
  else if (t < e.attack + e.decay) level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / std::max(e.decay, 1e-4f);
  else level = e.sustain;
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

template <class Sample>
void Synth::write(float start, float duration, float gain, const Envelope& envelope, Sample sample) {
  const size_t first = size_t(std::max(start, 0.0f) * float(sampleRate_));
  const size_t count = size_t(std::max(duration, 0.0f) * float(sampleRate_));
  const float dt = 1.0f / float(sampleRate_);
  for (size_t i = 0; i < count && first + i < buffer_.size(); ++i) {
    const float t = float(i) * dt;
    buffer_[first + i] += gain * envelopeAt(envelope, t, duration) * sample(t, duration);
  }
}

Synth& Synth::tone(float start, float duration, float fromHz, float toHz, Wave wave, float gain,
                   Envelope envelope) {
  float phase = 0.0f;
  const float ratio = std::log2(std::max(toHz, 1.0f) / std::max(fromHz, 1.0f));
  const float dt = 1.0f / float(sampleRate_);
  write(start, duration, gain, envelope, [&](float t, float d) {
    const float hz = std::max(fromHz, 1.0f) * std::exp2(ratio * t / std::max(d, 1e-4f));
    const float v = waveAt(wave, phase, std::min(hz * dt, 0.5f));
    phase += hz * dt;
    phase -= std::floor(phase);
    return v;
  });
  return *this;
}

Synth& Synth::note(float start, float duration, int midi, Wave wave, float gain, Envelope envelope) {
  const float hz = midiToHz(midi);
  return tone(start, duration, hz, hz, wave, gain, envelope);
}

Synth& Synth::noise(float start, float duration, float gain, float brightness, Envelope envelope) {
  const float a = std::clamp(brightness, 0.01f, 1.0f);
  float low = 0.0f;
  write(start, duration, gain, envelope, [&](float, float) {
    low += a * (nextRandom() - low);
    return low;
  });
  return *this;
}

Synth& Synth::lowPass(float cutoffHz) {
  const float a = 1.0f - std::exp(-kTwoPi * std::max(cutoffHz, 1.0f) / float(sampleRate_));
  for (int pass = 0; pass < 2; ++pass) {  // two poles: a gentler, rounder roll-off
    float y = 0.0f;
    for (float& v : buffer_) v = y += a * (v - y);
  }
  return *this;
}

Synth& Synth::echo(float delay, float feedback) {
  const size_t lag = size_t(std::max(delay, 0.0f) * float(sampleRate_));
  if (lag == 0) return *this;
  for (size_t i = lag; i < buffer_.size(); ++i) buffer_[i] += feedback * buffer_[i - lag];
  return *this;
}

std::vector<float> Synth::render(float peak) const {
  std::vector<float> out = buffer_;
  float loudest = 0.0f;
  for (float v : out) loudest = std::max(loudest, std::fabs(v));
  if (loudest > 0.0f)
    for (float& v : out) v *= peak / loudest;
  // A few milliseconds of fade at both ends, so that no clip starts or stops with a click.
  const size_t fade = std::min(out.size() / 2, size_t(sampleRate_ / 200));
  for (size_t i = 0; i < fade; ++i) {
    const float g = float(i) / float(fade);
    out[i] *= g;
    out[out.size() - 1 - i] *= g;
  }
  return out;
}

}  // namespace platform
