#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace monkey {

/// One seeded run of random play over the game's scenes, headless, through the real input layer
/// and UI: taps on whatever button is visible, keys, sticks, touch drags, pauses, focus loss,
/// the page hidden and shown, ad outcomes and failures (from ad settings drawn from the seed),
/// closes of full-screen ads, long frames and scene changes. The invariants are checked after
/// every frame; the same seed and frame count repeat the same run.
struct Run {
  uint32_t seed = 1;
  int64_t frames = 5000;
  /// A test double that breaks an invariant on purpose halfway through, to prove it is caught.
  bool breakAnInvariant = false;
};

struct Outcome {
  bool passed = true;
  int64_t frame = 0;          ///< the frame the broken invariant was found after
  std::string failure;        ///< which invariant, with the values that broke it
  std::string scene;          ///< the scene it happened in
  std::vector<std::string> lastActions;  ///< what the monkey did just before, oldest first
};

Outcome play(const Run& run);

/// The command that repeats one seed: "./dev monkey 17-17 5000".
std::string repeatCommand(uint32_t seed, int64_t frames);

/// The whole report of a failed run, the repeat command last.
std::string describe(const Run& run, const Outcome& outcome);

}  // namespace monkey
