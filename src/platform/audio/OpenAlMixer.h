#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace platform {

class Log;

/// Sound output through OpenAL (OpenAL Soft on the desktop, the Web Audio one of the browser
/// build). Each source's main voice is an OpenAL source of its own; one-shots share a pool and
/// the oldest is taken over when all are busy. Clips are uploaded once, as 16-bit mono.
class OpenAlMixer : public AudioMixer {
 public:
  /// The mixer on the named (or else the default) device, or nullptr (with a log line) when there is no device:
  /// the game then goes on silent.
  static std::unique_ptr<OpenAlMixer> open(Log& log, const char* deviceName = nullptr);
  ~OpenAlMixer() override;
  OpenAlMixer(const OpenAlMixer&) = delete;
  OpenAlMixer& operator=(const OpenAlMixer&) = delete;

  void play(const AudioVoice& voice) override;
  void playOneShot(const AudioVoice& voice) override;
  void stop(const AudioVoice& voice) override;
  void setVolume(uint64_t sourceId, float volume) override;
  void setPitch(uint64_t sourceId, float pitch) override;
  void setPaused(bool paused) override;

  /// Voices sounding now, for checks.
  int playingVoices() const;

 private:
  struct OneShot {
    unsigned source = 0;
    uint64_t owner = 0;
    uint64_t started = 0;  // order of starting, to find the oldest
  };
  OpenAlMixer(void* device, void* context);
  unsigned bufferFor(const AudioClip& clip);
  unsigned freeOneShot();
  static void start(unsigned source, unsigned buffer, float volume, bool loop);

  void* device_;
  void* context_;
  std::map<uint64_t, unsigned> buffers_;  // clip id to OpenAL buffer
  std::map<uint64_t, unsigned> voices_;   // audio source id to its main OpenAL source
  std::vector<OneShot> oneShots_;
  std::vector<unsigned> pausedSources_;
  uint64_t starts_ = 0;
  bool paused_ = false;
};

}  // namespace platform
