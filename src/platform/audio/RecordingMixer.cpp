/*
 * Turns each mixer request into a stored event and answers queries by scanning the whole list.
 */
#include "platform/audio/RecordingMixer.h"

#include "platform/audio/AudioClip.h"

namespace platform {

void RecordingMixer::record(Kind kind, const AudioVoice& voice) {
  // Names are copied into strings, since the voice's source name is lent for the call only; a null
  // clip gives an empty name.
  events_.push_back({kind, voice.sourceId, std::string(voice.sourceName), voice.clip ? voice.clip->name() : "",
                     voice.loop, voice.volume, voice.time});
}

std::vector<std::string> RecordingMixer::clipsOn(std::string_view sourceName) const {
  std::vector<std::string> out;
  for (const auto& e : events_)
    if (e.kind != Kind::Stop && e.sourceName == sourceName) out.push_back(e.clipName);
  return out;
}

int RecordingMixer::count(std::string_view clipName) const {
  int n = 0;
  for (const auto& e : events_)
    if (e.kind != Kind::Stop && e.clipName == clipName) ++n;
  return n;
}

}  // namespace platform
