/*
 * Assembles the scene's sound manager: one object with the script and a source for effects, and
 * three child objects with a source each. The clips come by name from SoundBank, whose cache
 * outlives the scene, so the script holds plain pointers.
 */
#include "content/SoundManagerObject.h"

#include "audio/SoundManagerScript.h"
#include "content/SoundBank.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace content {

SoundManagerScript& buildSoundManager(platform::Scene& scene, std::string_view music) {
  auto& object = scene.createObject("SoundManager");
  object.addComponent<platform::AudioSource>();
  auto& manager = object.addComponent<SoundManagerScript>();
  manager.buttonClick_Clip = SoundBank::clip("buttonClick");
  manager.lightOnOff_Clip = SoundBank::clip("lightOnOff");
  manager.selection_Clip = SoundBank::clip("selection");
  manager.mainmenu_Clip = SoundBank::clip("mainmenu");
  manager.horn_Clip = SoundBank::clip("horn");
  manager.levelComplete_Clip = SoundBank::clip("levelComplete");
  manager.levelFailed_Clip = SoundBank::clip("levelFailed");
  manager.xpIncreament_Clip = SoundBank::clip("xpIncreament");
  manager.carPurchased_Clip = SoundBank::clip("carPurchased");
  manager.timerWarning_Clip = SoundBank::clip("timerWarning");
  manager.robotToCar_Clip = SoundBank::clip("robotToCar");
  manager.carToRobot_Clip = SoundBank::clip("carToRobot");
  manager.blast_Clip = SoundBank::clip("blast");
  manager.punchSound = SoundBank::clip("punchSound");
  manager.stickManPunchSound = SoundBank::clip("stickManPunchSound");
  // The children are created in a fixed order, horn, level end, music, because the music has to be
  // the third child.
  manager.hornAudioSource_Component = &scene.createObject("HornSource", &object).addComponent<platform::AudioSource>();
  manager.GameoverAudioSource_Component =
      &scene.createObject("GameOverSource", &object).addComponent<platform::AudioSource>();
  // The third child: the music, also the gameplay track that a level end switches off.
  auto& track = scene.createObject("GamePlayTrack", &object);
  auto& loop = track.addComponent<platform::AudioSource>();
  // A name the bank does not know leaves this source with a null clip.
  loop.setClip(SoundBank::clip(music));
  loop.setLoop(true);
  loop.setPlayOnAwake(true);
  // The manager gets the object, not its source, so the music can be switched off with the whole
  // object.
  manager.gamePlayTrack = &track;
  return manager;
}

}  // namespace content
