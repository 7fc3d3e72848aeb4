/*
 * Files items by their x-z bounds in a grid, so that a query looks only at the cells its rectangle
 * touches. `reset` sizes the grid and must come before any `insert`; `clear` empties it but keeps
 * the layout. Each cell's items form a list of indices through `entries_`, from `head_` to
 * `tail_`. Items with non-finite bounds belong to no cell and are offered to every query.
 */
#include "platform/physics/CellGrid.h"

#include <cmath>

namespace platform {

namespace {

bool finite(glm::vec2 a, glm::vec2 b) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
}

}  // namespace

CellGrid::Cells CellGrid::cellsCovering(glm::vec2 min, glm::vec2 max, float cellSize, int maxCells) {
  Cells cells;
  cells.origin = finite(min, max) ? min : glm::vec2(0.0f);
  const glm::vec2 extent = finite(min, max) ? glm::max(max - min, glm::vec2(0.0f)) : glm::vec2(0.0f);
  cells.size = std::max(cellSize, 1e-3f);
  // In double: a far-off extent gives counts no int holds.
  for (;;) {
    // The extra 1 gives the far edge a cell of its own when the extent is an exact multiple of the
    // size.
    const double nx = std::floor(double(extent.x) / cells.size) + 1.0, nz = std::floor(double(extent.y) / cells.size) + 1.0;
    if (nx * nz <= double(std::max(maxCells, 1))) {
      cells.nx = int(nx), cells.nz = int(nz);
      return cells;
    }
    // An extent of 100 by 100 at size 10 needs 11 * 11 = 121 cells; with a limit of 50 the size
    // becomes 20 and 6 * 6 = 36 fit.
    cells.size *= 2.0f;
  }
}

void CellGrid::reset(glm::vec2 min, glm::vec2 max, float cellSize, int maxCells) {
  const Cells cells = cellsCovering(min, max, cellSize, maxCells);
  origin_ = cells.origin;
  cell_ = cells.size;
  nx_ = cells.nx, nz_ = cells.nz;
  inverseCell_ = 1.0f / cell_;
  head_.assign(size_t(nx_) * size_t(nz_), -1);
  tail_.assign(head_.size(), -1);
  // Emptied before `clear`, as the old cell numbers may lie beyond the new, smaller `head_`.
  usedCells_.clear();
  clear();
}

void CellGrid::clear() {
  // Only cells in use are reset, so the cost follows the contents and not the grid. `tail_` may
  // stay stale: `link` reads it only where `head_` is set.
  for (int c : usedCells_) head_[size_t(c)] = -1;
  usedCells_.clear();
  entries_.clear();
  everywhere_.clear();
  all_.clear();
}

void CellGrid::insert(int item, glm::vec2 min, glm::vec2 max) {
  all_.push_back(item);
  // Item numbers index `seen_`, so they must not be negative, and a large one makes it long.
  if (seen_.size() <= size_t(item)) seen_.resize(size_t(item) + 1, 0u);
  if (!finite(min, max)) {
    everywhere_.push_back(item);
    return;
  }
  int x0, x1, z0, z1;
  // An item that covers no cell is still in `all_`, where a query with non-finite bounds finds it.
  if (!cellRange(min, max, x0, x1, z0, z1)) return;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) link(item, size_t(z * nx_ + x));
}

void CellGrid::insert(int item, glm::vec2 at) {
  all_.push_back(item);
  if (seen_.size() <= size_t(item)) seen_.resize(size_t(item) + 1, 0u);
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
    everywhere_.push_back(item);
    return;
  }
  link(item, size_t(column(at.y, origin_.y, nz_) * nx_ + column(at.x, origin_.x, nx_)));
}

void CellGrid::link(int item, size_t cell) {
  const int entry = int(entries_.size());
  entries_.push_back({item, -1});
  if (head_[cell] < 0) {
    // A used cell has an entry: as much room as for them.
    if (usedCells_.capacity() < entries_.capacity()) usedCells_.reserve(entries_.capacity());
    usedCells_.push_back(int(cell));
    head_[cell] = entry;
  } else {
    // Appending at the tail keeps a cell's items in the order they were inserted, which often
    // spares `query` its sort.
    entries_[size_t(tail_[cell])].next = entry;
  }
  tail_[cell] = entry;
}

// Appends candidates by shared cells, so an item's bounds need not meet the rectangle itself.
// Though const, it changes `query_` and `seen_`, so two threads must not query one grid at once.
void CellGrid::query(glm::vec2 min, glm::vec2 max, std::vector<int>& out) const {
  if (++query_ == 0) {  // the numbers wrapped round: 0 is no query's
    std::fill(seen_.begin(), seen_.end(), 0u);
    query_ = 1;
  }
  const size_t start = out.size();
  if (!finite(min, max)) {
    for (int item : all_) take(item, out);
  } else {
    for (int item : everywhere_) take(item, out);
    int x0, x1, z0, z1;
    if (cellRange(min, max, x0, x1, z0, z1))
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
          for (int e = head_[size_t(z * nx_ + x)]; e >= 0; e = entries_[size_t(e)].next) take(entries_[size_t(e)].item, out);
  }
  // Items put in in order and found in one cell are in order already.
  const auto from = out.begin() + std::ptrdiff_t(start);
  // Only what this query added is put in order; whatever `out` held before stays in place.
  if (!std::is_sorted(from, out.end())) std::sort(from, out.end());
}

}  // namespace platform
