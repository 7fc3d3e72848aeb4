#include "platform/kits/MovingPointGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/CellGrid.h"

using platform::CellGrid;
using platform::MovingPointGrid;

namespace {

// Points that walk about (now and then jumping far, leaving the grid or going nowhere
// definite), asked about in boxes of every size: the kept grid answers exactly as a grid
// filled afresh with the points where they are now.
TEST(MovingPointGridTest, AnswersAsAGridFilledAfreshWhereverThePointsHaveGone) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const glm::vec2 low{-50.0f, -30.0f}, high{70.0f, 40.0f};
    const float cell = seed % 2 ? 4.0f : 0.5f;  // the finer one has too many cells and grows them
    MovingPointGrid kept;
    kept.reset(low, high, cell, 4000);
    std::vector<glm::vec2> at(40 + seed * 10);
    for (size_t i = 0; i < at.size(); ++i) {
      at[i] = {uniform(low.x, high.x), uniform(low.y, high.y)};
      kept.place(int(i), at[i]);
    }
    std::vector<int> got, want;
    got.reserve(at.size());
    for (int round = 0; round < 300; ++round) {
      for (size_t i = 0; i < at.size(); ++i) {
        const int what = int(rng() % 100);
        if (what < 60) at[i] += glm::vec2(uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f));  // walks on
        else if (what < 63) at[i] = {uniform(low.x - 30, high.x + 30), uniform(low.y - 30, high.y + 30)};
        else if (what == 63) at[i] = {nan, at[i].y};
        else if (what == 64) at[i] = {at[i].x, -inf};
        else if (!std::isfinite(at[i].x) || !std::isfinite(at[i].y)) at[i] = {0, 0};  // back somewhere
        kept.place(int(i), at[i]);
      }
      CellGrid fresh;
      fresh.reset(low, high, cell, 4000);
      for (size_t i = 0; i < at.size(); ++i) fresh.insert(int(i), at[i]);
      for (int ask = 0; ask < 10; ++ask) {
        const glm::vec2 centre{uniform(low.x - 10, high.x + 10), uniform(low.y - 10, high.y + 10)};
        const glm::vec2 half{uniform(0.0f, ask < 8 ? 3.0f : 40.0f), uniform(0.0f, 3.0f)};
        glm::vec2 from = centre - half, to = centre + half;
        if (ask == 9 && round % 10 == 0) from.x = nan;  // a box at no definite place
        got.assign(1, -7);  // what was in the answer before stays
        want.assign(1, -7);
        kept.query(from, to, got);
        fresh.query(from, to, want);
        ASSERT_EQ(got, want) << "round " << round << " ask " << ask;
      }
    }
    EXPECT_EQ(kept.size(), at.size());
  }
}

}  // namespace
