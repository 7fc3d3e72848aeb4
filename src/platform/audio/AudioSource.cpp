/*
 * Turns a component's play, stop, volume and pitch calls into requests to the mixer under the
 * source's own id, while keeping its own clock of what should be heard. Starting a clip records
 * its start and length, and isPlaying and sounding answer from those times alone, never asking the
 * mixer, so they work with none present.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform {

uint64_t AudioSource::nextId_ = 1;

AudioSource::AudioSource() : id_(nextId_++) {}

AudioMixer* AudioSource::mixer() const { return scene().services().audio; }

double AudioSource::now() const { return time().unscaledTime(); }

void AudioSource::setPitch(float pitch) {
  pitch_ = std::clamp(pitch, 0.25f, 4.0f);
  if (auto* m = mixer()) m->setPitch(id_, pitch_);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (auto* m = mixer()) m->setVolume(id_, volume_);
}

void AudioSource::play() {
  if (!isActiveAndEnabled() || !clip_) return;
  playing_ = true;
  startedAt_ = now();
  playingLength_ = clip_->length();
  // A one-shot ending at 12 outlasts a one-second clip started at 10, so 12 stays.
  soundsUntil_ = std::max(soundsUntil_, startedAt_ + double(playingLength_));
  if (auto* m = mixer()) {
    m->play({id_, gameObject().name(), clip_, volume_, loop_, startedAt_});
    // The request carries no pitch, so it follows once the mixer has the voice.
    if (pitch_ != 1.0f) m->setPitch(id_, pitch_);
  }
}

void AudioSource::stop() {
  playing_ = false;
  soundsUntil_ = 0.0;
  if (auto* m = mixer()) m->stop({id_, gameObject().name(), nullptr, 0.0f, false, now()});
}

bool AudioSource::sounding() const { return (playing_ && loop_) || now() < soundsUntil_; }

void AudioSource::playOneShot(const AudioClip& clip, float volumeScale) {
  if (!isActiveAndEnabled()) return;
  const float volume = std::clamp(volume_ * volumeScale, 0.0f, 1.0f);
  soundsUntil_ = std::max(soundsUntil_, now() + double(clip.length()));
  if (auto* m = mixer()) m->playOneShot({id_, gameObject().name(), &clip, volume, false, now()});
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !isActiveAndEnabled()) return false;
  return loop_ || now() - startedAt_ < double(playingLength_);
}

void AudioSource::onEnable() {
  if (playOnAwake_) play();
}

// Only what still sounds is stopped, so that unloading a scene records no stray stops.
void AudioSource::onDisable() {
  // Has to come before playing_ is cleared, since sounding() reads it for a looping clip.
  if (sounding()) stop();
  playing_ = false;
}

void AudioSource::onDestroy() {
  if (sounding()) stop();
}

}  // namespace platform
