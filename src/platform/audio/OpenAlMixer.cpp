#include "platform/audio/OpenAlMixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Browsers hold sound until a gesture; Emscripten resumes on the first touchstart, which phone
// browsers do not count as one, so the end of a touch, a click or a key resumes it too.
EM_JS(void, motorcade_resume_audio_on_gesture, (), {
  var resume = function() {
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx && c.audioCtx.state === "suspended") c.audioCtx.resume();
    }
  };
  ["touchend", "pointerup", "click", "keydown"].forEach(function(e) {
    document.addEventListener(e, resume, true);
  });
});
#endif

namespace platform {

namespace {

constexpr size_t kOneShotVoices = 16;

ALint stateOf(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

bool sounding(ALuint source) {
  const ALint state = stateOf(source);
  return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace

std::unique_ptr<OpenAlMixer> OpenAlMixer::open(Log& log, const char* deviceName) {
  ALCdevice* device = alcOpenDevice(deviceName);
  if (!device) {
    log.info("Audio: no sound device, the game goes on silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    log.info("Audio: the sound device would not start, the game goes on silent");
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  motorcade_resume_audio_on_gesture();
#endif
  return std::unique_ptr<OpenAlMixer>(new OpenAlMixer(device, context));
}

OpenAlMixer::OpenAlMixer(void* device, void* context) : device_(device), context_(context) {
  oneShots_.resize(kOneShotVoices);
  for (auto& v : oneShots_) alGenSources(1, &v.source);
}

OpenAlMixer::~OpenAlMixer() {
  for (auto& v : oneShots_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (auto& [id, source] : voices_) {
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlMixer::bufferFor(const AudioClip& clip) {
  if (auto it = buffers_.find(clip.id()); it != buffers_.end()) return it->second;
  std::vector<int16_t> pcm(clip.samples().size());
  std::transform(clip.samples().begin(), clip.samples().end(), pcm.begin(),
                 [](float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); });
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), clip.sampleRate());
  buffers_[clip.id()] = buffer;
  return buffer;
}

void OpenAlMixer::start(unsigned source, unsigned buffer, float volume, bool loop) {
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, ALint(buffer));
  alSourcef(source, AL_GAIN, volume);
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // 2D: at the listener
  alSourcePlay(source);
}

void OpenAlMixer::play(const AudioVoice& voice) {
  if (!voice.clip || voice.clip->samples().empty()) return;
  auto [it, added] = voices_.try_emplace(voice.sourceId, 0u);
  if (added) alGenSources(1, &it->second);
  start(it->second, bufferFor(*voice.clip), voice.volume, voice.loop);
  if (paused_) alSourcePause(it->second);
}

unsigned OpenAlMixer::freeOneShot() {
  auto oldest = oneShots_.begin();
  for (auto it = oneShots_.begin(); it != oneShots_.end(); ++it) {
    if (!sounding(it->source)) return unsigned(it - oneShots_.begin());
    if (it->started < oldest->started) oldest = it;
  }
  return unsigned(oldest - oneShots_.begin());
}

void OpenAlMixer::playOneShot(const AudioVoice& voice) {
  if (!voice.clip || voice.clip->samples().empty()) return;
  OneShot& slot = oneShots_[freeOneShot()];
  slot.owner = voice.sourceId;
  slot.started = ++starts_;
  start(slot.source, bufferFor(*voice.clip), voice.volume, false);
  if (paused_) alSourcePause(slot.source);
}

void OpenAlMixer::stop(const AudioVoice& voice) {
  if (auto it = voices_.find(voice.sourceId); it != voices_.end()) alSourceStop(it->second);
  for (auto& v : oneShots_)
    if (v.owner == voice.sourceId) alSourceStop(v.source);
}

void OpenAlMixer::setPitch(uint64_t sourceId, float pitch) {
  if (auto it = voices_.find(sourceId); it != voices_.end()) alSourcef(it->second, AL_PITCH, pitch);
}

void OpenAlMixer::setVolume(uint64_t sourceId, float volume) {
  if (auto it = voices_.find(sourceId); it != voices_.end()) alSourcef(it->second, AL_GAIN, volume);
}

void OpenAlMixer::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    pausedSources_.clear();
    auto hold = [this](ALuint s) {
      if (stateOf(s) != AL_PLAYING) return;
      alSourcePause(s);
      pausedSources_.push_back(s);
    };
    for (auto& [id, s] : voices_) hold(s);
    for (auto& v : oneShots_) hold(v.source);
  } else {
    for (ALuint s : pausedSources_) alSourcePlay(s);
    pausedSources_.clear();
  }
}

int OpenAlMixer::playingVoices() const {
  int n = 0;
  for (const auto& [id, s] : voices_) n += stateOf(s) == AL_PLAYING;
  for (const auto& v : oneShots_) n += stateOf(v.source) == AL_PLAYING;
  return n;
}

}  // namespace platform
