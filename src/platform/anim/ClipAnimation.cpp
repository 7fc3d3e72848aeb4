/*
 * Plays named clips by moving a time in seconds and handing it, as a fraction of the clip's
 * length, to the clip's sample callback. Starting a clip clears the playing mark of the others,
 * poses it at once and wakes the frame hook; each frame then advances what is marked, and the hook
 * idles again once nothing plays.
 */
#include "platform/anim/ClipAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

ClipState& ClipAnimation::addClip(std::string name, float length) {
  ClipState s;
  s.name = std::move(name);
  s.length = length > 0.0f ? length : 0.0f;
  clips_.push_back(std::move(s));
  if (clip.empty()) clip = clips_.back().name;
  return clips_.back();
}

const ClipState* ClipAnimation::state(std::string_view name) const {
  for (const auto& s : clips_)
    if (s.name == name) return &s;
  return nullptr;
}

ClipState* ClipAnimation::state(std::string_view name) {
  return const_cast<ClipState*>(static_cast<const ClipAnimation*>(this)->state(name));
}

bool ClipAnimation::play() { return !clip.empty() && play(clip); }

bool ClipAnimation::play(std::string_view name) {
  ClipState* s = state(name);
  if (!s) {
    log().error("clip animation of \"" + gameObject().name() + "\" has no clip \"" + std::string(name) + "\"");
    return false;
  }
  // Reached only with a known clip, so a wrong name leaves what plays running.
  for (auto& other : clips_) other.playing = false;
  // At length 2 and speed 1 a clip resting at 2 restarts from 0; at speed -1 one resting at 0
  // restarts from 2.
  if (!s->loop && s->speed > 0.0f && s->time >= s->length) s->time = 0.0f;
  if (!s->loop && s->speed < 0.0f && s->time <= 0.0f) s->time = s->length;
  s->time = std::clamp(s->time, 0.0f, s->length);
  s->playing = true;
  wakeHooks(kFrameHook);
  sample(*s);
  return true;
}

void ClipAnimation::stop() {
  for (auto& s : clips_) s.playing = false;
}

bool ClipAnimation::isPlaying() const {
  for (const auto& s : clips_)
    if (s.playing) return true;
  return false;
}

bool ClipAnimation::isPlaying(std::string_view name) const {
  const ClipState* s = state(name);
  return s && s->playing;
}

void ClipAnimation::update(float seconds) {
  // Index loop: a clip's sample may add clips, which moves a deque's iterators (not its elements).
  for (size_t i = 0; i < clips_.size(); ++i) {
    ClipState& s = clips_[i];
    if (!s.playing) continue;
    s.time += seconds * s.speed;
    // A looping clip of length 0 skips the wrap, where fmod would give NaN, and ends below like
    // one that does not loop.
    if (s.loop && s.length > 0.0f) {
      // fmod keeps the sign: with length 2, 2.2 becomes 0.2, while -0.2 stays negative and needs
      // the length added to give 1.8.
      s.time = std::fmod(s.time, s.length);
      if (s.time < 0.0f) s.time += s.length;
    } else if (s.time >= s.length && s.speed > 0.0f) {
      s.time = s.length;
      s.playing = false;
    } else if (s.time <= 0.0f && s.speed < 0.0f) {
      s.time = 0.0f;
      s.playing = false;
    }
    sample(s);
  }
}

void ClipAnimation::sample(ClipState& s) {
  if (s.sample) s.sample(std::clamp(s.normalizedTime(), 0.0f, 1.0f));
}

void ClipAnimation::onEnable() {
  if (playAutomatically && !autoPlayed_) {
    autoPlayed_ = true;
    play();
  }
}

void ClipAnimation::onFrame() {
  update(time().deltaTime());
  // Nothing to advance until a clip is played again.
  if (!isPlaying()) idleHooks(kFrameHook);
}

}  // namespace platform
