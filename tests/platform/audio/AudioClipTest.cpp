/*
 * Checks that a clip announced with a sample count is filled on demand by a maker callback. The
 * maker writes 1, 2, 3 and so on, so each sample shows its own position, and it counts its calls
 * so that a test can tell when work was done. makeSome() asks for a piece, while samples()
 * finishes whatever is left.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "platform/audio/AudioClip.h"

using platform::AudioClip;

namespace {

// A maker that writes one sample per unit of work, so the pieces are easy to follow.
AudioClip counting(size_t count, size_t writes, int* calls) {
  // done lives in the mutable closure and carries the position from one piece to the next.
  auto make = [writes, calls, done = size_t(0)](size_t work, std::vector<float>& samples) mutable {
    ++*calls;
    for (size_t i = 0; i < work && done < writes; ++i, ++done) samples.push_back(float(done + 1));
    return done == writes;
  };
  return AudioClip("counted", 8000, count, make);
}

}  // namespace

TEST(AudioClipTest, AMakerWorksPieceByPieceAndTheSamplesHaveTheAnnouncedLength) {
  struct Case {
    size_t announced, written;
  };
  // A maker that writes fewer samples than announced is padded with silence, more is cut.
  for (const Case c : {Case{10, 10}, Case{10, 6}, Case{10, 14}}) {
    int calls = 0;
    const AudioClip clip = counting(c.announced, c.written, &calls);
    EXPECT_FALSE(clip.made());
    EXPECT_EQ(clip.sampleCount(), c.announced);
    EXPECT_FLOAT_EQ(clip.length(), float(c.announced) / 8000.0f);
    EXPECT_EQ(calls, 0) << "nothing is made before it is asked for";
    // Four units finish none of the cases, as the fewest samples written is 6; the 100 below
    // finish even the 14, which makes two calls.
    EXPECT_FALSE(clip.makeSome(4));
    EXPECT_FALSE(clip.made());
    EXPECT_TRUE(clip.makeSome(100));
    EXPECT_TRUE(clip.made());
    EXPECT_TRUE(clip.makeSome(1));
    EXPECT_EQ(calls, 2) << "a made clip calls its maker no more";
    ASSERT_EQ(clip.samples().size(), c.announced);
    for (size_t i = 0; i < c.announced; ++i)
      EXPECT_EQ(clip.samples()[i], i < c.written ? float(i + 1) : 0.0f) << c.written << " written, sample " << i;
  }
}

TEST(AudioClipTest, AskingForTheSamplesFinishesWhatIsLeft) {
  int calls = 0;
  const AudioClip clip = counting(12, 12, &calls);
  EXPECT_FALSE(clip.makeSome(5));
  const std::vector<float>& samples = clip.samples();
  ASSERT_EQ(samples.size(), 12u);
  EXPECT_EQ(samples.front(), 1.0f);
  EXPECT_EQ(samples.back(), 12.0f);
  EXPECT_TRUE(clip.made());
}
