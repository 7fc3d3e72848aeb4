#pragma once
#include <string_view>

#include "platform/core/Component.h"

namespace platform {
class AudioClip;
class AudioSource;
class GameObject;
class RequiredReferences;
}  // namespace platform

/// Plays the game's sound effects by cue name and carries out the music and sound switches.
/// Its object carries the effects source and has at least three children, the third carrying
/// the music source.
class SoundManagerScript : public platform::Component {
 public:
  /// Taken from this object when the component first runs; a scene-set value is replaced.
  platform::AudioSource* audioSource_Component = nullptr;
  platform::AudioSource* hornAudioSource_Component = nullptr;
  platform::AudioSource* GameoverAudioSource_Component = nullptr;

  const platform::AudioClip* buttonClick_Clip = nullptr;
  const platform::AudioClip* lightOnOff_Clip = nullptr;
  const platform::AudioClip* selection_Clip = nullptr;
  const platform::AudioClip* mainmenu_Clip = nullptr;
  const platform::AudioClip* horn_Clip = nullptr;
  const platform::AudioClip* levelComplete_Clip = nullptr;
  const platform::AudioClip* levelFailed_Clip = nullptr;
  const platform::AudioClip* xpIncreament_Clip = nullptr;
  const platform::AudioClip* carPurchased_Clip = nullptr;
  const platform::AudioClip* timerWarning_Clip = nullptr;
  const platform::AudioClip* robotToCar_Clip = nullptr;
  const platform::AudioClip* carToRobot_Clip = nullptr;
  const platform::AudioClip* blast_Clip = nullptr;
  const platform::AudioClip* punchSound = nullptr;
  const platform::AudioClip* stickManPunchSound = nullptr;

  /// The gameplay music track's object, made inactive when a level ends.
  platform::GameObject* gamePlayTrack = nullptr;

  /// Plays the cue of that name, compared exactly and case-sensitively; any other name, and
  /// a null one, does nothing.
  void PlayAudioClip(std::string_view currentClipName);
  void PlayAudioClip(const char* currentClipName);

  void TurnOnSound();
  void TurnOffSound();
  void TurnOnMusic();
  void TurnOffMusic();

  /// The music source: the audio source on the third child; null when the scene lacks it.
  platform::AudioSource* musicSource() const;

  /// Every clip above, which the scene must set; the sources are this object's own.
  void listRequiredReferences(platform::RequiredReferences& out) const override;

 protected:
  void onStart() override;
};
