/*
 * Runs the OpenAL mixer on the null backend and counts the voices that play or wait as clips are
 * played, stopped, paused, replaced and prepared. Clips come ready from tone() or unmade from
 * madeLater(); an unmade long one goes from play() or prepare() through repeated updates, each
 * making a piece, until it can start. The first test needs no device and only compares the
 * conversion to 16 bits with std::lround.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/OpenAlMixer.h"
#include "platform/core/Log.h"

using platform::AudioClip;
using platform::OpenAlMixer;

namespace {

// OpenAL Soft's null backend mixes without a sound card, as on CI; it must be chosen before
// OpenAL first starts in the process.
void useNullDevice() { setenv("ALSOFT_DRIVERS", "null", 1); }

AudioClip tone(const char* name, float seconds) {
  std::vector<float> s(size_t(seconds * 8000));
  // The sign changes every 20 samples, a square wave of 200 Hz at 8000 samples a second.
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 20) % 2 ? 0.3f : -0.3f;
  return AudioClip(name, 8000, std::move(s));
}

}  // namespace

// A clip goes up as 16-bit samples rounded as std::lround rounds them: near every tie of the
// scale on both sides, across the range and beyond it (clamped), and the odd values.
TEST(OpenAlMixerTest, ASampleGoesUpRoundedAsLroundRoundsIt) {
  // Clamping before scaling keeps the rounded value within 32767 on both sides, so the cast to 16
  // bits cannot overflow, even for an infinity.
  auto asLround = [](float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
  constexpr float kInf = std::numeric_limits<float>::infinity();
  std::vector<float> samples = {0.0f, -0.0f, 1.0f, -1.0f, 1.5f, -7.0f, kInf, -kInf,
                                std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::min()};
  for (int k = -32768; k <= 32767; ++k) {
    float v = (float(k) + 0.5f) / 32767.0f;
    // Three floats back and then seven forward try the quotient itself and its three neighbours on
    // each side, since the division may have rounded away from the tie.
    for (int i = 0; i < 3; ++i) v = std::nextafter(v, -2.0f);
    for (int i = 0; i < 7; ++i, v = std::nextafter(v, 2.0f)) samples.push_back(v);
  }
  // Just below a half once scaled, where adding the half in float would round up.
  for (const float scaled : {std::nextafter(0.5f, 0.0f), std::nextafter(-0.5f, 0.0f), std::nextafter(1.5f, 0.0f)}) {
    float v = scaled / 32767.0f;
    // The same idea with a wider margin: 40 floats on each side of the quotient and the quotient
    // itself make 81.
    for (int i = 0; i < 40; ++i) v = std::nextafter(v, -2.0f);
    for (int i = 0; i < 81; ++i, v = std::nextafter(v, 2.0f)) samples.push_back(v);
  }
  // Stepping through bit patterns instead of values reaches every exponent below 1.5, denormals
  // included. The step is far smaller than the 2^23 patterns of one exponent, so none is skipped.
  for (uint32_t bits = 0; bits < 0x3fc00000u; bits += 997) {  // up to 1.5
    float v;
    std::memcpy(&v, &bits, sizeof v);
    samples.push_back(v);
    samples.push_back(-v);
  }
  // Every mismatch is counted, but only the first is printed, as a broken conversion could fail
  // for a great many samples.
  size_t wrong = 0;
  for (float v : samples)
    if (OpenAlMixer::pcm16(v) != asLround(v) && wrong++ == 0) ADD_FAILURE() << "first wrong at " << v;
  EXPECT_EQ(wrong, 0u) << "of " << samples.size();
  // Tested apart from the others because clamping leaves a NaN as it is and std::lround gives no
  // specified result for one.
  EXPECT_EQ(OpenAlMixer::pcm16(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(OpenAlMixerTest, NoDeviceMeansSilenceWithALogLine) {
  useNullDevice();
  platform::Log log;
  platform::LogCapture logs(log);
  EXPECT_EQ(OpenAlMixer::open(log, "motorcade-no-such-device"), nullptr);
  EXPECT_TRUE(logs.contains("Audio: no sound device, the game goes on silent"));
}

TEST(OpenAlMixerTest, VoicesLayerStopAndPausePerSource) {
  useNullDevice();
  platform::Log log;
  auto mixer = OpenAlMixer::open(log);
  if (!mixer) GTEST_SKIP() << "OpenAL has no null device here";
  const AudioClip music = tone("music", 5.0f), click = tone("click", 5.0f);
  mixer->play({1, "Music", &music, 1.0f, true, 0.0});
  mixer->play({2, "Effects", &music, 1.0f, false, 0.0});
  mixer->playOneShot({2, "Effects", &click, 1.0f, false, 0.0});
  mixer->playOneShot({2, "Effects", &click, 1.0f, false, 0.0});
  // One main voice for each of the two sources and two one-shots on source 2.
  EXPECT_EQ(mixer->playingVoices(), 4);
  mixer->play({2, "Effects", &click, 1.0f, false, 0.0});  // replaces the main voice only
  EXPECT_EQ(mixer->playingVoices(), 4);
  mixer->setPaused(true);
  // Paused voices do not count as playing, but they are kept, and all four return on resuming.
  EXPECT_EQ(mixer->playingVoices(), 0);
  mixer->setPaused(false);
  EXPECT_EQ(mixer->playingVoices(), 4);
  // Stopping a source ends its main voice and its one-shots alike: three of the four go, and
  // source 1 plays on.
  mixer->stop({2, "Effects", nullptr, 0.0f, false, 0.0});
  EXPECT_EQ(mixer->playingVoices(), 1);
}

TEST(OpenAlMixerTest, OneShotsBeyondThePoolTakeOverTheOldest) {
  useNullDevice();
  platform::Log log;
  auto mixer = OpenAlMixer::open(log);
  if (!mixer) GTEST_SKIP() << "OpenAL has no null device here";
  const AudioClip click = tone("click", 5.0f);
  // The shots are spread over sources 1 to 3, so the limit of 16 is shown to hold for all of them
  // together and not per source; 24 of the 40 take over a voice.
  for (int i = 0; i < 40; ++i) mixer->playOneShot({uint64_t(1 + i % 3), "Fx", &click, 1.0f, false, 0.0});
  EXPECT_EQ(mixer->playingVoices(), 16);
}

namespace {

// A clip whose samples are made one per unit of work, as the sound bank's are made over frames.
AudioClip madeLater(const char* name, float seconds) {
  const size_t count = size_t(seconds * 8000);
  auto make = [count](size_t work, std::vector<float>& s) {
    // The position is read from the size of s, so the maker keeps no count of its own and depends
    // on getting the same vector for each piece.
    for (size_t i = 0; i < work && s.size() < count; ++i) s.push_back((s.size() / 20) % 2 ? 0.3f : -0.3f);
    return s.size() == count;
  };
  return AudioClip(name, 8000, count, make);
}

// Updates with no time to spare: one piece of making each.
void updates(OpenAlMixer& mixer, int n) {
  for (int i = 0; i < n; ++i) mixer.update(0.0);
}

}  // namespace

TEST(OpenAlMixerTest, ALongClipNotMadeYetStartsOnceUpdatesHaveMadeItAndAShortOneAtOnce) {
  useNullDevice();
  platform::Log log;
  auto mixer = OpenAlMixer::open(log);
  if (!mixer) GTEST_SKIP() << "OpenAL has no null device here";
  const AudioClip music = madeLater("music", 2.0f);  // 16,000 samples: four pieces of making
  const AudioClip click = madeLater("click", 0.25f);
  mixer->play({1, "Music", &music, 1.0f, true, 0.0});
  mixer->playOneShot({2, "Effects", &click, 1.0f, false, 0.0});
  EXPECT_TRUE(click.made()) << "a short clip is made when played";
  EXPECT_FALSE(music.made()) << "the frame that plays a long clip does not make it";
  EXPECT_EQ(mixer->playingVoices(), 1);
  EXPECT_EQ(mixer->waitingVoices(), 1);
  // Three pieces leave the music unfinished. The fourth completes it, and the waiting voice starts
  // within that same update.
  updates(*mixer, 3);
  EXPECT_EQ(mixer->waitingVoices(), 1);
  updates(*mixer, 1);
  EXPECT_TRUE(music.made());
  EXPECT_EQ(mixer->waitingVoices(), 0);
  EXPECT_EQ(mixer->playingVoices(), 2);
}

TEST(OpenAlMixerTest, AVoiceThatWaitsForItsClipCanBeStoppedReplacedAndHeld) {
  useNullDevice();
  platform::Log log;
  // Opened only to learn whether to skip; each case below opens a mixer of its own, so no voices
  // carry over.
  if (!OpenAlMixer::open(log)) GTEST_SKIP() << "OpenAL has no null device here";
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so the mixer and the ready
    // clip come in as arguments.
    void (*meanwhile)(OpenAlMixer&, const AudioClip& now);
    int playing, afterResume;
  };
  // Two voices wait at first. Stopping either leaves one, replacing the music still leaves two,
  // and pausing leaves none playing until the resume brings back both.
  const Case cases[] = {
      {"stopped", [](OpenAlMixer& m, const AudioClip&) { m.stop({1, "Music", nullptr, 0.0f, false, 0.0}); }, 1, 1},
      {"replaced by a clip that is ready",
       [](OpenAlMixer& m, const AudioClip& now) { m.play({1, "Music", &now, 1.0f, true, 0.0}); }, 2, 2},
      {"one-shots of the source stopped too",
       [](OpenAlMixer& m, const AudioClip&) { m.stop({2, "Effects", nullptr, 0.0f, false, 0.0}); }, 1, 1},
      {"held while it waited", [](OpenAlMixer& m, const AudioClip&) { m.setPaused(true); }, 0, 2},
  };
  for (const Case& c : cases) {
    auto fresh = OpenAlMixer::open(log);
    ASSERT_NE(fresh, nullptr);
    const AudioClip music = madeLater("music", 2.0f), effect = madeLater("effect", 2.0f), now = tone("now", 2.0f);
    fresh->play({1, "Music", &music, 1.0f, true, 0.0});
    fresh->playOneShot({2, "Effects", &effect, 1.0f, false, 0.0});
    EXPECT_EQ(fresh->waitingVoices(), 2) << c.what;
    c.meanwhile(*fresh, now);
    // Each clip of 16,000 samples takes four updates, so eight are just enough for two. Clips are
    // made while paused as well, which is why nothing waits afterwards in the held case.
    updates(*fresh, 8);
    EXPECT_EQ(fresh->waitingVoices(), 0) << c.what;
    EXPECT_EQ(fresh->playingVoices(), c.playing) << c.what;
    fresh->setPaused(false);
    EXPECT_EQ(fresh->playingVoices(), c.afterResume) << c.what;
  }
}

TEST(OpenAlMixerTest, PreparedClipsAreMadeInSpareUpdatesAndThenStartAtOnce) {
  useNullDevice();
  platform::Log log;
  auto mixer = OpenAlMixer::open(log);
  if (!mixer) GTEST_SKIP() << "OpenAL has no null device here";
  const AudioClip first = madeLater("first", 1.0f), second = madeLater("second", 1.0f), asked = madeLater("asked", 1.0f);
  mixer->prepare(first);
  mixer->prepare(second);
  // A clip of 8,000 samples takes two pieces. Both go to the clip prepared first, as clips are
  // finished one after the other and not in turns.
  updates(*mixer, 2);
  EXPECT_TRUE(first.made());
  EXPECT_FALSE(second.made());
  // A voice that waits comes before the clips made to have them ready.
  mixer->play({1, "Music", &asked, 1.0f, true, 0.0});
  updates(*mixer, 2);
  EXPECT_TRUE(asked.made());
  EXPECT_FALSE(second.made());
  EXPECT_EQ(mixer->playingVoices(), 1);
  updates(*mixer, 2);
  EXPECT_TRUE(second.made());
  mixer->playOneShot({2, "Effects", &second, 1.0f, false, 0.0});
  EXPECT_EQ(mixer->playingVoices(), 2) << "a prepared clip starts in the frame that plays it";
  EXPECT_EQ(mixer->waitingVoices(), 0);
}

// A clip made ahead goes up only in an update with time to spare, never in one that has none
// (the frame may be long already), and its first play before then uploads it.
TEST(OpenAlMixerTest, AClipMadeAheadGoesUpInAnUpdateWithTimeToSpareOrWhenFirstPlayed) {
  useNullDevice();
  platform::Log log;
  auto mixer = OpenAlMixer::open(log);
  if (!mixer) GTEST_SKIP() << "OpenAL has no null device here";
  const AudioClip ahead = madeLater("ahead", 1.0f), played = madeLater("played", 1.0f);
  mixer->prepare(ahead);
  mixer->prepare(played);
  // Two pieces for each of the two clips, so both are made but neither is uploaded.
  updates(*mixer, 4);
  ASSERT_TRUE(ahead.made());
  ASSERT_TRUE(played.made());
  updates(*mixer, 3);
  EXPECT_EQ(mixer->uploadedClips(), 0) << "no update had time to spare";
  // Being made is not enough to sound: the upload happens inside this call, and for this clip
  // alone.
  mixer->playOneShot({1, "Effects", &played, 1.0f, false, 0.0});
  EXPECT_EQ(mixer->playingVoices(), 1) << "a clip made ahead starts when played, uploaded then";
  EXPECT_EQ(mixer->uploadedClips(), 1);
  mixer->update(1000.0);
  EXPECT_EQ(mixer->uploadedClips(), 2) << "the other one goes up in an update with time";
}
