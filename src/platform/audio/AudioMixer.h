#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

class AudioClip;

/// One request to sound a clip, as an audio source sends it to the mixer.
struct AudioVoice {
  uint64_t sourceId = 0;
  /// The source's object name, for logs and recordings; valid during the call only (a mixer
  /// that keeps it copies it), so that sounding a clip allocates nothing.
  std::string_view sourceName;
  const AudioClip* clip = nullptr;
  float volume = 1.0f;     ///< 0..1
  bool loop = false;
  double time = 0.0;       ///< unscaled engine seconds when it was asked for
};

/// The sound output behind the audio sources: OpenAL in the apps, a recorder in tests, or none.
/// Each source has one main voice (play replaces it) and any number of one-shots layered on it.
class AudioMixer {
 public:
  virtual ~AudioMixer() = default;
  /// Replaces the source's main voice; its one-shots go on.
  virtual void play(const AudioVoice& voice) = 0;
  /// Layers the clip over whatever the source plays.
  virtual void playOneShot(const AudioVoice& voice) = 0;
  /// Silences the source (voice.sourceId): its main voice and its one-shots; no clip is set.
  virtual void stop(const AudioVoice& voice) = 0;
  virtual void setVolume(uint64_t /*sourceId*/, float /*volume*/) {}
  /// Playback rate of the source's main voice: 1 as recorded, 2 an octave up.
  virtual void setPitch(uint64_t /*sourceId*/, float /*pitch*/) {}
  /// Holds every voice (window or page hidden) and lets them go on again.
  virtual void setPaused(bool /*paused*/) {}
};

}  // namespace platform
