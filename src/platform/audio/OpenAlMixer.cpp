/*
 * Sounds voices through OpenAL: one source per sourceId for its main voice and a shared pool for
 * one-shots, with each clip converted and uploaded once into a buffer kept under its id. A clip
 * that is made or short starts within the call; a longer one puts its voice in waiting_, and
 * update makes the clip in pieces and starts the voice when it is complete. update has to be
 * called regularly, or those voices stay silent. Pausing lists the sources it holds, and resuming
 * restarts that list.
 */
#include "platform/audio/OpenAlMixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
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
    // Listening in the capture phase sees the gesture even when an element's own handler stops it
    // from spreading.
    document.addEventListener(e, resume, true);
  });
});
#endif

namespace platform {

namespace {

constexpr size_t kOneShotVoices = 16;
constexpr size_t kWorkPiece = 4096;  // samples' worth of making between looks at the clock

ALint stateOf(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

bool sounding(ALuint source) {
  const ALint state = stateOf(source);
  // A paused voice counts, so a held one-shot's slot is not taken as free.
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
  // The context must be current before the constructor runs, as it creates sources in it; a
  // failure here undoes the earlier steps in reverse order.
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
  // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
  // source, and the context is released before it is destroyed.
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
  // samples() finishes a clip that is only partly made, so a call here can take as long as the
  // rest of the making.
  std::vector<int16_t> pcm(clip.samples().size());
  std::transform(clip.samples().begin(), clip.samples().end(), pcm.begin(), pcm16);
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), clip.sampleRate());
  buffers_[clip.id()] = buffer;
  return buffer;
}

void OpenAlMixer::start(unsigned source, unsigned buffer, float volume, bool loop) {
  // OpenAL rejects a new buffer on a source that is playing or paused, so it is stopped first.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, ALint(buffer));
  alSourcef(source, AL_GAIN, volume);
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // 2D: at the listener
  alSourcePlay(source);
}

unsigned OpenAlMixer::freeOneShot() {
  auto oldest = oneShots_.begin();
  for (auto it = oneShots_.begin(); it != oneShots_.end(); ++it) {
    if (!sounding(it->source)) return unsigned(it - oneShots_.begin());
    // Reached only while every slot so far sounds; with all 16 busy, the lowest start number, the
    // oldest one-shot, is cut off for the new one.
    if (it->started < oldest->started) oldest = it;
  }
  return unsigned(oldest - oneShots_.begin());
}

namespace {

AudioVoice nameless(AudioVoice voice) {
  // A waiting voice outlives the call, and the name is a view valid only during it.
  voice.sourceName = {};
  return voice;
}

}  // namespace

bool OpenAlMixer::startsNow(const AudioClip& clip) {
  if (clip.made()) return true;
  if (clip.length() > kMakeAtOnceSeconds) return false;
  clip.samples();  // a short clip costs little to make
  return true;
}

unsigned OpenAlMixer::startMain(const AudioVoice& voice) {
  // The source is created on the first play and reused after that, so a new clip replaces the old
  // one on it.
  auto [it, added] = voices_.try_emplace(voice.sourceId, 0u);
  if (added) alGenSources(1, &it->second);
  start(it->second, bufferFor(*voice.clip), voice.volume, voice.loop);
  holdIfPaused(it->second);
  return it->second;
}

void OpenAlMixer::startOneShot(const AudioVoice& voice) {
  OneShot& slot = oneShots_[freeOneShot()];
  slot.owner = voice.sourceId;
  // A running count instead of a time, so two starts in one frame still have an order.
  slot.started = ++starts_;
  start(slot.source, bufferFor(*voice.clip), voice.volume, false);
  holdIfPaused(slot.source);
}

// A voice started while everything is held is held with the rest, and goes on with them.
void OpenAlMixer::holdIfPaused(unsigned source) {
  if (!paused_) return;
  alSourcePause(source);
  // A source restarted while held may be listed already.
  if (std::find(pausedSources_.begin(), pausedSources_.end(), source) == pausedSources_.end())
    pausedSources_.push_back(source);
}

void OpenAlMixer::play(const AudioVoice& voice) {
  if (!voice.clip || voice.clip->sampleCount() == 0) return;
  // The new main voice replaces the old one, sounding or still waiting for its clip.
  std::erase_if(waiting_, [&](const Waiting& w) { return !w.oneShot && w.voice.sourceId == voice.sourceId; });
  if (startsNow(*voice.clip)) {
    startMain(voice);
    return;
  }
  // The old sound ends now, although the new one begins only when update has made its clip.
  if (auto it = voices_.find(voice.sourceId); it != voices_.end()) alSourceStop(it->second);
  waiting_.push_back({nameless(voice), false});
}

void OpenAlMixer::playOneShot(const AudioVoice& voice) {
  if (!voice.clip || voice.clip->sampleCount() == 0) return;
  if (startsNow(*voice.clip))
    startOneShot(voice);
  else
    waiting_.push_back({nameless(voice), true});
}

void OpenAlMixer::stop(const AudioVoice& voice) {
  // Waiting one-shots go too, or they would start after the stop.
  std::erase_if(waiting_, [&](const Waiting& w) { return w.voice.sourceId == voice.sourceId; });
  if (auto it = voices_.find(voice.sourceId); it != voices_.end()) alSourceStop(it->second);
  for (auto& v : oneShots_)
    if (v.owner == voice.sourceId) alSourceStop(v.source);
}

void OpenAlMixer::setPitch(uint64_t sourceId, float pitch) {
  // A waiting voice keeps the change for when it starts.
  for (Waiting& w : waiting_)
    if (!w.oneShot && w.voice.sourceId == sourceId) w.pitch = pitch;
  if (auto it = voices_.find(sourceId); it != voices_.end()) alSourcef(it->second, AL_PITCH, pitch);
}

void OpenAlMixer::setVolume(uint64_t sourceId, float volume) {
  for (Waiting& w : waiting_)
    if (!w.oneShot && w.voice.sourceId == sourceId) w.voice.volume = volume;
  if (auto it = voices_.find(sourceId); it != voices_.end()) alSourcef(it->second, AL_GAIN, volume);
}

// Only the pointer is kept, so the clip has to live until it is made and uploaded.
void OpenAlMixer::prepare(const AudioClip& clip) {
  if (!clip.made()) preparing_.push_back(&clip);
}

void OpenAlMixer::startWaiting(const AudioClip& clip) {
  std::vector<Waiting> ready;
  std::erase_if(waiting_, [&](const Waiting& w) {
    if (w.voice.clip != &clip) return false;
    ready.push_back(w);
    return true;
  });
  for (const Waiting& w : ready) {
    if (w.oneShot)
      startOneShot(w.voice);
    else
      alSourcef(startMain(w.voice), AL_PITCH, w.pitch);
  }
}

void OpenAlMixer::update(double budgetMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double, std::milli>(budgetMs));
  // A play may have made or uploaded these clips since the last update.
  std::erase_if(preparing_, [](const AudioClip* c) { return c->made(); });
  std::erase_if(toUpload_, [this](const AudioClip* c) { return buffers_.count(c->id()) > 0; });
  do {
    // A clip made ahead goes up in an update with time to spare, before more making (its first
    // play uploads it if none had): an upload is dear in a browser, the frame may be long already.
    if (waiting_.empty() && !toUpload_.empty() && Clock::now() < until) {
      bufferFor(*toUpload_.front());
      toUpload_.erase(toUpload_.begin());
      continue;
    }
    // What a voice waits for first, in the order asked for; then the clips to have ready.
    const AudioClip* clip = !waiting_.empty() ? waiting_.front().voice.clip
                            : !preparing_.empty() ? preparing_.front() : nullptr;
    if (!clip) return;
    // An unfinished clip is picked again on the next round; the time is tested after a piece, so
    // even a budget of 0 makes one piece of about 4096 samples.
    if (!clip->makeSome(kWorkPiece)) continue;
    std::erase(preparing_, clip);
    // Voices waiting for it start now, uploading as they do; without any, the upload is left for
    // spare time.
    if (std::any_of(waiting_.begin(), waiting_.end(), [clip](const Waiting& w) { return w.voice.clip == clip; }))
      startWaiting(*clip);
    else
      toUpload_.push_back(clip);
  } while (Clock::now() < until);
}

void OpenAlMixer::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    pausedSources_.clear();
    auto hold = [this](ALuint s) {
      // Only what plays is listed, so resuming does not restart voices that had already ended.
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
