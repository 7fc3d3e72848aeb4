#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace platform {

/// Keeps every request the sources sent, in order; for tests and headless runs.
class RecordingMixer : public AudioMixer {
 public:
  enum class Kind { Play, OneShot, Stop };
  struct Event {
    Kind kind;
    uint64_t sourceId;
    std::string sourceName;
    std::string clipName;  ///< empty for Stop
    bool loop;
    float volume;
    double time;  ///< unscaled engine seconds
  };

  void play(const AudioVoice& voice) override { record(Kind::Play, voice); }
  void playOneShot(const AudioVoice& voice) override { record(Kind::OneShot, voice); }
  void stop(const AudioVoice& voice) override { record(Kind::Stop, voice); }
  void setPaused(bool paused) override { paused_ = paused; }

  const std::vector<Event>& events() const { return events_; }
  /// Names of the clips started (played or one-shot) on the named source's object, in order.
  std::vector<std::string> clipsOn(std::string_view sourceName) const;
  /// How often a clip was started, on any source.
  int count(std::string_view clipName) const;
  bool paused() const { return paused_; }
  void clear() { events_.clear(); }

 private:
  void record(Kind kind, const AudioVoice& voice);

  std::vector<Event> events_;
  bool paused_ = false;
};

}  // namespace platform
