/*
 * Turns a cue name into sound through one fixed table, whose rows give the source, the clip field
 * and the manner of playing. A request walks the table, resolves the row's clip and source on this
 * object and then acts on them. The sound and music switches change only whether the effects and
 * music sources are enabled; they read the two GameConstants flags but do not write them. onStart
 * has to come first, since it finds the effects source.
 */
#include "audio/SoundManagerScript.h"

#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/RequiredReferences.h"
#include "state/GameConstants.h"

namespace {

using Clip = const platform::AudioClip* SoundManagerScript::*;

enum class Source { Effects, Horn };
// PlayOnce leaves the source's assigned clip alone, while the two Assign actions replace it.
// LevelEnd plays on the game over source and uses the row's source only to silence it.
enum class Action { PlayOnce, AssignAndPlay, AssignAndStop, LevelEnd };

struct Cue {
  std::string_view name;
  Source source;
  // A pointer to a member, so the table can be a compile-time constant while the clip is read from
  // the component at the moment of playing.
  Clip clip;
  Action action;
};

using S = SoundManagerScript;
// The size must equal the number of rows: a spare row would have an empty name, which an empty
// request would match, and a null member pointer.
constexpr std::array<Cue, 17> kCues = {{
    {"buttonClick", Source::Effects, &S::buttonClick_Clip, Action::PlayOnce},
    {"lightOnOff", Source::Effects, &S::lightOnOff_Clip, Action::PlayOnce},
    {"selection", Source::Effects, &S::selection_Clip, Action::AssignAndPlay},
    {"mainmenu", Source::Effects, &S::mainmenu_Clip, Action::AssignAndPlay},
    {"trafficHorn", Source::Effects, &S::horn_Clip, Action::PlayOnce},
    {"hornStart", Source::Horn, &S::horn_Clip, Action::AssignAndPlay},
    {"hornStop", Source::Horn, &S::horn_Clip, Action::AssignAndStop},
    {"levelComplete", Source::Effects, &S::levelComplete_Clip, Action::LevelEnd},
    {"levelFailed", Source::Effects, &S::levelFailed_Clip, Action::LevelEnd},
    {"hitCount", Source::Effects, &S::xpIncreament_Clip, Action::PlayOnce},
    {"successfullyPurchased", Source::Effects, &S::carPurchased_Clip, Action::PlayOnce},
    {"timerWarning", Source::Effects, &S::timerWarning_Clip, Action::PlayOnce},
    {"robotToCar", Source::Effects, &S::robotToCar_Clip, Action::PlayOnce},
    {"carToRobot", Source::Effects, &S::carToRobot_Clip, Action::PlayOnce},
    {"blast", Source::Effects, &S::blast_Clip, Action::PlayOnce},
    {"punchSound", Source::Effects, &S::punchSound, Action::PlayOnce},
    {"stickManPunchSound", Source::Effects, &S::stickManPunchSound, Action::PlayOnce},
}};

void enable(platform::AudioSource* source, bool enabled) {
  if (source) source->setEnabled(enabled);
}

}  // namespace

void SoundManagerScript::onStart() {
  audioSource_Component = gameObject().getComponent<platform::AudioSource>();
  if (!GameConstants::isGameSound) {
    enable(audioSource_Component, false);
    enable(musicSource(), false);
  }
  // With sound off both sources are already disabled, so this matters for sound on with music off.
  if (!GameConstants::isGameMusic && audioSource_Component && audioSource_Component->enabled())
    enable(musicSource(), false);
}

platform::AudioSource* SoundManagerScript::musicSource() const {
  platform::GameObject* music = gameObject().child(2);
  return music ? music->getComponent<platform::AudioSource>() : nullptr;
}

void SoundManagerScript::PlayAudioClip(const char* currentClipName) {
  // The null check has to come before the conversion, because building a string_view from a null
  // pointer is undefined.
  if (currentClipName) PlayAudioClip(std::string_view(currentClipName));
}

void SoundManagerScript::PlayAudioClip(std::string_view currentClipName) {
  for (const Cue& cue : kCues) {
    if (cue.name != currentClipName) continue;
    const platform::AudioClip* clip = this->*cue.clip;
    platform::AudioSource* source = cue.source == Source::Horn ? hornAudioSource_Component : audioSource_Component;
    // Each step needs only its own source; a missing one is a scene error that skips the step.
    if (!source && cue.action != Action::LevelEnd) return;
    switch (cue.action) {
      case Action::PlayOnce:
        // playOneShot takes a reference, so an unset clip is skipped here; the assigning actions
        // hand over the pointer as it is.
        if (clip) source->playOneShot(*clip);
        break;
      case Action::AssignAndPlay:
        source->setClip(clip);
        source->play();
        break;
      case Action::AssignAndStop:
        // "hornStop" assigns the same clip as "hornStart" on the same source, so it ends the horn
        // which that cue began.
        source->setClip(clip);
        source->stop();
        break;
      case Action::LevelEnd:
        if (source) source->stop();
        if (GameoverAudioSource_Component) {
          GameoverAudioSource_Component->setClip(clip);
          GameoverAudioSource_Component->play();
        }
        if (gamePlayTrack) gamePlayTrack->setActive(false);
        break;
    }
    return;
  }
}

void SoundManagerScript::TurnOnSound() {
  enable(audioSource_Component, true);
  // Sound coming back must not bring back music that the player has switched off.
  if (GameConstants::isGameMusic) enable(musicSource(), true);
}

void SoundManagerScript::TurnOffSound() {
  enable(audioSource_Component, false);
  enable(musicSource(), false);
}

void SoundManagerScript::TurnOnMusic() {
  // Music stays silent while sound is off; TurnOnSound enables it later if the music flag is set
  // by then.
  if (GameConstants::isGameSound) enable(musicSource(), true);
}

void SoundManagerScript::TurnOffMusic() { enable(musicSource(), false); }

void SoundManagerScript::listRequiredReferences(platform::RequiredReferences& out) const {
  out.require("buttonClick_Clip", buttonClick_Clip);
  out.require("lightOnOff_Clip", lightOnOff_Clip);
  out.require("selection_Clip", selection_Clip);
  out.require("mainmenu_Clip", mainmenu_Clip);
  out.require("horn_Clip", horn_Clip);
  out.require("levelComplete_Clip", levelComplete_Clip);
  out.require("levelFailed_Clip", levelFailed_Clip);
  out.require("xpIncreament_Clip", xpIncreament_Clip);
  out.require("carPurchased_Clip", carPurchased_Clip);
  out.require("timerWarning_Clip", timerWarning_Clip);
  out.require("robotToCar_Clip", robotToCar_Clip);
  out.require("carToRobot_Clip", carToRobot_Clip);
  out.require("blast_Clip", blast_Clip);
  out.require("punchSound", punchSound);
  out.require("stickManPunchSound", stickManPunchSound);
}
