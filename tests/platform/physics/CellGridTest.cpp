#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/CellGrid.h"

using namespace platform;

namespace {

struct Box {
  glm::vec2 min, max;
};

bool meets(const Box& a, const Box& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

struct Layout {
  const char* name;
  glm::vec2 gridMin, gridMax;
  float cellSize;
  int maxCells;
  float spread;   ///< items and queries lie within +-spread
  float largest;  ///< of an item's or a query's side
};

class CellGridLayouts : public ::testing::TestWithParam<Layout> {};

// Whatever the cells, an answer holds every item whose box meets the query box, each once and
// in ascending order; extra items may come only from cells the query box meets.
TEST_P(CellGridLayouts, FindsWhatAWalkOverEveryItemFindsInItsOrder) {
  const Layout& l = GetParam();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> place(-l.spread, l.spread), side(0.0f, l.largest);
  CellGrid grid;
  grid.reset(l.gridMin, l.gridMax, l.cellSize, l.maxCells);
  std::vector<int> found;
  for (int round = 0; round < 3; ++round) {  // refilled, as each step does
    grid.clear();
    std::vector<Box> items;
    for (int i = 0; i < 300; ++i) {
      const glm::vec2 at{place(rng), place(rng)};
      // Every third item a point, put in as one (it has a way of its own) or as a box of no size.
      items.push_back({at, at + (i % 3 == 0 ? glm::vec2(0.0f) : glm::vec2(side(rng), side(rng)))});
      if (i % 6 == 0) grid.insert(i, at);
      else grid.insert(i, items.back().min, items.back().max);
    }
    ASSERT_EQ(grid.size(), items.size());
    for (int q = 0; q < 200; ++q) {
      const glm::vec2 at{place(rng), place(rng)};
      const Box query{at, at + glm::vec2(side(rng), side(rng))};
      found.assign(1, -1);  // what was there before stays
      grid.query(query.min, query.max, found);
      ASSERT_EQ(found.front(), -1);
      const std::vector<int> answer(found.begin() + 1, found.end());
      for (size_t k = 1; k < answer.size(); ++k) ASSERT_LT(answer[k - 1], answer[k]) << "ascending, once each";
      for (int i = 0; i < int(items.size()); ++i) {
        const bool listed = std::binary_search(answer.begin(), answer.end(), i);
        if (meets(items[size_t(i)], query)) {
          ASSERT_TRUE(listed) << "item " << i << " in round " << round;
        }
      }
      // Items far from the query box (more than a cell beyond it, inside the grid) stay out.
      const float gap = grid.cellSize() * 1.01f;
      const Box around{query.min - gap, query.max + gap};
      const bool awayFromTheBorder = query.min.x > l.gridMin.x + gap && query.max.x < l.gridMax.x - gap &&
                                     query.min.y > l.gridMin.y + gap && query.max.y < l.gridMax.y - gap;
      for (int i : answer) {
        if (awayFromTheBorder) {
          ASSERT_TRUE(meets(items[size_t(i)], around)) << "item " << i << " is far from the query";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellGridLayouts,
    ::testing::Values(Layout{"PointsInSmallCells", {-100, -100}, {100, 100}, 4.0f, 1 << 14, 90.0f, 3.0f},
                      Layout{"BoxesSpanningManyCells", {-100, -100}, {100, 100}, 4.0f, 1 << 14, 90.0f, 40.0f},
                      Layout{"ItemsAndQueriesBeyondTheGrid", {-20, -20}, {20, 20}, 5.0f, 1 << 14, 80.0f, 10.0f},
                      Layout{"CellsGrownToFitTheirLimit", {-1000, -1000}, {1000, 1000}, 1.0f, 64, 900.0f, 50.0f},
                      Layout{"OneCell", {0, 0}, {0, 0}, 1.0f, 1 << 14, 30.0f, 5.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Undefined and infinite coordinates compare unlike any place, so whoever loops over an answer
// must see them as a loop over every item would.
TEST(CellGridTest, ItemsOrQueriesAtNoDefinitePlaceMeetEverything) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  CellGrid grid;
  grid.reset({-50, -50}, {50, 50}, 4.0f);
  grid.insert(0, {10, 10});
  grid.insert(1, {nan, 0});
  grid.insert(2, {-40, 40});
  grid.insert(3, {0, 0}, {inf, 0});
  std::vector<int> found;
  grid.query({-45, 35}, {-35, 45}, found);
  EXPECT_EQ(found, (std::vector<int>{1, 2, 3}));
  found.clear();
  grid.query({0, nan}, {1, 1}, found);
  EXPECT_EQ(found, (std::vector<int>{0, 1, 2, 3}));
  found.clear();
  grid.clear();
  grid.query({-inf, -inf}, {inf, inf}, found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
