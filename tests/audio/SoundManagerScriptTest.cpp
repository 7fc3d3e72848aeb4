/*
 * Plays the sound manager's cues by name in a running level and reads from the recording mixer
 * which clip started, on which source and in which way. Other tests set the sound and music flags
 * or call the switches, then look at which audio sources are still active. The flags must be set
 * before startLevel where a test is about the state at the start, and the mixer is cleared before
 * an action so that only its own events are counted.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/GamePlayFixture.h"
#include "platform/audio/AudioSource.h"

using Kind = platform::RecordingMixer::Kind;
using testing_support::GamePlayFixture;

namespace {

class SoundManagerScriptTest : public GamePlayFixture {
 protected:
  platform::AudioSource& source(const std::string& objectName) {
    return component<platform::AudioSource>(objectName);
  }
  // Music and effects count as on when their source is enabled and its object is active, whether
  // or not anything is playing at that moment.
  bool musicOn() { return source("GamePlayTrack").isActiveAndEnabled(); }
  bool effectsOn() { return source("SoundManager").isActiveAndEnabled(); }
};

// A cue must start exactly one sound, with the right clip, source and kind. horn_Clip shows why
// all three are checked: trafficHorn plays it once over SoundManager, while hornStart plays it as
// the main clip of HornSource.
TEST_F(SoundManagerScriptTest, EveryCuePlaysItsClipOnItsSource) {
  using S = SoundManagerScript;
  struct Cue {
    const char* name;
    const char* source;
    // A pointer to member, so the table can be written before the level exists; the clip itself is
    // read from the live sound manager in the loop.
    const platform::AudioClip* S::*clip;
    Kind kind;
  };
  const Cue cues[] = {
      {"buttonClick", "SoundManager", &S::buttonClick_Clip, Kind::OneShot},
      {"lightOnOff", "SoundManager", &S::lightOnOff_Clip, Kind::OneShot},
      {"selection", "SoundManager", &S::selection_Clip, Kind::Play},
      {"mainmenu", "SoundManager", &S::mainmenu_Clip, Kind::Play},
      {"trafficHorn", "SoundManager", &S::horn_Clip, Kind::OneShot},
      {"hornStart", "HornSource", &S::horn_Clip, Kind::Play},
      {"levelComplete", "GameOverSource", &S::levelComplete_Clip, Kind::Play},
      {"levelFailed", "GameOverSource", &S::levelFailed_Clip, Kind::Play},
      {"hitCount", "SoundManager", &S::xpIncreament_Clip, Kind::OneShot},
      {"successfullyPurchased", "SoundManager", &S::carPurchased_Clip, Kind::OneShot},
      {"timerWarning", "SoundManager", &S::timerWarning_Clip, Kind::OneShot},
      {"robotToCar", "SoundManager", &S::robotToCar_Clip, Kind::OneShot},
      {"carToRobot", "SoundManager", &S::carToRobot_Clip, Kind::OneShot},
      {"blast", "SoundManager", &S::blast_Clip, Kind::OneShot},
      {"punchSound", "SoundManager", &S::punchSound, Kind::OneShot},
      {"stickManPunchSound", "SoundManager", &S::stickManPunchSound, Kind::OneShot},
  };
  startLevel(1);
  step();
  for (const Cue& c : cues) {
    SCOPED_TRACE(c.name);
    const platform::AudioClip* clip = sound().*c.clip;
    ASSERT_NE(clip, nullptr);
    // Drops the events of the cue before, so that started counts this cue alone.
    mixer.clear();
    sound().PlayAudioClip(c.name);
    int started = 0;
    for (const auto& e : mixer.events()) {
      // Stop events are passed over because only sounds that start are counted.
      if (e.kind == Kind::Stop) continue;
      EXPECT_EQ(e.sourceName, c.source);
      EXPECT_EQ(e.clipName, clip->name());
      EXPECT_EQ(e.kind, c.kind);
      ++started;
    }
    EXPECT_EQ(started, 1);
  }
}

TEST_F(SoundManagerScriptTest, NamesAreExactAndCaseSensitive) {
  startLevel(1);
  step();
  mixer.clear();
  for (const char* name : {"ButtonClick", "buttonclick", "buttonClick ", "", "horn"}) sound().PlayAudioClip(name);
  // The cast gives the null pointer the type of a name. Like an unknown name, it must play
  // nothing.
  sound().PlayAudioClip(static_cast<const char*>(nullptr));
  EXPECT_TRUE(mixer.events().empty());
}

// selection and mainmenu set the source's clip, each replacing the last. The one-shot trafficHorn
// sounds over mainmenu, which stays assigned and goes on playing.
TEST_F(SoundManagerScriptTest, AssignedClipsReplaceTheMainVoiceButNotTheOneShots) {
  startLevel(1);
  step();
  sound().PlayAudioClip("buttonClick");
  sound().PlayAudioClip("selection");
  EXPECT_EQ(source("SoundManager").clip(), sound().selection_Clip);
  sound().PlayAudioClip("mainmenu");
  EXPECT_EQ(source("SoundManager").clip(), sound().mainmenu_Clip);
  sound().PlayAudioClip("trafficHorn");
  EXPECT_EQ(source("SoundManager").clip(), sound().mainmenu_Clip);
  EXPECT_TRUE(source("SoundManager").isPlaying());
}

TEST_F(SoundManagerScriptTest, HornStopOnASilentHornOnlyReassignsTheClip) {
  startLevel(1);
  step();
  mixer.clear();
  sound().PlayAudioClip("hornStop");
  EXPECT_EQ(source("HornSource").clip(), sound().horn_Clip);
  EXPECT_FALSE(source("HornSource").isPlaying());
  // Assigning the clip is no playback, so the mixer has heard nothing on this source yet.
  EXPECT_TRUE(mixer.clipsOn("HornSource").empty());
  sound().PlayAudioClip("hornStart");
  EXPECT_TRUE(source("HornSource").isPlaying());
  sound().PlayAudioClip("hornStop");
  EXPECT_FALSE(source("HornSource").isPlaying());
}

TEST_F(SoundManagerScriptTest, LevelEndSoundsPlayWithTheSoundSwitchedOff) {
  // Set before the level starts, so that the level comes up with its effects source already off.
  GameConstants::isGameSound = false;
  startLevel(1);
  step();
  mixer.clear();
  sound().PlayAudioClip("levelComplete");
  EXPECT_FALSE(effectsOn());
  EXPECT_TRUE(mixer.clipsOn("SoundManager").empty());
  // The level-end clips have a source of their own, which the sound switch leaves active.
  EXPECT_EQ(mixer.clipsOn("GameOverSource"), (std::vector<std::string>{"levelComplete"}));
  EXPECT_FALSE(object("GamePlayTrack").activeSelf());
  sound().PlayAudioClip("buttonClick");
  EXPECT_TRUE(mixer.clipsOn("SoundManager").empty());
}

TEST_F(SoundManagerScriptTest, SwitchesLeaveMusicOnlyWhereBothAreOn) {
  // The settings handlers call the switch, then set the flag.
  using Op = std::function<void(SoundManagerScript&)>;
  const Op settingSoundOff = [](SoundManagerScript& s) { s.TurnOffSound(); GameConstants::isGameSound = false; };
  const Op settingSoundOn = [](SoundManagerScript& s) { s.TurnOnSound(); GameConstants::isGameSound = true; };
  const Op settingMusicOff = [](SoundManagerScript& s) { s.TurnOffMusic(); GameConstants::isGameMusic = false; };
  const Op settingMusicOn = [](SoundManagerScript& s) { s.TurnOnMusic(); GameConstants::isGameMusic = true; };
  struct Case {
    const char* name;
    bool soundAtStart, musicAtStart;
    std::vector<Op> ops;
    bool effects, music;
  };
  // Sound rules over music. After sound off, music off and music on, both stay silent, but the
  // music flag is now true, so the next case's sound on brings back both. With music switched off
  // first, sound on brings back the effects alone.
  const Case cases[] = {
      {"both on", true, true, {}, true, true},
      {"sound off at start", false, true, {}, false, false},
      {"music off at start", true, false, {}, true, false},
      {"both off at start", false, false, {}, false, false},
      {"music off and on", true, true, {settingMusicOff, settingMusicOn}, true, true},
      {"music on while sound off", true, true, {settingSoundOff, settingMusicOff, settingMusicOn}, false, false},
      {"then sound on", true, true, {settingSoundOff, settingMusicOff, settingMusicOn, settingSoundOn}, true, true},
      {"sound on while music off", true, true, {settingMusicOff, settingSoundOff, settingSoundOn}, true, false},
      {"sound off", true, true, {settingSoundOff}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameConstants::isGameSound = c.soundAtStart;
    GameConstants::isGameMusic = c.musicAtStart;
    // Started anew for each case, after the flags are set, so no case inherits the switches of the
    // one before.
    startLevel(1);
    step();
    for (const Op& op : c.ops) op(sound());
    EXPECT_EQ(effectsOn(), c.effects);
    EXPECT_EQ(musicOn(), c.music);
  }
}

TEST_F(SoundManagerScriptTest, TheGameplayMusicLoopsFromTheStart) {
  startLevel(1);
  step();
  EXPECT_TRUE(source("GamePlayTrack").isPlaying());
  EXPECT_EQ(mixer.clipsOn("GamePlayTrack"), (std::vector<std::string>{"gamePlayMusic"}));
}

TEST_F(SoundManagerScriptTest, EveryGameplayButtonClicks) {
  playLevel(1);  // OK
  ASSERT_TRUE(click("PauseButton"));
  ASSERT_TRUE(click("ResumeButton"));
  // One click each for the objective's OK inside playLevel, for pause and for resume make 3.
  EXPECT_EQ(played(sound().buttonClick_Clip), 3);
}

}  // namespace
