/*
 * Plays clips through one audio source and reads what it asked of the mixer from a recording
 * mixer's events. The fixture hands the engine that mixer before it loads the scene, and runFor()
 * moves the engine's time, which decides when a clip has run out. The clips are silent, so only
 * their names and lengths matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingMixer.h"

using platform::AudioClip;
using platform::AudioSource;
using platform::RecordingMixer;
using Kind = platform::RecordingMixer::Kind;

namespace {

class AudioSourceTest : public testing_support::EngineFixture {
 public:
  AudioSourceTest() {
    engine->services().audio = &mixer;
    platform::Scene& scene = loadScene("Sound", [this](platform::Scene& s) {
      source = &s.createObject("Effects").addComponent<AudioSource>();
    });
    (void)scene;
  }
  // The mixer and the clips are members here and are destroyed before the base fixture, so the
  // scenes are unloaded while the source can still reach them.
  ~AudioSourceTest() override { engine->scenes().unloadAll(); }

  RecordingMixer mixer;
  AudioSource* source = nullptr;
  AudioClip music = AudioClip::silence("music", 2.0f);
  AudioClip click = AudioClip::silence("click", 0.1f);
  AudioClip horn = AudioClip::silence("horn", 0.5f);
};

}  // namespace

TEST_F(AudioSourceTest, OneShotLayersOverTheAssignedClipAndKeepsIt) {
  source->setClip(&music);
  source->play();
  runFor(0.5);
  source->playOneShot(click);
  EXPECT_EQ(source->clip(), &music);
  EXPECT_TRUE(source->isPlaying());
  // An assert rather than an expect, because the lines below index both events.
  ASSERT_EQ(mixer.events().size(), 2u);
  EXPECT_EQ(mixer.events()[0].kind, Kind::Play);
  EXPECT_EQ(mixer.events()[1].kind, Kind::OneShot);
  EXPECT_EQ(mixer.events()[1].clipName, "click");
  EXPECT_EQ(mixer.events()[1].sourceName, "Effects");
  EXPECT_NEAR(mixer.events()[1].time - mixer.events()[0].time, 0.5, 1e-6);
}

TEST_F(AudioSourceTest, PlayEndsAfterTheClipUnlessItLoops) {
  const struct {
    bool loop;
    double after;
    // The music lasts 2.0 s, so 1.9 and 2.1 lie on either side of its end, and 10.0 is five rounds
    // of the loop.
    bool playing;
  } cases[] = {{false, 1.9, true}, {false, 2.1, false}, {true, 10.0, true}};
  for (const auto& c : cases) {
    source->stop();
    source->setLoop(c.loop);
    source->setClip(&music);
    source->play();
    runFor(c.after);
    EXPECT_EQ(source->isPlaying(), c.playing) << "loop " << c.loop << " after " << c.after;
  }
}

TEST_F(AudioSourceTest, DisabledSourcePlaysNothing) {
  source->setEnabled(false);
  source->setClip(&horn);
  source->play();
  source->playOneShot(click);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(mixer.count("horn") + mixer.count("click"), 0);
}

TEST_F(AudioSourceTest, DisablingStopsWhatSoundsAndReenablingPlaysOnAwake) {
  source->setClip(&music);
  source->setLoop(true);
  source->setPlayOnAwake(true);
  source->play();
  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  ASSERT_EQ(mixer.events().back().kind, Kind::Stop);
  source->setEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  // Two plays: the explicit one and the one from enabling again. Setting play-on-awake on a source
  // that is already enabled adds none.
  EXPECT_EQ(mixer.clipsOn("Effects"), (std::vector<std::string>{"music", "music"}));
}

TEST_F(AudioSourceTest, AssigningWhilePlayingKeepsTheOldVoiceUntilPlay) {
  source->setClip(&music);
  source->play();
  source->setClip(&horn);
  // A new clip only replaces what the next play() will use; the mixer hears nothing of it before
  // that.
  EXPECT_EQ(mixer.count("horn"), 0);
  source->play();
  EXPECT_EQ(mixer.clipsOn("Effects"), (std::vector<std::string>{"music", "horn"}));
}

TEST_F(AudioSourceTest, SilentWithoutMixerButKeepsState) {
  engine->services().audio = nullptr;
  source->setClip(&horn);
  source->play();
  // The source keeps its playing state itself instead of asking the mixer, so it holds even with
  // no mixer to play on.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(mixer.events().empty());
}
