#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "platform/audio/Synth.h"

using platform::Synth;
using Wave = Synth::Wave;

namespace {

// Every kind of call, a glide, notes that overlap, run past the end or start after it, noise
// (whose generator runs on from one burst to the next), both filters; 0.5 s at 8 kHz.
Synth score() {
  Synth s(0.5f, 8000, 7);
  s.tone(0.0f, 0.3f, 200.0f, 900.0f, Wave::Saw, 0.5f)
      .note(0.1f, 0.25f, 64, Wave::Square, 0.3f)
      .noise(0.05f, 0.1f, 0.4f, 0.3f)
      .lowPass(1800.0f)
      .note(0.3f, 0.4f, 57, Wave::Triangle, 0.4f)  // runs past the end
      .noise(0.35f, 0.1f, 0.2f, 0.9f)
      .tone(0.6f, 0.1f, 300.0f, 300.0f, Wave::Sine, 0.5f)  // starts after the end
      .echo(0.07f, 0.4f)
      .note(0.2f, 0.2f, 72, Wave::Sine, 0.2f);
  return s;
}

}  // namespace

TEST(SynthTest, MadeInPiecesItGivesTheSamplesMadeAtOnce) {
  const std::vector<float> atOnce = score().render(0.8f);
  ASSERT_EQ(atOnce.size(), Synth::sampleCount(0.5f, 8000));
  // Pieces that end inside a note, on a filter's second pass, exactly on a step's end, ...
  for (size_t piece : {size_t(1), size_t(7), size_t(333), size_t(4000), size_t(8000), size_t(100000)}) {
    Synth s = score();
    const size_t total = s.workLeft();
    size_t calls = 0;
    while (!s.work(piece)) {
      ++calls;
      ASSERT_LT(calls, total + 1) << "piece " << piece << ": the work never ends";
    }
    EXPECT_EQ(s.workLeft(), 0u) << "piece " << piece;
    EXPECT_GE((calls + 1) * piece, total) << "piece " << piece << ": ended with work undone";
    EXPECT_EQ(s.render(0.8f), atOnce) << "piece " << piece;
  }
}

TEST(SynthTest, WorkLeftCountsDownByThePieceAndFinishedWorkStaysFinished) {
  Synth s = score();
  const size_t total = s.workLeft();
  // Two tones of 0.3 s and 0.25 s at 8 kHz alone are 4,400 samples of work.
  EXPECT_GT(total, 4400u);
  EXPECT_FALSE(s.work(1000));
  EXPECT_EQ(s.workLeft(), total - 1000);
  EXPECT_TRUE(s.work(total));
  EXPECT_EQ(s.workLeft(), 0u);
  EXPECT_TRUE(s.work(1));
  EXPECT_TRUE(Synth(0.2f).work(0)) << "nothing to do is done at once";
}
