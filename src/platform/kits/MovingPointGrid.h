#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

/// Points known by their index (0 and up) in the square cells of a grid over x and z, each
/// moved from cell to cell as it moves: keeping many slow movers binned costs one look at the
/// cell a point is in, and a move to another cell a few links. Whatever lies beyond the grid
/// counts in its border cells.
///
/// A query gives each point whose cell meets the query box once, in ascending index order. A
/// point at an undefined or infinite place is in every answer, and a query box with such a
/// corner gets every point, as with CellGrid. Room for the points is made as they are first
/// placed; from then on nothing allocates.
class MovingPointGrid {
 public:
  /// Cells of `cellSize` (grown until there are at most `maxCells`) covering min..max; no points.
  void reset(glm::vec2 min, glm::vec2 max, float cellSize, int maxCells = 1 << 14);
  /// Puts point `item` at `at`, wherever it was before (if anywhere).
  void place(int item, glm::vec2 at) {
    const int cell = cellOf(at);
    if (size_t(item) < cellOfItem_.size() && cellOfItem_[size_t(item)] == cell) return;  // nearly always
    move(item, cell);
  }
  /// Appends the points whose cells meet min..max to `out`, each once, ascending.
  void query(glm::vec2 min, glm::vec2 max, std::vector<int>& out) const;
  /// Points placed so far: the most one query can append.
  size_t size() const { return placed_; }

 private:
  static constexpr int kNowhere = -1;
  int cellOf(glm::vec2 at) const {
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return everywhere_;
    return column(at.y, origin_.y, nz_) * nx_ + column(at.x, origin_.x, nx_);
  }
  void move(int item, int cell);
  int column(float v, float origin, int count) const {
    // Clamped as a float first, as CellGrid does: no branch, and truncation is floor from 0 up.
    const float f = std::min(std::max(0.0f, (v - origin) * inverseCell_), float(count - 1));
    return int(f);
  }
  void unlink(int item);
  void link(int item, int cell);
  void take(int cell, std::vector<int>& out) const {
    for (int i = head_[size_t(cell)]; i >= 0; i = next_[size_t(i)]) out.push_back(i);
  }

  glm::vec2 origin_{0.0f};
  float cell_ = 1.0f, inverseCell_ = 1.0f;
  int nx_ = 1, nz_ = 1;
  int everywhere_ = 1;            // the last cell: points at no definite place
  std::vector<int> head_{-1, -1};  // per cell, its first point; -1: none
  std::vector<int> cellOfItem_;    // per point, its cell; kNowhere: not placed
  std::vector<int> next_, prev_;   // per point, its neighbours in its cell's list; -1: none
  size_t placed_ = 0;
};

}  // namespace platform
