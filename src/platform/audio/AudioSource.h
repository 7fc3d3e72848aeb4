#pragma once
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioMixer;

/// Plays clips through the engine's mixer (Services::audio; silent when there is none).
/// A disabled source, or one on an inactive object, plays nothing; disabling it stops it.
/// Play state is kept here in unscaled time, so it reads the same with any backend.
class AudioSource : public Component {
 public:
  AudioSource();

  const AudioClip* clip() const { return clip_; }
  /// Assigns the clip; what plays goes on until the next play or stop.
  void setClip(const AudioClip* clip) { clip_ = clip; }
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  void setVolume(float volume);
  /// Playback rate of the main voice, 0.25..4; 1 as recorded.
  float pitch() const { return pitch_; }
  void setPitch(float pitch);
  /// Starts the assigned clip each time the source becomes enabled and active.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }

  /// Starts the assigned clip from its beginning, replacing what the main voice played.
  void play();
  /// Stops the main voice and every one-shot.
  void stop();
  /// Plays the clip once over whatever plays; the assigned clip stays as it is.
  void playOneShot(const AudioClip& clip, float volumeScale = 1.0f);
  /// True while the assigned clip plays (always, once started, when it loops).
  bool isPlaying() const;

  uint64_t id() const { return id_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  AudioMixer* mixer() const;
  double now() const;
  bool sounding() const;  // the main voice or a one-shot may still be heard

  const AudioClip* clip_ = nullptr;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playOnAwake_ = false;
  bool playing_ = false;
  double startedAt_ = 0.0;
  float playingLength_ = 0.0f;
  double soundsUntil_ = 0.0;  // unscaled seconds when the last voice ends
  uint64_t id_;
  static uint64_t nextId_;
};

}  // namespace platform
