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
/// A long clip whose samples are not made yet does not hold up the frame that plays it: its
/// voice starts in a later frame, once `update` has made them a few milliseconds at a time.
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

  /// Once a frame: makes samples for the voices that wait for them, then for the clips to have
  /// ready, for about `budgetMs` milliseconds (a piece at least), and starts the voices whose
  /// clips are done. A clip made ahead is uploaded by an update with time left for it.
  void update(double budgetMs = kUpdateBudgetMs);
  /// Makes the clip's samples in the spare time of later updates, so that no voice waits for it.
  void prepare(const AudioClip& clip);

  /// Voices sounding now, for checks.
  int playingVoices() const;
  /// Voices asked for whose clips are still being made, for checks.
  int waitingVoices() const { return int(waiting_.size()); }
  /// Clips uploaded so far, for checks.
  int uploadedClips() const { return int(buffers_.size()); }

  /// The 16-bit sample a clip's sample is uploaded as: clamped to [-1, 1], times 32767, rounded
  /// half away from zero (as std::lround, without its call per sample); 0 for NaN.
  static int16_t pcm16(float sample) {
    const float scaled = (sample < -1.0f ? -1.0f : sample > 1.0f ? 1.0f : sample) * 32767.0f;
    if (!(scaled == scaled)) return 0;
    // Exact in double (a float within ±32767 plus a half), so truncating rounds as lround does.
    return int16_t(int(double(scaled) + (scaled < 0.0f ? -0.5 : 0.5)));
  }

  /// Clips at most this long (seconds) are made at once when played, the rest over frames.
  static constexpr float kMakeAtOnceSeconds = 0.5f;
  static constexpr double kUpdateBudgetMs = 6.0;

 private:
  struct OneShot {
    unsigned source = 0;
    uint64_t owner = 0;
    uint64_t started = 0;  // order of starting, to find the oldest
  };
  /// A voice asked for before its clip's samples were made; without its source's name, which
  /// is lent for the call only.
  struct Waiting {
    AudioVoice voice;
    bool oneShot = false;
    float pitch = 1.0f;
  };
  OpenAlMixer(void* device, void* context);
  bool startsNow(const AudioClip& clip);
  void startWaiting(const AudioClip& clip);
  void startOneShot(const AudioVoice& voice);
  unsigned startMain(const AudioVoice& voice);  // returns its OpenAL source
  void holdIfPaused(unsigned source);
  unsigned bufferFor(const AudioClip& clip);
  unsigned freeOneShot();
  static void start(unsigned source, unsigned buffer, float volume, bool loop);

  void* device_;
  void* context_;
  std::map<uint64_t, unsigned> buffers_;  // clip id to OpenAL buffer
  std::map<uint64_t, unsigned> voices_;   // audio source id to its main OpenAL source
  std::vector<OneShot> oneShots_;
  std::vector<unsigned> pausedSources_;
  std::vector<Waiting> waiting_;            // in the order they were asked for
  std::vector<const AudioClip*> preparing_;  // clips to make in spare time, first first
  std::vector<const AudioClip*> toUpload_;   // made ahead, to upload in spare time
  uint64_t starts_ = 0;
  bool paused_ = false;
};

}  // namespace platform
